/*
 * Prints sales slips to PDF and reads them back with the command line tools pdftotext and pdfinfo,
 * which must be installed for the tests to pass. The slip is checked at three levels: a fixed
 * receipt rendered in each paper form, the font and paper measures of a roll, and the running
 * program, where a sale is made and its slip asked for. Text is compared with runs of blanks
 * collapsed, since the spacing depends on the layout. In the program tests settings.ini is written
 * after the start, and the slip is expected to follow it.
 */
#include "common/context.h"
#include "common/guard.h"
#include "common/printed_pages.h"
#include "sales/receipt_window.h"
#include "slip/roll_pages.h"
#include "slip/slip_print.h"
#include "store/app_state.h"
#include "support/app_test.h"

#include <QAction>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTableView>

namespace {

// Waits for the tool to finish and returns its standard output, to which the final "-" sends the
// text; -layout keeps the words of a printed row on one line. A failed run is recorded as a test
// failure but does not stop the caller, which goes on with whatever was read.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext did not run";
    EXPECT_EQ(p.exitCode(), 0);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page size of a PDF's first page, in points, as pdfinfo reads it.
QString pdfPageSize(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    // The label "Page size:" is ten characters long, so mid(10) leaves the value: "Page size:
    // 595 x 842 pts (A4)" gives "595 x 842 pts (A4)". Without such a line the result is empty and
    // the caller's comparison fails.
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Page size:")))
            return line.mid(10).simplified();
    return {};
}

// The words of a text, without the blanks between them that a layout adds.
QString words(const QString& text)
{
    return text.simplified();
}

const shopsettings::Requisites Shop{QStringLiteral("ООО «Ромашка»"), QStringLiteral("7707083893"),
                                    QStringLiteral("г. Тула, ул. Ленина, д. 1"), QStringLiteral("Кассир"),
                                    QStringLiteral("Петрова А. В.")};

// Holds the line sums and the money received, but neither total nor change. The slip has to work
// them out: 25 + 12,5 = 37,5 and 50 - 37,5 = 12,5.
SoldReceipt sold()
{
    return {12,
            QStringLiteral("21.12.2024"),
            {{"1", QStringLiteral("Сыр российский"), "2", "12,5", "25"},
             {"2", QStringLiteral("Кефир 2,5%"), "1", "12,5", "12,5"}},
            QStringLiteral("50")};
}

struct FormCase
{
    // Also becomes the end of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    shopsettings::Form form;
    const char* pageSize; // as pdfinfo gives it, up to the page's height
    int lineChars;        // of a roll: the width of its rule; 0 for a sheet
};

// GoogleTest finds this overload by argument lookup and prints the name of a failing case instead
// of the bytes of the struct.
void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds on the data folder alone: rendering a slip needs a place for the PDF but not the started
// program.
class SlipFormTest : public DataFolderTest, public testing::WithParamInterface<FormCase>
{
};

TEST_P(SlipFormTest, ThePrintedSlipReadsBackWithItsRequisitesLinesTotalsAndTheNotFiscalLine)
{
    const FormCase& c = GetParam();
    // The time is passed in and not taken from the system clock, so each run prints the same slip.
    const auto pages = slipprint::pages(sold(), Shop, QStringLiteral("руб."), c.form,
                                        QDateTime(QDate(2024, 12, 21), QTime(9, 5, 7)));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = path(QStringLiteral("slip.pdf"));
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(slipprint::printOn(printer, *pages));

    // Compared by its beginning, because a roll's height depends on how many lines the slip has.
    EXPECT_TRUE(pdfPageSize(pdf).startsWith(QString::fromUtf8(c.pageSize))) << pdfPageSize(pdf).toStdString();
    const QString text = pdfText(pdf);
    const QString all = words(text);
    // Case is ignored because a roll prints the title in capitals, as the program test below
    // expects, and these same phrases serve the sheets too.
    for (const char* expected :
         {"Товарный чек № 12", "от 21.12.2024", "ООО «Ромашка»", "ИНН 7707083893",
          "Адрес: г. Тула, ул. Ленина, д. 1", "Сыр российский", "Кефир 2,5%", "Итого: 37,5 руб.",
          "Получено: 50 руб.", "Сдача: 12,5 руб.", "Кассир", "Петрова А. В.", "Не является кассовым чеком"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected), Qt::CaseInsensitive)) << expected << "\n"
                                                                                    << text.toStdString();
    if (c.lineChars > 0) {
        // The roll's lines as the text gave them: the rule is as wide as the roll's line, and a goods
        // line ends with its sum.
        EXPECT_TRUE(text.contains(QString(c.lineChars, u'-'))) << text.toStdString();
        // Together with the check before, this pins the exact width: for the 58 mm roll a run of
        // 32 dashes must be there and a run of 33 must not.
        EXPECT_FALSE(text.contains(QString(c.lineChars + 1, u'-'))) << text.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("2 x 12,5 = 25"))) << text.toStdString();
    } else {
        // On a sheet the goods form a table, so a row reads as its cells in order, without the "x"
        // and "=" of a roll.
        EXPECT_TRUE(all.contains(QStringLiteral("№ Наименование Кол-во Цена Сумма"))) << text.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("1 Сыр российский 2 12,5 25"))) << text.toStdString();
    }
}

