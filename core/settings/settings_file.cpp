#include "settings/settings_file.h"

#include "store/app_state.h"
#include "store/cp1251.h"
#include "store/file_io.h"
#include "store/file_kind.h"
#include "store/line_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace settingsfile {

namespace {

// Far more than any settings file of the program holds.
constexpr linereader::Limits Limits{4096, 4096};

struct Line
{
    QByteArray text;   // without its line end
    QByteArray ending; // "\r\n", "\n" or nothing for a last line without one
};

QList<Line> splitLines(const QByteArray& ini)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < ini.size()) {
        qsizetype nl = ini.indexOf('\n', start);
        if (nl < 0) {
            lines.append({ini.mid(start), {}});
            break;
        }
        qsizetype textEnd = nl > start && ini.at(nl - 1) == '\r' ? nl - 1 : nl;
        lines.append({ini.mid(start, textEnd - start), ini.mid(textEnd, nl + 1 - textEnd)});
        start = nl + 1;
    }
    return lines;
}

// The section name of a "[name]" line, or nothing.
std::optional<QString> sectionName(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return cp1251::decode(t.mid(1, close - 1)).trimmed();
}

// The key of a "key=value" line, or nothing.
std::optional<QString> keyName(const QByteArray& line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0 || line.trimmed().startsWith(';'))
        return std::nullopt;
    return cp1251::decode(line.left(eq)).trimmed();
}

// What a value text means by the usual INI rules: a ";" outside double quotes begins a comment, the
// blanks around the value are dropped and a value in double quotes loses them.
QByteArray meaning(const QByteArray& raw)
{
    bool quoted = false;
    qsizetype end = raw.size();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == '"')
            quoted = !quoted;
        else if (raw[i] == ';' && !quoted) {
            end = i;
            break;
        }
    }
    QByteArray v = raw.left(end).trimmed();
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
        v = v.mid(1, v.size() - 2);
    return v;
}

// The value as written: in double quotes where it would not read back as it is.
QByteArray written(const QString& value)
{
    const QByteArray plain = cp1251::encode(value);
    const QByteArray quoted = '"' + plain + '"';
    return meaning(plain) != plain && meaning(quoted) == plain ? quoted : plain;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString> value(const QByteArray& ini, const QString& section, const QString& key)
{
    bool inSection = false;
    for (const Line& line : splitLines(ini)) {
        if (const auto name = sectionName(line.text)) {
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto k = keyName(line.text); k && sameName(*k, key)) {
            const QByteArray raw = line.text.mid(line.text.indexOf('=') + 1);
            return cp1251::decode(meaning(raw)).left(MaxValueChars);
        }
    }
    return std::nullopt;
}

QByteArray withValue(const QByteArray& ini, const QString& section, const QString& key, const QString& value)
{
    QList<Line> lines = splitLines(ini);
    const QByteArray newLine = cp1251::encode(key) + '=' + written(value);
    const QByteArray crlf("\r\n");

    qsizetype sectionLine = -1, lastInSection = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i].text)) {
            if (sectionLine >= 0)
                break;
            if (sameName(*name, section))
                sectionLine = lastInSection = i;
            continue;
        }
        if (sectionLine < 0)
            continue;
        if (const auto k = keyName(lines[i].text); k && sameName(*k, key)) {
            lines[i].text = newLine;
            lastInSection = -2;
            break;
        }
        if (!lines[i].text.trimmed().isEmpty())
            lastInSection = i;
    }

    if (sectionLine < 0) {
        if (!lines.isEmpty() && lines.last().ending.isEmpty())
            lines.last().ending = crlf;
        lines.append({'[' + cp1251::encode(section) + ']', crlf});
        lines.append({newLine, crlf});
    } else if (lastInSection != -2) {
        if (lines[lastInSection].ending.isEmpty())
            lines[lastInSection].ending = crlf;
        lines.insert(lastInSection + 1, {newLine, crlf});
    }

    QByteArray out;
    for (const Line& line : lines)
        out += line.text + line.ending;
    return out;
}

QString readCurrency(const QString& dataDir)
{
    const auto lines = linereader::read(dataDir + u'/' + FileName, Limits);
    if (!lines)
        return AppState::DefaultCurrency;
    return value(linereader::joined(*lines), Section, CurrencyKey).value_or(AppState::DefaultCurrency);
}

bool writeCurrency(const QString& dataDir, const QString& currency)
{
    return writeValues(dataDir, Section, {{CurrencyKey, currency}});
}

QByteArray readText(const QString& dataDir)
{
    const auto lines = linereader::read(dataDir + u'/' + FileName, Limits);
    return lines ? linereader::joined(*lines) : QByteArray();
}

bool writeValues(const QString& dataDir, const QString& section,
                 const std::vector<std::pair<QString, QString>>& values)
{
    const QString path = dataDir + u'/' + FileName;
    QByteArray ini;
    switch (filekind::of(path)) {
    case filekind::Kind::Missing:
        break;
    case filekind::Kind::Other:
        return false;
    case filekind::Kind::Regular: {
        // A write-protected file stays as the user protected it, although its folder would let us replace it.
        if (!QFileInfo(path).isWritable())
            return false;
        // The rest of the file must be kept: a file not read whole is not replaced.
        const auto lines = linereader::read(path, Limits);
        if (!lines || lines->cut)
            return false;
        ini = linereader::joined(*lines);
        break;
    }
    }
    for (const auto& [key, value] : values)
        ini = withValue(ini, section, key, value);
    return fileio::replace(path, ini);
}

} // namespace settingsfile
