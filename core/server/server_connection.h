#pragma once

#include <QString>

// The connection string as the PostgreSQL driver can take it. The driver puts its own keywords in front
// of the string, which a URI ("postgresql://user@host:port/db?sslmode=require") cannot follow, so a URI
// is written out in keywords; a string of keywords is passed on as it is.
namespace serverconnection {

// Throws SkladixError naming the fault when a URI cannot be read.
QString keywordForm(const QString& connection);

} // namespace serverconnection
