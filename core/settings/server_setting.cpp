#include "settings/server_setting.h"

#include "settings/settings_file.h"
#include "store/error.h"

#include <QRegularExpression>

namespace serversetting {

QString connection(const QByteArray& ini)
{
    QString text = settingsfile::value(ini, Section, ConnectionKey).value_or(QString()).trimmed();
    // The keyword form ("password=..."), a URI's query ("?password=...") and a URI's user part
    // ("postgresql://user:secret@host") all carry one.
    static const QRegularExpression keyword(QStringLiteral("(^|[\\s?&])password\\s*="),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression userInfo(QStringLiteral("^[a-z]+://[^/@?]*:[^/@?]*@"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (keyword.match(text).hasMatch() || userInfo.match(text).hasMatch())
        throw SkladixError(QStringLiteral(
            "В файле settings.ini строка подключения к серверу (раздел Server, ключ connection) содержит "
            "пароль. Пароль не хранится в настройках: удалите его из строки и запишите в файл паролей "
            "~/.pgpass или в файл, названный переменной PGPASSFILE"));
    return text;
}

QString readConnection(const QString& dataDir)
{
    return connection(settingsfile::readText(dataDir));
}

} // namespace serversetting
