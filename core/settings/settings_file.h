#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// settings.ini: a Windows-1251 INI file in the data folder: "currency" of section "Main", and the
// sections of other settings that read and write it through here.
namespace settingsfile {

inline const QString FileName = QStringLiteral("settings.ini");
inline const QString Section = QStringLiteral("Main");
inline const QString CurrencyKey = QStringLiteral("currency");
constexpr qsizetype MaxValueChars = 2047;

// The value of a key of an INI text, with the usual rules: names compared without regard to case,
// a ";" comment after the value and the blanks around it dropped, a value in double quotes without
// them. Nothing when the section or the key is missing.
std::optional<QString> value(const QByteArray& ini, const QString& section, const QString& key);

// The INI text with the key set, its section or the key added where missing, every other line kept.
// A value that would not read back as it is (blanks around it, a ";") is written in double quotes.
QByteArray withValue(const QByteArray& ini, const QString& section, const QString& key, const QString& value);

// Currency from the data folder's settings.ini; the default when the file, section or key is missing.
QString readCurrency(const QString& dataDir);

// Sets the currency in settings.ini, replacing the file atomically. False when it cannot be written.
bool writeCurrency(const QString& dataDir, const QString& currency);

// The whole text of the data folder's settings.ini; empty when there is none or it cannot be read.
QByteArray readText(const QString& dataDir);

// Sets the keys of a section in settings.ini, replacing the file atomically; false when it cannot
// be written, and the file stays as it was.
bool writeValues(const QString& dataDir, const QString& section,
                 const std::vector<std::pair<QString, QString>>& values);

} // namespace settingsfile
