/*
 * Drives the print preview dialog over pages made from a generated table and checks what it
 * paints, what it prints and how it ends. A wrapper around the table pages notes the number of
 * each page it is asked to paint, so a test can compare the painting with the pages shown.
 * Printing goes to a PDF in a temporary directory through the fake interaction, which has to know
 * the file, and the step to stop at, before the print button is clicked. The PDF is then measured
 * with the external program pdfinfo.
 */
#include "common/print_preview_dialog.h"
#include "common/table_pages.h"
#include "support/fake_interaction.h"
#include "support/qt_print.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QDateTime PrintedAt(QDate(2024, 12, 21), QTime(9, 5, 7));

tabletext::Table goods(int rows)
{
    tabletext::Table t{{"Код", "Найменование", "Кол-во", "Витрина", "Поставщик"}, {}};
    for (int r = 1; r <= rows; ++r)
        t.rows.push_back({QString::number(r), QStringLiteral("Молоко Простоквашино 2,5% 0,5 л №%1").arg(r),
                          QString::number(r % 70), QStringLiteral("Холодильник"),
                          QStringLiteral("ООО Молпром")});
    return t;
}

// The pages of a table, with a record of every page painted.
class CountedPages : public PrintedPages
{
public:
    explicit CountedPages(int rows)
        : m_pages(goods(rows), {QStringLiteral("Товары"), {QStringLiteral("Группа: Молоко")}, {}}, PrintedAt)
    {
    }
    void setPageLayout(const QPageLayout& layout) override { m_pages.setPageLayout(layout); }
    QPageLayout pageLayout() const override { return m_pages.pageLayout(); }
    int pageCount() override { return m_pages.pageCount(); }
    void paintPage(QPainter& painter, int page) override
    {
        // Noted before the call is passed on, so the list keeps the order of the requests, and a
        // page painted twice stands in it twice.
        painted.push_back(page);
        m_pages.paintPage(painter, page);
    }
    std::vector<int> painted;

private:
    gridcommands::TablePages m_pages;
};

template <class T> T* child(QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Runs pdfinfo on the file and reads the number after "Pages:", the six characters that mid(6)
// cuts off. Output without such a line, as when the program did not start, gives 0.
int pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}

class PrintPreviewTest : public ::testing::Test
{
protected:
    // Runs after the test body has ended and its local dialog is gone; ui belongs to the fixture
    // and is still alive here.
    void TearDown() override { ui.verifyAllUsed(); }
    FakeInteraction ui;
};

} // namespace

// A preview of a long grid paints the pages it shows and no other.
TEST_F(PrintPreviewTest, APreviewOfALongGridPaintsOnlyThePagesShown)
{
    CountedPages pages(100000);
    PrintPreviewDialog dialog(pages, ui);
    dialog.resize(700, 900);
    dialog.show();
    // The test runs no event loop of its own, so the picture is taken with grab(), which renders
    // the dialog at once.
    const QImage first = dialog.grab().toImage();
    if (qEnvironmentVariableIsSet("SKLADIX_KEEP_PREVIEW"))
        first.save(qEnvironmentVariable("SKLADIX_KEEP_PREVIEW"));
    EXPECT_EQ(pages.painted, std::vector<int>{0});
    const int count = pages.pageCount();
    // More than 1000 pages for 100000 rows means fewer than 100 rows a page on average.
    ASSERT_GT(count, 1000);
    EXPECT_EQ(child<QLabel>(dialog, "pageLabel")->text(), QStringLiteral("Страница 1 из %1").arg(count));
    EXPECT_FALSE(child<QToolButton>(dialog, "previousPage")->isEnabled());

    child<QToolButton>(dialog, "nextPage")->click();
    dialog.grab();
    // Grabbed a second time on purpose: page 1 must still be listed once below, so a repaint of
    // the dialog may not paint the page again.
    dialog.grab();
    child<QToolButton>(dialog, "lastPage")->click();
    dialog.grab();
    EXPECT_EQ(pages.painted, (std::vector<int>{0, 1, count - 1}));
    // A single arg() replaces both %1. The label counts from 1 while the painted pages count from
    // 0, so the last page is count here and count - 1 above.
    EXPECT_EQ(child<QLabel>(dialog, "pageLabel")->text(), QStringLiteral("Страница %1 из %1").arg(count));
    EXPECT_FALSE(child<QToolButton>(dialog, "nextPage")->isEnabled());
    EXPECT_EQ(child<QPushButton>(dialog, "printButton")->text(), QStringLiteral("Печать…"));
    EXPECT_EQ(child<QPushButton>(dialog, "closeButton")->text(), QStringLiteral("Закрыть"));
}

TEST_F(PrintPreviewTest, PrintPrintsEveryPageWithAProgressAndCloses)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("товары.pdf"));
    CountedPages pages(300);
    PrintPreviewDialog dialog(pages, ui);
    dialog.show();
    ui.printToPdf(pdf);
    child<QPushButton>(dialog, "printButton")->click();
    const int count = pages.pageCount();
    EXPECT_EQ(pdfPages(pdf), count);
    ASSERT_EQ(ui.progressShown.size(), 1u);
    EXPECT_EQ(ui.progressShown[0].label, QStringLiteral("Печать…"));
    EXPECT_EQ(ui.progressShown[0].maximum, count);
    EXPECT_EQ(ui.progressShown[0].last, count);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PrintPreviewTest, PrintingStoppedLeavesThePreviewOpen)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("товары.pdf"));
    CountedPages pages(300);
    PrintPreviewDialog dialog(pages, ui);
    dialog.show();
    ui.printToPdf(pdf);
    ui.cancelProgressAt(2);
    child<QPushButton>(dialog, "printButton")->click();
    ASSERT_EQ(ui.progressShown.size(), 1u);
    EXPECT_EQ(ui.progressShown[0].last, 2);
    EXPECT_TRUE(dialog.isVisible());
    // A PDF that pdfinfo cannot read counts as 0 pages and satisfies this as well.
    EXPECT_LT(pdfPages(pdf), pages.pageCount());
}
