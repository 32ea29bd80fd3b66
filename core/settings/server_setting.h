#pragma once

#include <QByteArray>
#include <QString>

// Section "Server" of settings.ini: "connection", the libpq connection string of the shop's database
// server. Empty or absent, the data folder's files are the store.
namespace serversetting {

inline const QString Section = QStringLiteral("Server");
inline const QString ConnectionKey = QStringLiteral("connection");

// The connection string of an INI text; empty for the files. Throws SkladixError when it holds a
// password: a password is never kept in the settings, libpq reads it from the password file.
QString connection(const QByteArray& ini);

// The same from the data folder's settings.ini.
QString readConnection(const QString& dataDir);

} // namespace serversetting
