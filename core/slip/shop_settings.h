#pragma once

#include <QString>

// The shop's requisites that its sales slips carry, and how the slips are printed: section "Shop"
// of settings.ini.
namespace shopsettings {

inline const QString Section = QStringLiteral("Shop");

struct Requisites
{
    QString seller;   // the shop's owner as the slip names it: a company or a sole trader
    QString inn;      // the seller's taxpayer number
    QString address;  // the seller's address
    QString position; // who signs the slip: the position...
    QString person;   // ...and the name
    bool operator==(const Requisites&) const = default;
};

enum class Form { A4, A5, Roll58, Roll80 };

struct Printing
{
    QString printer; // the printer's name; empty for the system's default printer
    Form form = Form::A5;
    bool printAtOnce = false; // after a sale, print without the preview
    bool operator==(const Printing&) const = default;
};

struct Shop
{
    Requisites requisites;
    Printing printing;
    bool operator==(const Shop&) const = default;
};

// The key's text of a form, and back; an unknown text is the default form.
QString formKey(Form form);
Form formOfKey(const QString& key);

// From the data folder's settings.ini; empty texts and the defaults where the file, the section or a
// key is missing.
Shop read(const QString& dataDir);

// Writes every key of the section, keeping the rest of the file; false when it cannot be written,
// and the file stays as it was.
bool write(const QString& dataDir, const Shop& shop);

} // namespace shopsettings
