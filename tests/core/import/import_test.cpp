/*
 * Runs goods imports against a real data folder: CSV text becomes a plan of updates, additions and
 * refusals, and applying the plan changes the table in memory, the goods file and the movement log
 * together. An intent file covers the time between those writes, and the startup recovery uses it
 * to keep or undo an interrupted import. The tests compare file bytes as well as the table, so a
 * half-finished import shows up in either place. Column settings and the guessing of columns from
 * header names are checked as well.
 */
#include "files/file_storage.h"
#include "import/csv_table.h"
#include "import/import_command.h"
#include "import/import_intent.h"
#include "import/import_plan.h"
#include "import/import_settings.h"
#include "startup/start_recovery.h"
#include "stock/movement_log.h"
#include "store/app_state.h"
#include "store/error.h"
#include "store/goods_file.h"
#include "support/data_folder_test.h"
#include "support/injected_fault.h"

#include <QFile>

using importsettings::Field;

namespace {

// Fixed, so that the logged date and time can be compared as text: 21.12.2024 and 09:05:07.
const QDateTime At(QDate(2024, 12, 21), QTime(9, 5, 7));

// Columns of the files below: code; name; stock; purchase; wholesale; retail price.
importsettings::Settings byColumns()
{
    // Columns count from 1; a field left at 0 is not taken from the file.
    importsettings::Settings s;
    s.columns[Field::Code] = 1;
    s.columns[Field::Name] = 2;
    s.columns[Field::Qty] = 3;
    s.columns[Field::PurchasePrice] = 4;
    s.columns[Field::WholesalePrice] = 5;
    s.columns[Field::RetailPrice] = 6;
    s.header = true;
    s.category = QStringLiteral("Молоко");
    return s;
}

// Cheese (code 1, 10 on hand), bread (2, deleted) and milk (3, 4 on hand).
class ImportTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        // The "_del" category is what marks an item as deleted. The item still occupies code 2.
        GoodsItem bread = goods("_del", "Хлеб", "4");
        // The order here gives the codes 1, 2 and 3. Prices are passed as retail, wholesale,
        // purchase, the reverse of the CSV columns: cheese sells at 12,5 and is bought at 9.
        writeGoods({goods("Молоко", "Сыр", "10", "12,5", "11", "9"), bread, goods("Молоко", "Молоко", "4")});
        ASSERT_TRUE(goodsfile::Open(state));
    }
    goodsimport::Plan planOf(const QString& csv, const importsettings::Settings& s = byColumns()) const
    {
        // Planning only reads the state, so a test can compare the table before and after
        // applying. The separator is fixed because guessing it is not under test here.
        return goodsimport::plan(state, csvtable::parse(csv, csvtable::Separator::Semicolon), s);
    }
    std::vector<Movement> logged() const
    {
        // A log that does not exist yet counts as one without movements.
        return QFile::exists(path(movementlog::FileName))
                   ? movementlog::decodeAll(readFile(movementlog::FileName))
                   : std::vector<Movement>{};
    }
    std::vector<GoodsItem> stored() const
    {
        std::vector<GoodsItem> out;
        const QByteArray bytes = readFile(goodsfile::FileName);
        // Records have a fixed size and no delimiter; the bound stops before a trailing partial
        // record, which is ignored.
        for (qsizetype p = 0; p + goodsfile::RecordSize <= bytes.size(); p += goodsfile::RecordSize)
            out.push_back(goodsfile::decodeRecord(bytes.constData() + p));
        return out;
    }

    // The folder belongs to the base class, which is constructed first, so its path is ready here.
    // The table itself is filled only by the Open call in SetUp.
    AppState state{dir.path(), fileStorage(dir.path())};
};

const QString Header = QStringLiteral("Код;Наименование;Кол-во;Зак;Опт;Розн\n");

} // namespace

