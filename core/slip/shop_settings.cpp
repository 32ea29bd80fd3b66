/*
 * Maps the Shop structure to the keys of its settings section and back. read and write share the
 * key constants and the FormKeys table, and a new setting needs an entry in both methods to
 * survive a round trip. Access to the file itself is left to settingsfile.
 */
#include "slip/shop_settings.h"

#include "settings/settings_file.h"

#include <array>
#include <utility>

namespace shopsettings {

namespace {

// These texts are what the settings file stores, so changing one makes forms saved under it read
// back as the default.
constexpr std::array<std::pair<Form, const char*>, 4> FormKeys{
    {{Form::A4, "A4"}, {Form::A5, "A5"}, {Form::Roll58, "58mm"}, {Form::Roll80, "80mm"}}};

const QString Seller = QStringLiteral("seller");
const QString Inn = QStringLiteral("inn");
const QString Address = QStringLiteral("address");
const QString Position = QStringLiteral("position");
const QString Person = QStringLiteral("person");
const QString Printer = QStringLiteral("printer");
const QString SlipForm = QStringLiteral("form");
const QString AtOnce = QStringLiteral("printAtOnce");

} // namespace

QString formKey(Form form)
{
    for (const auto& [f, key] : FormKeys)
        if (f == form)
            return QLatin1String(key);
    return {};
}

Form formOfKey(const QString& key)
{
    for (const auto& [f, k] : FormKeys)
        if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return f;
    return Printing{}.form;
}

Shop read(const QString& dataDir)
{
    // The file is read once and each key is taken from that text, so the values belong to one
    // state of the file.
    const QByteArray ini = settingsfile::readText(dataDir);
    const auto get = [&](const QString& key) {
        return settingsfile::value(ini, Section, key).value_or(QString());
    };
    Shop shop;
    shop.requisites = {get(Seller), get(Inn), get(Address), get(Position), get(Person)};
    shop.printing.printer = get(Printer);
    shop.printing.form = formOfKey(get(SlipForm));
    // Any text but exactly "1", or an absent key, turns it off.
    shop.printing.printAtOnce = get(AtOnce) == u'1';
    return shop;
}

bool write(const QString& dataDir, const Shop& shop)
{
    const Requisites& r = shop.requisites;
    // One call with all the keys means one replacement of the file, so a failure does not leave
    // half of them changed.
    return settingsfile::writeValues(
        dataDir, Section,
        {{Seller, r.seller},
         {Inn, r.inn},
         {Address, r.address},
         {Position, r.position},
         {Person, r.person},
         {Printer, shop.printing.printer},
         {SlipForm, formKey(shop.printing.form)},
         {AtOnce, shop.printing.printAtOnce ? QStringLiteral("1") : QStringLiteral("0")}});
}

} // namespace shopsettings
