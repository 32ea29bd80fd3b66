#pragma once

#include <QString>

class ServerStorage;

// A shop moved from its files onto a server that holds nothing yet.
namespace serverupload {

// What a first start over an empty server asks when the data folder holds a shop's files.
QString question(const QString& folder);

struct Loaded
{
    qint64 goods = 0;
    qint64 sales = 0; // journal records
};

// Reads the shop of a folder with the program's own readers and puts it on the server in one
// transaction. Throws SkladixError, with the server as it was, when the server is not empty, the
// folder cannot be read or the server fails.
Loaded load(ServerStorage& server, const QString& folder);

// The text of a load done, and the start of the text of one refused.
QString doneText(const QString& folder, const Loaded& loaded);
inline const QString NotLoaded = QStringLiteral("База не загружена: ");

} // namespace serverupload
