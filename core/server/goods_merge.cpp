/*
 * Merges one goods record field by field: it starts from the stored item, takes over what this
 * till changed, and gives up on a conflict unless both changes are to the stock and may be added
 * together.
 */
#include "server/goods_merge.h"

#include "store/goods_record.h"
#include "store/numbers.h"

namespace goodsmerge {

namespace {

std::optional<QString> addedOnTop(const QString& read, const QString& ours, const QString& stored)
{
    const auto from = numbers::parseWhole(read);
    const auto to = numbers::parseWhole(ours);
    const auto now = numbers::parseWhole(stored);
    if (!from || !to || !now)
        return std::nullopt;
    // The result is the stored stock plus this till's own change: 10 read, 7 ours and 9 stored
    // give 9 + (7 - 10) = 6.
    const QString sum = QString::number(qint64(*now) + (qint64(*to) - *from));
    // A sum too long for the record's field is refused rather than cut.
    if (sum.size() > goodsrecord::Qty.chars())
        return std::nullopt;
    return sum;
}

} // namespace

std::optional<GoodsItem> merge(const GoodsItem& read, const GoodsItem& ours, const GoodsItem& stored,
                               bool addsToStock)
{
    GoodsItem merged = stored;
    for (const goodsrecord::Field& field : goodsrecord::Fields) {
        const QString& mine = ours.*field.slot;
        const QString& was = read.*field.slot;
        const QString& theirs = stored.*field.slot;
        if (mine == was || mine == theirs)
            continue;
        if (theirs == was) {
            merged.*field.slot = mine;
            continue;
        }
        if (!addsToStock || field.slot != &GoodsItem::Qty)
            return std::nullopt;
        const auto sum = addedOnTop(was, mine, theirs);
        if (!sum)
            return std::nullopt;
        merged.Qty = *sum;
    }
    return merged;
}

} // namespace goodsmerge
