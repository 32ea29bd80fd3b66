#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

struct AppState;

// Price labels on sheets of labels: the sheet's settings (section "Labels" of settings.ini), where
// each label lies on a page, and what each label says.
namespace labelsheet {

inline const QString Section = QStringLiteral("Labels");

// Millimetres throughout: label sheets are sold by their sizes in millimetres.
struct Settings
{
    int columns = 3;
    int rows = 8;
    double leftMm = 0;
    double topMm = 0;
    double rightMm = 0;
    double bottomMm = 0;
    bool operator==(const Settings&) const = default;
};
constexpr int MaxColumns = 8;
constexpr int MaxRows = 20;
constexpr double MaxMarginMm = 60;

// The settings from the data folder's settings.ini: a key missing, malformed or out of range keeps
// its default.
Settings read(const QString& dataDir);
// Writes the settings into settings.ini, every other line kept. False when it cannot be written.
bool write(const QString& dataDir, const Settings& settings);

int perPage(const Settings& settings);
int pageCount(const Settings& settings, size_t labels);
// Where label `index` of a page (from 0, row by row) lies on paper of this size, in millimetres
// from the paper's top left corner. Empty when the margins leave no room.
QRectF labelRect(const Settings& settings, const QSizeF& paperMm, int index);

struct Label
{
    QString name;
    QString price; // with the currency
    QString date;
    QString barcode;
    bool operator==(const Label&) const = default;
};
// The labels of the goods of these codes, in order, at their retail price; deleted goods and codes
// no goods item has are left out. The barcode is the item's own first one, or the shop's EAN-13
// made from its code.
std::vector<Label> labelsFor(const AppState& state, const std::vector<qint32>& codes, const QString& date);

} // namespace labelsheet