// The widths are millimetres turned into points and rounded: 58 / 25.4 * 72 = 164.4 gives 164, and
// 80 mm gives 226.8, so 227.
INSTANTIATE_TEST_SUITE_P(Forms, SlipFormTest,
                         testing::Values(FormCase{"A5", shopsettings::Form::A5, "420 x 595 pts (A5)", 0},
                                         FormCase{"A4", shopsettings::Form::A4, "595 x 842 pts (A4)", 0},
                                         FormCase{"Roll58", shopsettings::Form::Roll58, "164 x ", 32},
                                         FormCase{"Roll80", shopsettings::Form::Roll80, "227 x ", 42}),
                         [](const testing::TestParamInfo<FormCase>& tested) {
                             return std::string(tested.param.name);
                         });

TEST(RollPagesTest, TheFontFillsThePrintableWidthWithTheLinesCharacters)
{
    // A fixed-pitch font of 32 characters across 48 mm is a little over 7 points; of 42 across 72 mm, 8.
    const RollPages narrow({QStringLiteral("x")}, 32, 58, 48);
    const RollPages wide({QStringLiteral("x")}, 42, 80, 72);
    // 48 mm over 32 characters is 1.5 mm, or 4.25 points, a character. With a character 0.6 of the
    // font size wide, as is common for fixed-pitch fonts, that makes 4.25 / 0.6 = 7.1 points; 72
    // mm over 42 gives 8.1 the same way. The tolerance leaves room for a font of slightly
    // different proportions.
    EXPECT_NEAR(narrow.fontPoints(), 7.1, 0.3);
    EXPECT_NEAR(wide.fontPoints(), 8.1, 0.3);
    // The paper is as long as its lines and the margins above and below.
    const RollPages longer(QStringList(40, QStringLiteral("x")), 32, 58, 48);
    // There are 39 more lines of a font of about 7 points, so at least some 270 points more paper;
    // 200 is a careful lower bound.
    EXPECT_GT(longer.pageLayout().fullRectPoints().height(),
              narrow.pageLayout().fullRectPoints().height() + 200);
}

// The program: the receipt window's "Товарный чек…" and the way after a sale.
class SlipAppTest : public AppTest
{
protected:
    void SetUp() override
    {
        writeTree({{0, QStringLiteral("Молоко")}});
        // The goods' codes follow this order from 1, so the receipts below use "1" for Сыр and "2"
        // for Кефир.
        writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Сыр"), "10", "12,5", "11", "9"),
                    goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"), "4", "12,5", "11,5", "7")});
        ASSERT_TRUE(start());
        main().show();
    }
    TForm6& receiptWindow() const { return windows->form6(); }
    void askForSlip()
    {
        // The action belongs to the receipt's table, not to the window, and is triggered directly
        // without opening a context menu.
        child<QAction>(child<QTableView>(receiptWindow(), "StringGrid1"), "slipAction").trigger();
    }
};

