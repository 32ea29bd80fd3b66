#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

// Which goods item each barcode belongs to, in memory: a barcode belongs to at most one item, an
// item has any number of barcodes, kept in the order they were attached.
class BarcodeIndex
{
public:
    std::optional<qint32> owner(const QString& barcode) const;
    std::vector<QString> of(qint32 code) const;

    // False, with nothing changed, when the barcode belongs to an item already (this one or another).
    bool attach(qint32 code, const QString& barcode);
    // False when no item has the barcode.
    bool detach(const QString& barcode);

    // Every pair, by code and then in the order of attaching: the order the file keeps.
    struct Pair
    {
        qint32 code;
        QString barcode;
        bool operator==(const Pair&) const = default;
    };
    std::vector<Pair> pairs() const;

    bool empty() const { return m_owner.isEmpty(); }
    bool operator==(const BarcodeIndex& other) const { return pairs() == other.pairs(); }

private:
    QHash<QString, qint32> m_owner;
    QHash<qint32, std::vector<QString>> m_byCode;
};