TEST_F(ImportTest, ListsEveryRowItCannotTakeWithItsReason)
{
    const struct
    {
        // An empty code cell means a new item, which needs all three prices; a code that is filled
        // in must match an existing, undeleted item.
        QString row;
        // The whole message. Several faults in one row are joined with "; ", so the user sees them
        // all at once. Lengths count characters: "123456" has 6 where 5 are allowed.
        QString reason;
    } cases[] = {
        {";Новый;1;5;6;", "у нового товара нет цены: нужны Зак, Опт и Розн"},
        {"9;Сыр;1;;;", "нет товара с кодом «9»"},
        {"0;Сыр;1;;;", "нет товара с кодом «0»"},
        {"1.5;Сыр;1;;;", "нет товара с кодом «1.5»"},
        {"2;Хлеб;1;;;", "товар с кодом 2 удалён"},
        {"1;Сыр;1,5;;;", "Кол-во: «1,5» не целое число"},
        {"1;Сыр;123456;;;", "Кол-во: «123456» длиннее 5 знаков"},
        {"1;Сыр;;abc;;", "Зак: «abc» не число"},
        {"1;Сыр;;1e3;;", "Зак: «1e3» не число"},
        {"1;Сыр;;;12345,67;", "Опт: «12345,67» длиннее 6 знаков"},
        {";Новый;x;5;6;y", "Кол-во: «x» не целое число; Розн: «y» не число"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        const goodsimport::Plan plan = planOf(Header + c.row + u'\n');
        ASSERT_EQ(plan.refused.size(), 1u);
        EXPECT_EQ(plan.refused[0].line, 2);
        EXPECT_EQ(plan.refused[0].reason, c.reason);
        // A refused row must not also be planned, not even with its valid cells.
        EXPECT_TRUE(plan.updates.empty());
        EXPECT_TRUE(plan.added.empty());
    }
}

TEST_F(ImportTest, RefusesARowThatUpdatesAnItemAnEarlierRowUpdates)
{
    const goodsimport::Plan plan = planOf(Header + "1;Сыр;5;;;\n\"3\";Молоко;1;;;\n1;Сыр;6;;;\n");
    ASSERT_EQ(plan.refused.size(), 1u);
    EXPECT_EQ(plan.refused[0].line, 4);
    EXPECT_EQ(plan.refused[0].reason, "товар с кодом 1 уже обновляет строка 2");
    EXPECT_EQ(plan.updates.size(), 2u);
}

TEST_F(ImportTest, UpdatesByCodeAddsTheRestAndLogsTheStock)
{
    // Prices with a decimal point or thousands apart as a spreadsheet writes them; an empty cell
    // keeps the field.
    const goodsimport::Plan plan = planOf(Header + "1;Сыр \"Гауда\";12;9.5;;\n"
                                                   ";Кефир;7;1 000;40;45,5\n"
                                                   "3;;;;;\n"
                                                   ";Соль;;5;6;7\n");
    ASSERT_TRUE(plan.refused.empty());
    // The category given here goes to the added items only: kefir lands in "Бакалея", while cheese
    // stays in "Молоко".
    const goodsimport::Imported done = goodsimport::apply(state, plan, QStringLiteral("Бакалея"), At);
    // Milk's row is counted although all its cells but the code are empty.
    EXPECT_EQ(done.updated, 2u);
    EXPECT_EQ(done.added, 2u);

    // The count is one more than the last code, as slot 0 holds no item: 4 for three goods, 6
    // after two additions.
    EXPECT_EQ(state.GoodsCount, 6);
    GoodsItem cheese = goods("Молоко", "Сыр \"Гауда\"", "12", "12,5", "11", "9,5");
    cheese.Code = "1";
    GoodsItem kefir = goods("Бакалея", "Кефир", "7", "45,5", "40", "1000");
    // New codes continue after the last one; the deleted item's code 2 is not reused.
    kefir.Code = "4";
    // An empty stock cell stays empty in a new item and does not become "0".
    GoodsItem salt = goods("Бакалея", "Соль", "", "7", "6", "5");
    salt.Code = "5";
    EXPECT_EQ(state.GoodsTable[1], cheese);
    EXPECT_EQ(state.GoodsTable[4], kefir);
    EXPECT_EQ(state.GoodsTable[5], salt);
    const std::vector<GoodsItem> file = stored();
    ASSERT_EQ(file.size(), 5u);
    // The item with code n is record n - 1 of the file.
    for (qint32 code = 1; code < state.GoodsCount; ++code)
        EXPECT_EQ(file[size_t(code - 1)], state.GoodsTable[size_t(code)]) << code;
    // The last record, the fifth, must carry the new count.
    EXPECT_EQ(goodsfile::storedCount(readFile(goodsfile::FileName).constData() + 4 * goodsfile::RecordSize),
              6);

    // Milk's row changed nothing and logs nothing; salt came without stock.
    EXPECT_EQ(logged(), (std::vector<Movement>{
                            {"21.12.2024", "09:05:07", movementkind::Edit, "1", "2", "10", "12", "9,5", "",
                             goodsimport::MovementReason},
                            {"21.12.2024", "09:05:07", movementkind::Edit, "4", "7", "0", "7", "1000", "",
                             goodsimport::MovementReason},
                        }));
    EXPECT_FALSE(importintent::pending(dir.path()));

    // Read again from the file, the import is all there.
    AppState again(dir.path(), fileStorage(dir.path()));
    // A fresh state shows that the result does not depend on what the first one holds in memory.
    ASSERT_TRUE(goodsfile::Open(again));
    EXPECT_EQ(again.GoodsCount, 6);
    EXPECT_EQ(again.GoodsTable[4].Name, "Кефир");
}

TEST_F(ImportTest, AFailedWriteAtAnyStepLeavesEveryFileAndTheTableAsBefore)
{
    // One update and one addition, both changing stock, so the import has to write both files.
    const goodsimport::Plan plan = planOf(Header + "1;Сыр;12;;;\n;Кефир;7;1;2;3\n");
    ASSERT_TRUE(plan.refused.empty());
    // The log starts with a record of its own, so undoing must cut it back to this content, not
    // merely delete it.
    writeFile(movementlog::FileName, movementlog::encodeRecord({"20.12.2024", "10:00:00", movementkind::Edit,
                                                                "3", "1", "3", "4", "1", "", "правка"}));
    const QByteArray goodsBefore = readFile(goodsfile::FileName);
    const QByteArray logBefore = readFile(movementlog::FileName);
    const std::vector<GoodsItem> tableBefore = state.GoodsTable;

    bool succeeded = false;
    // Each round makes a later operation fail, until apply returns without throwing. The limit of
    // 100 keeps a fault that never stops firing from looping forever. One plan serves all rounds
    // because every failed round must restore the table it was made from.
    for (int k = 1; !succeeded && k < 100; ++k) {
        SCOPED_TRACE(k);
        InjectedFault fault(k, {ENOSPC, true});
        try {
            goodsimport::apply(state, plan, QStringLiteral("Молоко"), At);
            succeeded = true;
            // Once Base.db is replaced only the intent's removal can fail; the start keeps the import.
            if (fault.fired()) {
                EXPECT_TRUE(importintent::pending(dir.path()));
                EXPECT_EQ(startrecovery::run(dir.path()), std::nullopt);
                EXPECT_FALSE(importintent::pending(dir.path()));
            }
        } catch (const SkladixError&) {
            // An exception without the injected fault would be a real error, not the case under
            // test.
            ASSERT_TRUE(fault.fired());
            // Checked before the recovery runs: apply has to undo its own work, since the program
            // goes on with this state.
            EXPECT_EQ(readFile(goodsfile::FileName), goodsBefore);
            EXPECT_EQ(readFile(movementlog::FileName), logBefore);
            EXPECT_EQ(state.GoodsTable, tableBefore);
            EXPECT_EQ(state.GoodsCount, 4);
            // Whatever the failure left on disk, a start settles to the same.
            startrecovery::run(dir.path());
            EXPECT_FALSE(importintent::pending(dir.path()));
            EXPECT_EQ(readFile(goodsfile::FileName), goodsBefore);
            EXPECT_EQ(readFile(movementlog::FileName), logBefore);
        }
    }
    ASSERT_TRUE(succeeded);
    // Three goods plus kefir, and one old log record plus two new ones; leftovers of failed rounds
    // would raise these numbers.
    EXPECT_EQ(stored().size(), 4u);
    EXPECT_EQ(logged().size(), 3u);
}

// A kill between the steps leaves the intent; the start keeps the import when Base.db is the new
// file and takes the log back otherwise.
TEST_F(ImportTest, AStartAfterAKillKeepsOrTakesBackTheWholeImport)
{
    const QByteArray oldGoods = readFile(goodsfile::FileName);
    const QByteArray oldLog = movementlog::encodeRecord(
        {"20.12.2024", "10:00:00", movementkind::Edit, "3", "1", "3", "4", "1", "", "правка"});
    // The movement of the interrupted import: item 1 goes up by 2, from 10 to 12, at its purchase
    // price of 9.
    const QByteArray added =
        movementlog::encodeRecord({"21.12.2024", "09:05:07", movementkind::Edit, "1", "2", "10", "12", "9",
                                   "", goodsimport::MovementReason});
    // Three old records plus one make four goods, so the count stored with the new record is 5.
    const QByteArray newGoods = oldGoods + goodsfile::encodeRecord(goods("Молоко", "Кефир"), 5);
    // The old log length tells where to cut the log; the size and hash of the new goods file tell
    // whether the replacement took place.
    const importintent::Intent intent{oldLog.size(), newGoods.size(), importintent::hash(newGoods)};
    const struct
    {
        const char* when;
        QByteArray goods;
        QByteArray log;
        // The same as the goods before in every case: recovery decides by this file and adjusts
        // only the log.
        QByteArray goodsAfter;
        QByteArray logAfter;
    } cases[] = {
        {"before the log", oldGoods, oldLog, oldGoods, oldLog},
        {"with half the log", oldGoods, oldLog + added.left(40), oldGoods, oldLog},
        {"with the log", oldGoods, oldLog + added, oldGoods, oldLog},
        {"with the goods file replaced", newGoods, oldLog + added, newGoods, oldLog + added},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        writeFile(goodsfile::FileName, c.goods);
        writeFile(movementlog::FileName, c.log);
        ASSERT_TRUE(importintent::write(dir.path(), intent));
        // No value means there is nothing to report to the user, whether the import was kept or
        // undone.
        EXPECT_EQ(startrecovery::run(dir.path()), std::nullopt);
        EXPECT_FALSE(importintent::pending(dir.path()));
        EXPECT_EQ(readFile(goodsfile::FileName), c.goodsAfter);
        EXPECT_EQ(readFile(movementlog::FileName), c.logAfter);
    }
    // An intent that cannot be read gives no log length to go back to, so the start reports it.
    writeFile(importintent::FileName, "SKLXIMPORT 1\nnonsense\n");
    EXPECT_EQ(startrecovery::run(dir.path()),
              "Не удалось завершить прерванный импорт товаров: файл Import.intent повреждён");
}

TEST_F(ImportTest, MatchesByBarcodeAndKeepsTheChoicesInSettings)
{
    ASSERT_EQ(state.storage().loadBarcodes(), std::nullopt);
    // Barcodes are kept apart from the goods records; this one ties milk, code 3, to the first CSV
    // row.
    state.storage().attachBarcode(3, QStringLiteral("4601234567893"));
    importsettings::Settings s = byColumns();
    s.match = importsettings::Match::ByBarcode;
    // Column 1 now holds the barcode, so the code must be switched off or both fields would read
    // it.
    s.columns[Field::Code] = 0;
    s.columns[Field::Barcode] = 1;
    const goodsimport::Plan plan = planOf(Header + "4601234567893;Молоко 2,5%;;;;\n"
                                                   "0460123456789;Новое;;1;2;3\n"
                                                   "4,60123E+12;Другое;;1;2;3\n"
                                                   "0460123456789;Ещё;;1;2;3\n",
                                          s);
    ASSERT_EQ(plan.updates.size(), 1u);
    EXPECT_EQ(plan.updates[0].code, 3);
    EXPECT_EQ(plan.updates[0].item.Name, "Молоко 2,5%");
    ASSERT_EQ(plan.added.size(), 1u);
    EXPECT_EQ(plan.added[0].Name, "Новое");
    ASSERT_EQ(plan.refused.size(), 2u);
    EXPECT_EQ(plan.refused[0].reason, "штрихкод «4,60123E+12» сохранён как число и потерял цифры");
    EXPECT_EQ(plan.refused[1].reason, "штрихкод «0460123456789» уже есть в строке 3");

    // The file already has another section, whose bytes must survive in front of the import
    // settings.
    writeFile("settings.ini", "[Main]\r\ncurrency=грн.\r\n");
    ASSERT_TRUE(importsettings::write(dir.path(), s));
    EXPECT_EQ(importsettings::read(dir.path()), s);
    EXPECT_TRUE(readFile("settings.ini").startsWith("[Main]\r\ncurrency=грн.\r\n"));
    // A folder without settings gives the defaults instead of an error.
    EXPECT_EQ(importsettings::read(QStringLiteral("/nonexistent")), importsettings::Settings{});
}

TEST(ImportSettingsTest, AFirstImportTakesTheColumnsTheHeaderNames)
{
    const struct
    {
        // Letter case does not matter, and "Мин. остаток" must go to the minimum stock although it
        // contains the name of the stock column.
        QStringList headers;
        // Numbered from 1. Of two equal headers the first wins: "Код" in columns 2 and 3 gives 2.
        // An unknown title such as "Примечание" is passed over.
        std::vector<std::pair<Field, int>> columns;
    } cases[] = {
        {{"Код", "Наименование", "Кол-во", "Цена закупки", "Опт", "Розница", "Поставщик"},
         {{Field::Code, 1},
          {Field::Name, 2},
          {Field::Qty, 3},
          {Field::PurchasePrice, 4},
          {Field::WholesalePrice, 5},
          {Field::RetailPrice, 6},
          {Field::Supplier, 7}}},
        {{"Штрихкод", "НАЗВАНИЕ", "Мин. остаток", "Остаток", "Витрина", "Цена продажи"},
         {{Field::Barcode, 1},
          {Field::Name, 2},
          {Field::MinStock, 3},
          {Field::Qty, 4},
          {Field::Showcase, 5},
          {Field::RetailPrice, 6}}},
        {{"Примечание", "Код", "Код"}, {{Field::Code, 2}}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headers.join(u';').toStdString());
        // Starts as zeros, so a field the case does not list is also checked to have no column.
        std::array<int, importsettings::FieldCount> expected{};
        for (const auto& [field, column] : c.columns)
            expected[size_t(field)] = column;
        EXPECT_EQ(importsettings::columnsNamed(c.headers), expected);
    }
}
