#pragma once

#include "store/movement.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct AppState;

// A receiving document: goods that came from a supplier. Posting adds each line's quantity to the
// item's stock and puts in its purchase price where the line's differs, logs a "приход" movement per
// line and keeps the document under the next number, all in one unit.
namespace receiving {

struct Line
{
    QString code;
    QString qty;
    QString price; // purchase price; empty keeps the item's
};

struct Document
{
    QString supplier;
    QString supplierDocument;
    QString supplierDate;
    std::vector<Line> lines;
};

struct Posted
{
    QString number, date, time, supplier, supplierDocument, supplierDate;
    std::vector<ReceivingLine> lines;
};

// Puts a line into the lines: the last line of the same goods at the same price gets its quantity
// added, otherwise the line goes at the end. Returns the line's index.
size_t addLine(std::vector<Line>& lines, const Line& line);

// The posted documents in the order posted.
std::vector<Posted> documents(const AppState& state);
QString nextNumber(const std::vector<Posted>& posted);
// The suppliers already used, of the goods and of the posted documents, sorted, each once.
QStringList suppliers(const AppState& state, const std::vector<Posted>& posted);

// The value of a document's lines, quantity times price, and its text.
double total(const std::vector<ReceivingLine>& lines);

// What stops the document from being posted, naming the line; nothing when it can be.
std::optional<QString> check(const AppState& state, const Document& document);

// Posts the document at `when`; its number. Throws SkladixError, nothing changed, when it cannot.
QString post(AppState& state, const Document& document, const QDateTime& when);

// The goods a supplier is to reorder, with their quantities to order and purchase prices.
Document fromReorder(const AppState& state, const QString& supplier);

} // namespace receiving
