/*
 * Reads and changes single values of an INI file held as bytes, and keeps the currency in it. The
 * text is split into lines that remember their own endings, so a change leaves the other lines
 * byte for byte as they were. Names are decoded from the code page and compared without regard to
 * case. Reading falls back to the default currency, while writing reads the file, edits the bytes
 * and replaces it whole.
 */
#include "settings/settings_file.h"

#include "store/app_state.h"
#include "store/cp1251.h"
#include "store/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace settingsfile {

namespace {

struct Line
{
    QByteArray text;   // without its line end
    QByteArray ending; // "\r\n", "\n" or nothing for a last line without one
};

// Joining text and ending of every line gives back the input exactly; withValue relies on this.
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
        // For "k=1\r\n" nl is 4 and textEnd 3, so the text is "k=1" and the ending the two bytes
        // from 3. The nl > start test keeps the look back inside this line.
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
    // In "[Main]" close is 5, so the four characters from 1 are taken; text after the bracket is
    // ignored.
    return cp1251::decode(t.mid(1, close - 1)).trimmed();
}

// The key of a "key=value" line, or nothing.
std::optional<QString> keyName(const QByteArray& line)
{
    // The first '=' parts key from value, so a value may itself contain one.
    const qsizetype eq = line.indexOf('=');
    if (eq < 0 || line.trimmed().startsWith(';'))
        return std::nullopt;
    return cp1251::decode(line.left(eq)).trimmed();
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
            return cp1251::decode(raw).trimmed().left(MaxValueChars);
        }
    }
    return std::nullopt;
}

QByteArray withValue(const QByteArray& ini, const QString& section, const QString& key, const QString& value)
{
    QList<Line> lines = splitLines(ini);
    const QByteArray newLine = cp1251::encode(key) + '=' + cp1251::encode(value);
    const QByteArray crlf("\r\n");

    qsizetype sectionLine = -1, lastInSection = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i].text)) {
            // Only the first section of that name is edited. value takes the first match in the
            // file, so a line put here is found before one in a repeated section further down.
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
            // -2 means the key was found and replaced, so nothing is inserted below.
            lastInSection = -2;
            break;
        }
        // Blank lines do not count: in "[S]", "a=1", "", "[T]" this stays 1, and a new key goes in
        // at 2, ahead of the blank line.
        if (!lines[i].text.trimmed().isEmpty())
            lastInSection = i;
    }

    if (sectionLine < 0) {
        // Without an ending on the last line the new section header would run on from it.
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
    QFile file(dataDir + u'/' + FileName);
    if (!file.open(QIODevice::ReadOnly))
        return AppState::DefaultCurrency;
    // The default stands in for a missing key only; a key with nothing after '=' gives an empty
    // currency.
    return value(file.readAll(), Section, CurrencyKey).value_or(AppState::DefaultCurrency);
}

bool writeCurrency(const QString& dataDir, const QString& currency)
{
    const QString path = dataDir + u'/' + FileName;
    QByteArray ini;
    QFile file(path);
    // A write-protected file stays as the user protected it, although its folder would let us replace it.
    if (file.exists() && !QFileInfo(path).isWritable())
        return false;
    if (file.exists()) {
        // A file that was not read whole is never written over with what was read of it.
        const auto read = fileio::readAll(path);
        if (!read)
            return false;
        ini = *read;
    }
    // With no file yet, ini is empty and the result is just the section header and the key line.
    return fileio::replace(path, withValue(ini, Section, CurrencyKey, currency));
}

} // namespace settingsfile
