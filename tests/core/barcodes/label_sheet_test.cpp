/*
 * Checks the sheet of labels from its settings to its contents: how columns, rows and margins are
 * read from and written to the settings file, where each label lies on the page, and what is
 * printed on it. The layout functions take plain numbers and need no files, while the label texts
 * come from a state with goods and barcodes loaded, in that order.
 */
#include "barcodes/barcode_commands.h"
#include "barcodes/label_sheet.h"
#include "files/file_storage.h"
#include "settings/settings_file.h"
#include "store/app_state.h"
#include "support/data_folder_test.h"

namespace {

using labelsheet::Settings;

class LabelSheetTest : public DataFolderTest
{
};

} // namespace

TEST_F(LabelSheetTest, SettingsKeepTheirDefaultsUntilWrittenAndTheRestOfTheFile)
{
    EXPECT_EQ(labelsheet::read(dir.path()), Settings{});
    // A section the label settings do not own, which has to survive their being written.
    writeFile(settingsfile::FileName, "[Main]\r\ncurrency=$\r\n");
    const Settings sheet{4, 10, 4.5, 13, 0, 12.5};
    ASSERT_TRUE(labelsheet::write(dir.path(), sheet));
    EXPECT_EQ(labelsheet::read(dir.path()), sheet);
    // Fractions are written with a comma, and the new section goes after the existing one without
    // touching it.
    EXPECT_EQ(readFile(settingsfile::FileName), "[Main]\r\ncurrency=$\r\n[Labels]\r\ncolumns=4\r\nrows=10\r\n"
                                                "left=4,5\r\ntop=13\r\nright=0\r\nbottom=12,5\r\n");
    EXPECT_EQ(settingsfile::readCurrency(dir.path()), QStringLiteral("$"));
}

TEST_F(LabelSheetTest, ValuesOutOfRangeOrMalformedKeepTheDefault)
{
    // Each value is judged alone, so a bad one falls back to its default without affecting the
    // others. Columns run up to 8, rows up to 20 and margins up to 60 inclusive; fractions are
    // read with a point or a comma, as in 2.5 and 0,25.
    const std::pair<const char*, Settings> cases[] = {
        {"columns=0\nrows=21", {}},
        {"columns=9\nrows=-1", {}},
        {"columns=x\nrows=2,5", {}},
        {"columns=8\nrows=20", {8, 20}},
        {"left=60.5\ntop=-1\nright=abc\nbottom=", {}},
        {"left=2.5\ntop=60\nright=0,25\nbottom=7", {3, 8, 2.5, 60, 0.25, 7}},
    };
    for (const auto& [lines, expected] : cases) {
        writeFile(settingsfile::FileName, QByteArray("[Labels]\n") + lines + '\n');
        EXPECT_EQ(labelsheet::read(dir.path()), expected) << lines;
    }
}

TEST_F(LabelSheetTest, LabelsLieRowByRowInsideTheMargins)
{
    const QSizeF a4(210, 297);
    const Settings plain{3, 8};
    EXPECT_EQ(labelsheet::labelRect(plain, a4, 0), QRectF(0, 0, 70, 37.125));
    // With three columns, label 4 is in row 1 and column 1, both counted from zero.
    EXPECT_EQ(labelsheet::labelRect(plain, a4, 4), QRectF(70, 37.125, 70, 37.125));
    EXPECT_EQ(labelsheet::labelRect(plain, a4, 23), QRectF(140, 7 * 37.125, 70, 37.125));
    // The labels share what the margins leave: (210 - 5 - 15) / 2 = 95 wide and (297 - 10 - 37) /
    // 5 = 50 high. Label 3 is then at 5 + 95 = 100 and 10 + 50 = 60.
    const Settings margins{2, 5, 5, 10, 15, 37};
    EXPECT_EQ(labelsheet::labelRect(margins, a4, 0), QRectF(5, 10, 95, 50));
    EXPECT_EQ(labelsheet::labelRect(margins, a4, 3), QRectF(100, 60, 95, 50));
    // Margins of 60 + 60 leave no width on a page of 100, which gives an empty rectangle and not a
    // negative one.
    EXPECT_EQ(labelsheet::labelRect(Settings{1, 1, 60, 0, 60, 0}, QSizeF(100, 100), 0), QRectF());

    // 3 * 8 = 24 labels fill a page, so the 25th opens a second one, and no labels need no page.
    const std::pair<size_t, int> pages[] = {{0, 0}, {1, 1}, {24, 1}, {25, 2}, {48, 2}, {49, 3}};
    for (const auto& [labels, count] : pages)
        EXPECT_EQ(labelsheet::pageCount(plain, labels), count) << labels;
}

TEST_F(LabelSheetTest, LabelsOfLiveGoodsWithTheirOwnOrTheShopsBarcode)
{
    GoodsItem milk = goods(QStringLiteral("Молочное"), QStringLiteral("Молоко 1л"), "3", "25,5");
    GoodsItem gone = goods(GoodsItem::DeletedMark, QStringLiteral("Кефир"));
    writeGoods({milk, gone, goods(QStringLiteral("Хлеб"), QStringLiteral("Батон"), "1", "12")});
    AppState state(dir.path(), fileStorage(dir.path()));
    ASSERT_TRUE(state.storage().loadGoods(state));
    ASSERT_EQ(state.storage().loadBarcodes(), std::nullopt);
    ASSERT_EQ(barcodes::attach(state, 3, QStringLiteral("4006381333931")), std::nullopt);
    state.Currency = QStringLiteral("грн.");

    const QString date = QStringLiteral("21.12.2024");
    // The order and the repeats of the codes asked for are kept. Codes 2 (deleted), 4 and 0 (no
    // such item) are passed over without an error, so six codes give three labels.
    EXPECT_EQ(
        labelsheet::labelsFor(state, {3, 2, 1, 4, 0, 1}, date),
        (std::vector<labelsheet::Label>{
            {QStringLiteral("Батон"), QStringLiteral("12 грн."), date, QStringLiteral("4006381333931")},
            {QStringLiteral("Молоко 1л"), QStringLiteral("25,5 грн."), date, QStringLiteral("2000000000015")},
            {QStringLiteral("Молоко 1л"), QStringLiteral("25,5 грн."), date, QStringLiteral("2000000000015")},
        }));
}
