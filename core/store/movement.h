#pragma once

#include <QString>

// One change of an item's stock as the movement log keeps it. Numbers are texts as everywhere in
// the data: the change is signed, before and after are the item's stock around it.
struct Movement
{
    QString date; // DD.MM.YYYY
    QString time; // HH:MM:SS
    QString kind; // one of movementkind
    QString code;
    QString change;
    QString before;
    QString after;
    QString price;
    QString document; // the number of the document the change belongs to
    QString reason;

    bool operator==(const Movement&) const = default;
};

// The kinds of movement, as the log stores and the report shows them.
namespace movementkind {
inline const QString Receiving = QStringLiteral("приход");
inline const QString Sale = QStringLiteral("продажа");
inline const QString Return = QStringLiteral("возврат");
inline const QString Count = QStringLiteral("инвентаризация");
inline const QString Edit = QStringLiteral("правка");
} // namespace movementkind

// One line of a posted receiving document.
struct ReceivingLine
{
    QString number; // of the document
    QString date;   // when it was posted
    QString time;
    QString supplier;
    QString supplierDocument;
    QString supplierDate;
    QString code;
    QString name;
    QString qty;
    QString price; // purchase price of the line

    bool operator==(const ReceivingLine&) const = default;
};
