#pragma once

#include "store/sale_rows.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Storage;

// The sales report: the journal's sales of a date range, with purchase cost, profit and profitability,
// and the totals of profit and revenue.
namespace salesreport {

inline constexpr int ColumnCount = 10;
QStringList headers();

struct Query
{
    QDate start;
    QDate end;
    bool selectedGroupOnly = false; // "По выбранной": only the sales of `group`
    QString group;                  // ReportGroup
    QString currency;
};

// A listed sale: where its record lies in the journal. Its texts, and the purchase, profit and
// profitability computed from them, are taken from the journal bytes when they are shown, so that a
// report of a million rows keeps four bytes a row beside the journal copy.
struct Row
{
    qint32 position;
};

struct Report
{
    QByteArray records; // the journal as read: the copy that the positions refer to
    std::vector<Row> rows;
    quint64 generation = 0; // of the SaleRows copy the positions belong to; 0 when none
    QString profitText = QStringLiteral("0");
    QString revenueText = QStringLiteral("0");
    QStringList messages; // to be shown in this order

    // Listed rows; the grid shows one empty row when there are none.
    qsizetype rowCount() const { return qsizetype(rows.size()); }
    // The text of a cell of a listed row (0 is the first listed row).
    QString cell(qsizetype row, int column) const;
};

inline const QString StartAfterEndMessage =
    QStringLiteral("Дата начала отчета не может быть познее даты конца построение отчета!");
inline const QString NoJournalMessage = QStringLiteral(
    "Ошибка при построении отчета. Файл отчета не обнаружен. Возможно, Вы еще ничего не продали");

// Builds the report over the journal's records (nothing when the journal could not be read).
Report build(std::optional<QByteArray> journal, const Query& query);

// Reads the stored journal, makes it the new SaleRows copy and builds the report over it. The records
// count to the work in hand; stopped there, SaleRows keeps its former copy and an empty report is
// returned (work::stopped() says so).
Report build(const Storage& storage, SaleRowTable& saleRows, const Query& query);

// The report again after the sale at this position was struck out in the journal: built over the
// SaleRows copy, that record marked in it as the journal now holds it. The journal is not read again:
// while the report is open nothing else writes it, and the strike-out found the record unchanged. The
// copy should be held by nothing else (the former report let go), or it is copied first.
Report rebuildStruckOut(SaleRowTable& saleRows, qint32 position, const Query& query);

} // namespace salesreport
