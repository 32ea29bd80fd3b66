/*
 * Joins two sources: the storage knows which code holds a barcode, the goods table knows whether
 * that code is still a live item. lookup, of and labelBarcode answer only for live items, so a
 * barcode left on a deleted item reads as unowned. attach and detach pass the change on to the
 * storage.
 */
#include "barcodes/barcode_commands.h"

#include "barcodes/barcode_text.h"
#include "store/app_state.h"

namespace barcodes {

namespace {

// Both bounds are tested before the table is indexed, so a code from outside can be passed as it
// is; code 0 is no goods item.
bool isGoods(const AppState& state, qint32 code)
{
    return code >= 1 && code < state.GoodsCount && size_t(code) < state.GoodsTable.size() &&
           state.GoodsTable[size_t(code)].Category != GoodsItem::DeletedMark;
}

} // namespace

std::optional<qint32> lookup(const AppState& state, const QString& barcode)
{
    const auto owner = state.storage().barcodeOwner(barcode);
    if (!owner || !isGoods(state, *owner))
        return std::nullopt;
    return owner;
}

std::vector<QString> of(const AppState& state, qint32 code)
{
    if (!isGoods(state, code))
        return {};
    return state.storage().barcodesOf(code);
}

QString labelBarcode(const AppState& state, qint32 code)
{
    if (!isGoods(state, code))
        return {};
    const auto own = state.storage().barcodesOf(code);
    return own.empty() ? inStoreEan13(code).value_or(QString()) : own.front();
}

std::optional<QString> attach(AppState& state, qint32 code, const QString& barcode)
{
    // The text is judged first, so a misread is reported as such even when the code is wrong too.
    switch (kindOf(barcode)) {
    case Kind::BadCheckDigit:
        return QStringLiteral("Штрихкод %1 считан или набран с ошибкой: неверная контрольная цифра. "
                              "Отсканируйте или наберите его ещё раз")
            .arg(barcode);
    case Kind::Invalid:
        return QStringLiteral("Штрихкод может содержать только латинские буквы, цифры и знаки, "
                              "не больше %1, без пробелов по краям")
            .arg(MaxChars);
    default:
        break;
    }
    if (!isGoods(state, code))
        return QStringLiteral("Товар с кодом %1 не найден").arg(code);
    const auto owner = state.storage().barcodeOwner(barcode);
    if (owner && *owner == code)
        return QStringLiteral("Штрихкод %1 уже привязан к этому товару").arg(barcode);
    if (owner && isGoods(state, *owner))
        return QStringLiteral("Штрихкод %1 уже привязан к товару «%2» (код %3)")
            .arg(barcode, state.GoodsTable[size_t(*owner)].Name)
            .arg(*owner);
    // An owner that gets this far is no live item. Its hold is dropped before attaching, because
    // BarcodeIndex::attach refuses a barcode that still has an owner.
    if (owner)
        state.storage().detachBarcode(barcode);
    state.storage().attachBarcode(code, barcode);
    return std::nullopt;
}

void detach(AppState& state, const QString& barcode)
{
    state.storage().detachBarcode(barcode);
}

} // namespace barcodes
