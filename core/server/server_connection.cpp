/*
 * Turns a PostgreSQL URI into the "key=value" text that libpq also accepts, and leaves other
 * connection texts as they are. The URI is cut from its outer parts inwards: the parameters, the
 * path, the user part, and then the host list, which hostsOf splits into names and ports. Pieces
 * are percent-decoded only after the cutting, so an encoded separator cannot split them, and
 * values are quoted last. A malformed piece throws SkladixError with the fault appended to a
 * common text.
 */
#include "server/server_connection.h"

#include "store/error.h"

#include <QRegularExpression>
#include <QStringList>

namespace serverconnection {

namespace {

// Builds the error without throwing it; the callers throw.
SkladixError wrong(const QString& fault)
{
    return SkladixError(QStringLiteral("В файле settings.ini строка подключения к серверу (раздел Server, "
                                       "ключ connection) записана неверно: ") +
                        fault);
}

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

// A part of the URI with its %XX bytes decoded as UTF-8.
QString decoded(const QString& part)
{
    // Bytes are collected first and decoded together, because one letter can take several escapes:
    // "%D0%90" is two bytes but a single Cyrillic letter.
    QByteArray bytes;
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part[i] != u'%') {
            bytes += part.mid(i, 1).toUtf8();
            continue;
        }
        // An escape cut short by the end of the text gets -1 here and is refused like a wrong
        // digit.
        const int high = i + 1 < part.size() ? hexDigit(part[i + 1]) : -1;
        const int low = i + 2 < part.size() ? hexDigit(part[i + 2]) : -1;
        if (high < 0 || low < 0)
            throw wrong(QStringLiteral("неверная последовательность «%» в «%1»").arg(part));
        bytes += char(high * 16 + low);
        i += 2;
    }
    return QString::fromUtf8(bytes);
}

// A keyword's value as libpq reads it: quoted when it is empty or holds a space, a quote or a backslash.
QString quoted(const QString& value)
{
    static const QRegularExpression special(QStringLiteral("[\\s'\\\\]"));
    if (!value.isEmpty() && !special.match(value).hasMatch())
        return value;
    QString text = value;
    // Backslashes are doubled before quotes are escaped; the other way round, the backslashes
    // added for the quotes would be doubled too.
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + text + u'\'';
}

// The two lists run in parallel: hostsOf appends to both for each entry, with an empty port where
// none is given.
struct Hosts
{
    QStringList names;
    QStringList ports;
};

// "host[:port]" entries separated by commas; a host in brackets is an IPv6 address.
Hosts hostsOf(const QString& text)
{
    Hosts hosts;
    if (text.isEmpty())
        return hosts;
    qsizetype i = 0;
    while (true) {
        QString name;
        if (i < text.size() && text[i] == u'[') {
            const qsizetype close = text.indexOf(u']', i);
            if (close < 0)
                throw wrong(QStringLiteral("адрес IPv6 без закрывающей скобки «]»"));
            // Taken up to the bracket, so the colons inside the address are not mistaken for the
            // start of a port.
            name = text.mid(i + 1, close - i - 1);
            i = close + 1;
            if (i < text.size() && text[i] != u':' && text[i] != u',')
                throw wrong(QStringLiteral("после адреса IPv6 ожидается «:», «,» или «/»"));
        } else {
            qsizetype end = i;
            while (end < text.size() && text[end] != u':' && text[end] != u',')
                ++end;
            name = decoded(text.mid(i, end - i));
            i = end;
        }
        QString port;
        if (i < text.size() && text[i] == u':') {
            const qsizetype end = text.indexOf(u',', i);
            port = decoded(text.mid(i + 1, end < 0 ? -1 : end - i - 1));
            // An empty port passes, as in "db1:", and is kept as an empty entry.
            static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
            if (!digits.match(port).hasMatch())
                throw wrong(QStringLiteral("порт «%1» не является числом").arg(port));
            i = end < 0 ? text.size() : end;
        }
        hosts.names << name;
        hosts.ports << port;
        // Tested before the comma is skipped, so "db1," goes round once more and yields an empty
        // second entry.
        if (i >= text.size())
            return hosts;
        ++i; // the comma
    }
}

bool anyGiven(const QStringList& values)
{
    for (const QString& value : values)
        if (!value.isEmpty())
            return true;
    return false;
}

} // namespace

QString keywordForm(const QString& connection)
{
    const QString text = connection.trimmed();
    static const QRegularExpression scheme(QStringLiteral("^postgres(ql)?://"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = scheme.match(text);
    if (!match.hasMatch())
        return connection;
    QString rest = text.mid(match.capturedLength());
    QString query;
    // The parameters come off first, so that a slash or an "@" in their values is not taken for a
    // separator of the address.
    if (const qsizetype mark = rest.indexOf(u'?'); mark >= 0) {
        query = rest.mid(mark + 1);
        rest.truncate(mark);
    }
    QString path;
    bool hasPath = false;
    if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0) {
        path = rest.mid(slash + 1);
        hasPath = true;
        rest.truncate(slash);
    }
    QStringList keywords;
    const auto add = [&keywords](const QString& key, const QString& value) {
        keywords << key + u'=' + quoted(value);
    };
    if (const qsizetype at = rest.lastIndexOf(u'@'); at >= 0) {
        add(QStringLiteral("user"), decoded(rest.left(at)));
        rest = rest.mid(at + 1);
    }
    const Hosts hosts = hostsOf(rest);
    // libpq joins a list of hosts and a list of ports by position, an empty entry taking the default.
    if (anyGiven(hosts.names))
        keywords << QStringLiteral("host=") + quoted(hosts.names.join(u','));
    if (anyGiven(hosts.ports))
        keywords << QStringLiteral("port=") + quoted(hosts.ports.join(u','));
    if (hasPath && !path.isEmpty())
        add(QStringLiteral("dbname"), decoded(path));
    for (const QString& parameter : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = parameter.indexOf(u'=');
        if (equals < 0)
            throw wrong(QStringLiteral("параметр «%1» без значения").arg(parameter));
        // An empty value is allowed and comes out as a pair of quotes; an empty name is not.
        if (equals == 0)
            throw wrong(QStringLiteral("параметр без имени"));
        add(decoded(parameter.left(equals)), decoded(parameter.mid(equals + 1)));
    }
    return keywords.join(u' ');
}

} // namespace serverconnection
