/*
 * Keeps two maps in step: barcode to code for finding the owner, and code to its barcodes for
 * their order. attach and detach change both together.
 */
#include "barcodes/barcode_index.h"

#include <algorithm>

std::optional<qint32> BarcodeIndex::owner(const QString& barcode) const
{
    const auto it = m_owner.constFind(barcode);
    if (it == m_owner.constEnd())
        return std::nullopt;
    return *it;
}

std::vector<QString> BarcodeIndex::of(qint32 code) const
{
    return m_byCode.value(code);
}

bool BarcodeIndex::attach(qint32 code, const QString& barcode)
{
    if (m_owner.contains(barcode))
        return false;
    m_owner.insert(barcode, code);
    m_byCode[code].push_back(barcode);
    return true;
}

bool BarcodeIndex::detach(const QString& barcode)
{
    const auto it = m_owner.find(barcode);
    if (it == m_owner.end())
        return false;
    // The code is copied out first, as erasing invalidates the iterator.
    const qint32 code = *it;
    m_owner.erase(it);
    auto& list = m_byCode[code];
    list.erase(std::find(list.begin(), list.end(), barcode));
    // A code with no barcodes left keeps no entry.
    if (list.empty())
        m_byCode.remove(code);
    return true;
}

std::vector<BarcodeIndex::Pair> BarcodeIndex::pairs() const
{
    // A hash has no fixed order; sorting makes equal indexes give equal pairs, which operator==
    // and the file's encoding rely on.
    std::vector<qint32> codes(m_byCode.keyBegin(), m_byCode.keyEnd());
    std::sort(codes.begin(), codes.end());
    std::vector<Pair> all;
    all.reserve(size_t(m_owner.size()));
    for (qint32 code : codes)
        for (const QString& barcode : m_byCode.value(code))
            all.push_back({code, barcode});
    return all;
}
