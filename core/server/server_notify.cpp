#include "server/server_notify.h"

#include "server/server_query.h"

#include <QStringList>

namespace servernotify {

namespace {

// A notification's payload must stay under 8000 bytes; a command that changes more goods than this
// (a category rename) makes the others read them all.
constexpr size_t MostCodes = 500;

const QString Goods = QStringLiteral("goods");
const QString AnyGoods = QStringLiteral("*");
const QString Tree = QStringLiteral("tree");
const QString Journal = QStringLiteral("journal");
const QString Barcodes = QStringLiteral("barcodes");

} // namespace

QString payload(const Storage::Change& change)
{
    QStringList words;
    if (change.allGoods || change.goods.size() > MostCodes) {
        words << Goods << AnyGoods;
    } else if (!change.goods.empty()) {
        words << Goods;
        for (const qint32 code : change.goods)
            words << QString::number(code);
    }
    if (change.tree)
        words << Tree;
    if (change.journal)
        words << Journal;
    if (change.barcodes)
        words << Barcodes;
    return words.join(u' ');
}

Storage::Change change(const QString& payload)
{
    Storage::Change change;
    bool inGoods = false;
    for (const QString& word : payload.split(u' ', Qt::SkipEmptyParts)) {
        bool number = false;
        const qint32 code = word.toInt(&number);
        if (inGoods && number) {
            change.goods.push_back(code);
            continue;
        }
        inGoods = word == Goods;
        if (word == Tree)
            change.tree = true;
        else if (word == Journal)
            change.journal = true;
        else if (word == Barcodes)
            change.barcodes = true;
        // "*" is any goods item, and so is a word of a later program's change that this one does not know.
        else if (word == AnyGoods || !inGoods)
            change.allGoods = true;
    }
    if (change.allGoods)
        change.goods.clear();
    return change;
}

void announce(const QSqlDatabase& db, const Storage::Change& change)
{
    serverdb::run(db, QStringLiteral("SELECT pg_notify(?, ?)"), {Channel, payload(change)});
}

} // namespace servernotify
