/*
 * Checks price labels from drawing to printed page, using outside tools as independent readers.
 * The first test renders label pages straight to images and lets zbarimg decode the barcodes, with
 * no application running. The dialog tests start the application on seven goods of one category
 * and one of another, print to a PDF from inside the modal dialog, and read it back with pdftotext
 * and pdfinfo once the dialog is closed. The sheet settings are followed into the settings file
 * and into the next opening of the dialog.
 */
#include "barcodes/barcode_commands.h"
#include "barcodes/label_pages.h"
#include "settings/settings_file.h"
#include "support/app_test.h"

#include <QAction>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

namespace {

// What zbarimg reads in an image: "EAN-13:4006381333931" per symbol found.
QStringList decoded(const QImage& image)
{
    // The directory and the picture in it are removed when the function returns, after the process
    // has finished with them.
    QTemporaryDir dir;
    const QString png = dir.filePath("label.png");
    // EXPECT is used because ASSERT cannot stand in a function that returns a value; a failure
    // goes on and yields an empty or short list.
    EXPECT_TRUE(image.save(png));
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), png});
    EXPECT_TRUE(p.waitForFinished(60000)) << "zbarimg did not run";
    // The output ends in a newline, which would otherwise add an empty last entry.
    return QString::fromLatin1(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QString pdfText(const QString& path)
{
    QProcess p;
    // The final dash sends the text to standard output instead of a file beside the PDF.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext did not run";
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(60000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        // "Pages:" is six characters long, so the number is what is left of the line after mid(6)
        // and trimming.
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    // With no such line, or if pdfinfo did not run, the result is 0, which no expected page count
    // equals.
    return 0;
}

labelsheet::Label label(const QString& barcode)
{
    // Everything but the barcode is the same on each label, so a decoding failure points to the
    // barcode alone. The long name makes the text compete with the bars for room.
    return {QStringLiteral("Молоко пастеризованное 3,2% 1 л"), QStringLiteral("45,9 грн."),
            QStringLiteral("21.12.2024"), barcode};
}

} // namespace

// Each kind of barcode, drawn on a label of a common sheet (3 by 8 on A4) and printed at 300 dpi,
// reads back as the barcode it was made from.
TEST(LabelPagesTest, DrawnBarcodesDecodeBack)
{
    // The left column is the barcode given to the label, the right one the line zbarimg prints for
    // it, symbology first.
    const std::pair<const char*, const char*> cases[] = {
        {"4006381333931", "EAN-13:4006381333931"},
        {"2000000000015", "EAN-13:2000000000015"},
        {"4601234567893", "EAN-13:4601234567893"},
        {"73513537", "EAN-8:73513537"},
        // zbar reads a UPC-A as the EAN-13 it is, with a leading zero.
        {"036000291452", "EAN-13:0036000291452"},
        {"PLU-17 a/b", "CODE-128:PLU-17 a/b"},
    };
    for (const auto& [barcode, expected] : cases) {
        LabelPages pages({label(QString::fromLatin1(barcode))}, labelsheet::Settings{});
        ASSERT_EQ(pages.pageCount(), 1);
        // 2480 pixels across are the 210 mm of A4 at 300 dpi: 210 / 25.4 * 300 is about 2480.
        EXPECT_EQ(decoded(pageImage(pages, 0, 2480)), QStringList{QString::fromLatin1(expected)}) << barcode;
    }
    // A sheet of 4 by 10 labels has smaller ones; they still read.
    LabelPages small({label(QStringLiteral("2000000123455")), label(QStringLiteral("4006381333931"))},
                     labelsheet::Settings{4, 10, 4, 13, 4, 13});
    QStringList both = decoded(pageImage(small, 0, 2480));
    // The order in which the decoder reports symbols need not follow the order of the labels, so
    // both sides are compared sorted.
    both.sort();
    EXPECT_EQ(both,
              (QStringList{QStringLiteral("EAN-13:2000000123455"), QStringLiteral("EAN-13:4006381333931")}));
}

namespace {

class LabelSheetDialogTest : public AppTest
{
protected:
    void SetUp() override
    {
        writeTree({{0, QStringLiteral("Молочное")}, {0, QStringLiteral("Хлеб")}});
        std::vector<GoodsItem> items;
        // Names run from Товар 1 to Товар 7 and prices from 1,5 to 7,5, so each label can be told
        // apart in the PDF text.
        for (int i = 1; i <= 7; ++i)
            items.push_back(goods(QStringLiteral("Молочное"), QStringLiteral("Товар %1").arg(i), "1",
                                  QStringLiteral("%1,5").arg(i)));
        // An item of another category, which must not reach the sheets of the first one.
        items.push_back(goods(QStringLiteral("Хлеб"), QStringLiteral("Батон")));
        writeGoods(items);
        // A currency sign of its own shows that labels take it from the settings; it also gives
        // the file a section that is there before the label settings are saved.
        writeFile(settingsfile::FileName, "[Main]\r\ncurrency=$\r\n");
        start();
        chooseCategory(QStringLiteral("Молочное"));
    }

    QAction& gridEntry()
    {
        // The entry is looked up by its text among the grid's own actions. A reference has no null
        // to return, so a missing entry is thrown.
        for (QAction* a : child<QWidget>(main(), "StringGrid1").actions())
            if (a->text() == QStringLiteral("Ценники…"))
                return *a;
        throw NoSuchChild("Ценники…");
    }
};

} // namespace

TEST_F(LabelSheetDialogTest, WholeCategoryOnASheetOfTheSetSizeAndTheSettingsKept)
{
    ASSERT_EQ(barcodes::attach(*state, 2, QStringLiteral("4006381333931")), std::nullopt);
    const QString pdf = dir.filePath("labels.pdf");
    ui.whileModal([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Ценники"));
        EXPECT_EQ(child<QRadioButton>(d, "RadioButton2").text(),
                  QStringLiteral("Вся категория «Молочное»: 7"));
        // With a single row selected the dialog proposes the whole category; ChosenRowsOnly shows
        // that two selected rows turn the proposal round.
        EXPECT_TRUE(child<QRadioButton>(d, "RadioButton2").isChecked());
        EXPECT_EQ(child<QRadioButton>(d, "RadioButton1").text(), QStringLiteral("Выбранные в списке: 1"));
        EXPECT_EQ(child<QSpinBox>(d, "SpinEdit1").value(), 3);
        EXPECT_EQ(child<QSpinBox>(d, "SpinEdit2").value(), 8);
        // Two columns by three rows give six labels a sheet, so the seven goods need a second
        // page.
        child<QSpinBox>(d, "SpinEdit1").setValue(2);
        child<QSpinBox>(d, "SpinEdit2").setValue(3);
        child<QDoubleSpinBox>(d, "SpinEdit4").setValue(10.5);
        if (qEnvironmentVariableIsSet("SKLADIX_KEEP_LABEL_DIALOG"))
            d.grab().save(qEnvironmentVariable("SKLADIX_KEEP_LABEL_DIALOG"));
        // The PDF target has to be set before the click that starts the printing.
        ui.printToPdf(pdf);
        click(d, "BitBtn1");
    });
    gridEntry().trigger();
    EXPECT_EQ(ui.texts(FakeInteraction::PrintPreview).size(), 1u);
    EXPECT_EQ(pdfPages(pdf), 2);
    const QString text = pdfText(pdf);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_TRUE(text.contains(QStringLiteral("Товар %1").arg(i))) << i;
        EXPECT_TRUE(text.contains(QStringLiteral("%1,5 $").arg(i))) << i;
    }
    EXPECT_FALSE(text.contains(QStringLiteral("Батон")));
    EXPECT_TRUE(text.contains(QStringLiteral("21.12.2024")));
    // The section is appended with CRLF line ends, and the 10.5 entered above is stored with a
    // decimal comma.
    EXPECT_TRUE(
        readFile(settingsfile::FileName)
            .endsWith("[Labels]\r\ncolumns=2\r\nrows=3\r\nleft=0\r\ntop=10,5\r\nright=0\r\nbottom=0\r\n"));

    // The next opening shows the sheet as it was kept.
    ui.whileModal([&](QDialog& d) {
        EXPECT_EQ(child<QSpinBox>(d, "SpinEdit1").value(), 2);
        EXPECT_EQ(child<QDoubleSpinBox>(d, "SpinEdit4").value(), 10.5);
    });
    // The second opening goes through the main menu entry, so both entries have to share the kept
    // settings.
    child<QAction>(main(), "labelsAction").trigger();
}

