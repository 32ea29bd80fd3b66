#include "common/table_pages.h"
#include "support/qt_print.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

namespace {

using gridcommands::TablePages;

const QDateTime PrintedAt(QDate(2024, 12, 21), QTime(9, 5, 7));
const QString LongName = QStringLiteral("Сыр твёрдый выдержанный Пармезан из Италии, головка весом около "
                                        "тридцати восьми килограммов, нарезка по заказу покупателя, в "
                                        "вакуумной упаковке, срок хранения при температуре от двух до "
                                        "шести градусов двенадцать месяцев, поставка по предварительной "
                                        "заявке не позднее чем за неделю до срока");
constexpr size_t LongRow = 130;

tabletext::Table goods(size_t rows)
{
    tabletext::Table t{{"Код", "Наименование", "Сумма"}, {}};
    for (size_t r = 0; r < rows; ++r)
        t.rows.push_back({QString::number(r + 1),
                          r == LongRow ? LongName : QStringLiteral("Товар %1").arg(r + 1),
                          QString::number((r + 1) * 10)});
    return t;
}

} // namespace

// Rows follow each other from page to page; the heading takes room on the first page only, a row of
// several lines takes the room of several, and the totals come after the last row.
TEST(TablePagesTest, RowsFillThePagesInOrderWithTheTotalsAfterTheLast)
{
    TablePages pages(goods(400), {QStringLiteral("Отчет"), {QStringLiteral("Группа: Сыры")}, {"Итого: 5"}},
                     PrintedAt);
    const int count = pages.pageCount();
    ASSERT_GT(count, 4);
    std::vector<size_t> held;
    size_t next = 0;
    for (int p = 0; p < count; ++p) {
        const TablePages::Content c = pages.content(p);
        EXPECT_EQ(c.first, next) << "page " << p;
        EXPECT_GT(c.end, c.first) << "page " << p;
        EXPECT_EQ(c.heading, p == 0) << "page " << p;
        EXPECT_EQ(c.totals, p == count - 1) << "page " << p;
        held.push_back(c.end - c.first);
        next = c.end;
    }
    EXPECT_EQ(next, 400u);
    // Pages of one-line rows hold as many each; the first holds fewer under its heading, and the page
    // with the long row fewer by the extra lines of that row.
    const int longPage = [&] {
        for (int p = 0; p < count; ++p) {
            if (pages.content(p).first <= LongRow && LongRow < pages.content(p).end)
                return p;
        }
        return -1;
    }();
    ASSERT_GT(longPage, 0);
    ASSERT_LT(longPage, count - 1);
    const size_t full = held[size_t(longPage == 1 ? 2 : 1)];
    for (int p = 1; p < count - 1; ++p) {
        if (p != longPage) {
            EXPECT_EQ(held[size_t(p)], full) << "page " << p;
        }
    }
    EXPECT_LT(held[0], full);
    const int extraLines = int(pages.cellLines(LongRow, 1).size()) - 1;
    ASSERT_GT(extraLines, 1);
    EXPECT_LE(held[size_t(longPage)], full - size_t(extraLines) + 1);
    EXPECT_GE(held[size_t(longPage)], full - size_t(extraLines) - 1);
}

TEST(TablePagesTest, ALongCellWrapsAtBlanksOnly)
{
    TablePages pages(goods(200), {QStringLiteral("Отчет"), {}, {}}, PrintedAt);
    const QStringList lines = pages.cellLines(LongRow, 1);
    ASSERT_GT(lines.size(), 2) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.join(u' '), LongName);
    const QStringList words = LongName.split(u' ');
    const std::set<QString> known(words.begin(), words.end());
    for (const QString& line : lines) {
        for (const QString& word : line.split(u' '))
            EXPECT_TRUE(known.count(word)) << word.toStdString();
    }
    EXPECT_EQ(pages.cellLines(LongRow - 1, 1), QStringList{QStringLiteral("Товар %1").arg(LongRow)});
    EXPECT_EQ(pages.cellLines(0, 0), QStringList{QStringLiteral("1")});
}

// The totals that no longer fit under the last row go on a page of their own.
TEST(TablePagesTest, TotalsThatDoNotFitTakeAPageOfTheirOwn)
{
    TablePages probe(goods(1000), {QStringLiteral("Отчет"), {}, {}}, PrintedAt);
    const TablePages::Content second = probe.content(1);
    const size_t rows = second.end; // the second page full to its foot
    QStringList totals;
    for (int i = 0; i < 4; ++i)
        totals << QStringLiteral("Итого %1: 100 грн.").arg(i);
    TablePages pages(goods(rows), {QStringLiteral("Отчет"), {}, totals}, PrintedAt);
    ASSERT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(pages.content(1).end, rows);
    EXPECT_FALSE(pages.content(1).totals);
    EXPECT_TRUE(pages.content(2).totals);
    EXPECT_EQ(pages.content(2).first, pages.content(2).end);
}
