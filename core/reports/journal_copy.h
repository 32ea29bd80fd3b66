#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

class Storage;

// The sales report's copy of the journal while its window is closed: let go, so that a journal of a
// million sales holds no memory meanwhile, and read back from the journal at the next opening. Sales
// only add records after the copy, so the journal still begins with it; a checksum makes sure.
namespace journalcopy {

struct LetGo
{
    qsizetype size = 0; // bytes
    quint64 checksum = 0;
};

// What the copy was, to know it again; the copy itself is emptied.
LetGo letGo(QByteArray& records);

// The copy again: the journal's first bytes, if they are still those let go.
std::optional<QByteArray> readBack(std::optional<QByteArray> journal, const LetGo& was);
std::optional<QByteArray> readBack(const Storage& storage, const LetGo& was);

} // namespace journalcopy