TEST_F(LabelSheetDialogTest, ChosenRowsOnly)
{
    auto& grid = child<QTableView>(main(), "StringGrid1");
    // A row is already selected after the start, as the count of 1 in the test above shows; it
    // would be printed too.
    grid.selectionModel()->clearSelection();
    grid.selectRow(1);
    // Adds row 3 to the selection, where a second selectRow would replace row 1. Model rows count
    // from 0, so rows 1 and 3 are Товар 2 and Товар 4.
    grid.selectionModel()->select(grid.model()->index(3, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QString pdf = dir.filePath("labels.pdf");
    ui.whileModal([&](QDialog& d) {
        EXPECT_EQ(child<QRadioButton>(d, "RadioButton1").text(), QStringLiteral("Выбранные в списке: 2"));
        EXPECT_TRUE(child<QRadioButton>(d, "RadioButton1").isChecked());
        ui.printToPdf(pdf);
        click(d, "BitBtn1");
        // When the variable is set, a sample sheet of all seven goods is drawn to the file it
        // names; no check depends on it.
        if (qEnvironmentVariableIsSet("SKLADIX_KEEP_LABELS")) {
            std::vector<labelsheet::Label> labels;
            for (qint32 code : {1, 2, 3, 4, 5, 6, 7})
                labels.push_back({state->GoodsTable[size_t(code)].Name, QStringLiteral("45,9 грн."),
                                  QStringLiteral("21.12.2024"), barcodes::labelBarcode(*state, code)});
            LabelPages pages(std::move(labels), labelsheet::Settings{});
            // 1240 pixels across an A4 page are 150 dpi, half the resolution used for decoding.
            pageImage(pages, 0, 1240).save(qEnvironmentVariable("SKLADIX_KEEP_LABELS"));
        }
    });
    gridEntry().trigger();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Товар 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Товар 4")));
    EXPECT_FALSE(text.contains(QStringLiteral("Товар 1 ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Товар 3")));
    // Two labels fit easily on the default sheet of 3 by 8.
    EXPECT_EQ(pdfPages(pdf), 1);
}