TEST_F(SlipAppTest, TheReceiptWindowPrintsTheSlipOfTheSaleMadeLastNotOfTheOpenReceipt)
{
    writeFile(QStringLiteral("settings.ini"), "[Shop]\r\nseller=Shop\r\ninn=7707083893\r\nform=58mm\r\n");
    state->Receipt = {{"1", QStringLiteral("Сыр"), "2", "12,5", "25"},
                      {"2", QStringLiteral("Кефир"), "1", "12,5", "12,5"}};
    main().BitBtn7Click();
    // The receipt already has lines, but nothing has been sold in this session, so the request
    // must be refused with a message.
    askForSlip();
    EXPECT_EQ(ui.messages(),
              QStringList{"Товарный чек печатается по проданному чеку, а в этом сеансе ещё ничего не "
                          "продано."});

    auto* received = &child<QLineEdit>(receiptWindow(), "Edit1");
    received->clear();
    // The sale comes to 37,5, so 100 received leaves the change of 62,5 expected on the slip.
    type(*received, QStringLiteral("100"));
    click(receiptWindow(), "BitBtn1");
    ASSERT_TRUE(ui.errors().isEmpty()) << ui.errors().join(u'\n').toStdString();

    // A new receipt is open; the slip is still the sold one's.
    state->Receipt = {{"2", QStringLiteral("Кефир"), "3", "12,5", "37,5"}};
    main().BitBtn7Click();
    const QString pdf = path(QStringLiteral("slip.pdf"));
    // Has to come before the slip is asked for, so that the printing lands in this file.
    ui.printToPdf(pdf);
    askForSlip();
    const QString all = words(pdfText(pdf));
    EXPECT_TRUE(all.contains(QStringLiteral("ТОВАРНЫЙ ЧЕК № 1 от 21.12.2024"))) << all.toStdString();
    // The open receipt also comes to 37,5 (3 x 12,5), so the total would not show which receipt
    // was printed; these lines do.
    EXPECT_TRUE(all.contains(QStringLiteral("1. Сыр 2 x 12,5 = 25 2. Кефир 1 x 12,5 = 12,5")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Итого: 37,5 грн. Получено: 100 грн. Сдача: 62,5 грн.")))
        << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("37,5 Кефир"))) << all.toStdString();
    // Neither opening another receipt nor printing a slip may use up a number: one sale was made,
    // so it stays at 1.
    EXPECT_EQ(readFile(QStringLiteral("Receipt.number")), "1\n");
}

TEST_F(SlipAppTest, AfterASaleTheSlipGoesToThePreviewOrStraightToThePrinterOfTheSettings)
{
    state->Receipt = {{"1", QStringLiteral("Сыр"), "2", "12,5", "25"}};
    main().BitBtn7Click();
    click(receiptWindow(), "BitBtn1");
    // Without a completed sale there would be no slip to print, and the checks below would say
    // nothing.
    ASSERT_EQ(state->lastSold.number, 1);

    // Without "печатать сразу": the preview.
    const QString pdf = path(QStringLiteral("slip.pdf"));
    ui.printToPdf(pdf);
    slipprint::printAfterSale(*context);
    EXPECT_EQ(ui.shown().back().kind, FakeInteraction::PrintPreview);
    EXPECT_TRUE(words(pdfText(pdf)).contains(QStringLiteral("Товарный чек № 1")));

    // With it, on a printer that is not there: said, and no preview.
    writeFile(QStringLiteral("settings.ini"), "[Shop]\r\nprinter=Nowhere-58\r\nprintAtOnce=1\r\n");
    // Forgets the preview shown above; otherwise the last check would find it and fail.
    ui.clearShown();
    // Run inside guarded() so that the failure to find the printer arrives in ui.errors(), where
    // the next check reads it.
    guarded(ui, [&] { slipprint::printAfterSale(*context); });
    EXPECT_EQ(ui.errors(), QStringList{"Товарный чек не напечатан: принтер «Nowhere-58» не найден. Выберите "
                                       "принтер в окне «Реквизиты магазина»"});
    EXPECT_EQ(ui.texts(FakeInteraction::PrintPreview), QStringList{});
}

} // namespace
