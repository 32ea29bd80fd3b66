/*
 * Checks goods receiving from the list of lines to the posted document. A post must raise the
 * stock, put in the new purchase prices, log one movement for each line and keep the document,
 * while a refused one must change nothing. The fixture opens a state on four goods, and the tests
 * compare that state with the files read back from disk. The rest covers a document started from
 * the reorder list and the merging of equal lines.
 */
#include "files/file_storage.h"
#include "stock/movement_log.h"
#include "stock/receiving.h"
#include "stock/receiving_file.h"
#include "store/app_state.h"
#include "store/error.h"
#include "store/goods_file.h"
#include "support/data_folder_test.h"

#include <QFile>

namespace {

const QDateTime At(QDate(2024, 12, 21), QTime(9, 5, 7));

// The category and the other two prices are the same for all goods, since these tests turn only on
// stock, purchase price, supplier and minimum stock.
GoodsItem supplied(const char* name, const char* qty, const char* purchase, const char* supplier,
                   const char* minStock = "")
{
    GoodsItem g = goods("Молоко", name, qty, "20", "15", purchase);
    g.Supplier = supplier;
    g.MinStock = minStock;
    return g;
}

// Cheese (1), bread (2), milk (3) from "Ромашка", and a deleted item (4).
class ReceivingTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        GoodsItem deleted = supplied("Старое", "1", "1", "Бывший");
        // The mark in the category is what makes the item deleted. Its record stays in the file
        // and keeps code 4, which lets a test ask for that code and be refused.
        deleted.Category = GoodsItem::DeletedMark;
        writeGoods({supplied("Сыр", "10", "9", "Ромашка", "12"), supplied("Хлеб", "4", "5", "Хлебзавод"),
                    supplied("Молоко", "0", "30", "Ромашка", "6"), deleted});
        ASSERT_TRUE(goodsfile::Open(state));
    }
    // Reads the file afresh instead of the table in memory, so a change that was never saved is
    // noticed.
    GoodsItem stored(qint32 code) const
    {
        return goodsfile::decodeRecord(readFile(goodsfile::FileName).constData() +
                                       (code - 1) * goodsfile::RecordSize);
    }
    std::vector<Movement> logged() const
    {
        return QFile::exists(path(movementlog::FileName))
                   ? movementlog::decodeAll(readFile(movementlog::FileName))
                   : std::vector<Movement>{};
    }

    AppState state{dir.path(), fileStorage(dir.path())};
};

} // namespace

TEST_F(ReceivingTest, PostingAddsTheStockPutsInChangedPricesLogsAndKeepsTheDocument)
{
    // Item 1 comes twice and item 2 has no price. Item 1 goes from 10 to 15 to 16 and ends with
    // the later price 9,5, while item 2 keeps its purchase price of 5.
    const receiving::Document document{
        "Ромашка",
        "Н-17",
        "20.12.2024",
        {{"1", "5", "9"}, {"3", "12", "28,5"}, {"2", "3", ""}, {"1", "1", "9,5"}}};
    EXPECT_EQ(receiving::post(state, document, At), "1");

    const struct
    {
        qint32 code;
        QString qty, price;
    } expected[] = {{1, "16", "9,5"}, {2, "7", "5"}, {3, "12", "28,5"}};
    for (const auto& e : expected) {
        EXPECT_EQ(state.GoodsTable[size_t(e.code)].Qty, e.qty) << e.code;
        EXPECT_EQ(stored(e.code).Qty, e.qty) << e.code;
        EXPECT_EQ(stored(e.code).PurchasePrice, e.price) << e.code;
    }
    const QString reason = "приход от Ромашка, накл. Н-17";
    // The movements follow the document's lines, not the codes, and the second line of item 1
    // starts from the 15 left by the first. The line without a price is logged with 5.
    EXPECT_EQ(
        logged(),
        (std::vector<Movement>{
            {"21.12.2024", "09:05:07", movementkind::Receiving, "1", "5", "10", "15", "9", "1", reason},
            {"21.12.2024", "09:05:07", movementkind::Receiving, "3", "12", "0", "12", "28,5", "1", reason},
            {"21.12.2024", "09:05:07", movementkind::Receiving, "2", "3", "4", "7", "5", "1", reason},
            {"21.12.2024", "09:05:07", movementkind::Receiving, "1", "1", "15", "16", "9,5", "1", reason},
        }));
    const auto posted = receiving::documents(state);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].supplierDocument, "Н-17");
    EXPECT_EQ(posted[0].supplierDate, "20.12.2024");
    ASSERT_EQ(posted[0].lines.size(), 4u);
    EXPECT_EQ(posted[0].lines[1], (ReceivingLine{"1", "21.12.2024", "09:05:07", "Ромашка", "Н-17",
                                                 "20.12.2024", "3", "Молоко", "12", "28,5"}));
    // 45 + 342 + 15 + 9,5 = 411,5. The 3 * 5 shows that the kept line carries the item's purchase
    // price where the document gave none.
    EXPECT_DOUBLE_EQ(receiving::total(posted[0].lines), 5 * 9 + 12 * 28.5 + 3 * 5 + 9.5);

    // The next document takes the next number, and its supplier is offered with the goods' ones.
    EXPECT_EQ(receiving::post(state, {"Новый", "", "", {{"2", "1", ""}}}, At), "2");
    // The list is sorted and has no repeats, although "Ромашка" supplies two goods and a document.
    // The deleted item's supplier is left out.
    EXPECT_EQ(receiving::suppliers(state, receiving::documents(state)),
              (QStringList{"Новый", "Ромашка", "Хлебзавод"}));
}

TEST_F(ReceivingTest, RefusesADocumentThatCannotBePostedAndChangesNothing)
{
    const struct
    {
        receiving::Document document;
        QString text;
    } cases[] = {
        {{"", "", "", {{"1", "1", ""}}}, "Укажите поставщика"},
        {{"Ромашка", "", "", {}}, "В документе нет ни одной строки"},
        {{"Ромашка", "", "", {{"1", "1", ""}, {"9", "1", ""}}}, "Строка 2 документа: нет товара с кодом «9»"},
        {{"Ромашка", "", "", {{"4", "1", ""}}}, "Строка 1 документа: нет товара с кодом «4»"},
        {{"Ромашка", "", "", {{"1", "0", ""}}},
         "Строка 1 документа: количество «0» не является целым числом больше 0"},
        {{"Ромашка", "", "", {{"1", "2,5", ""}}},
         "Строка 1 документа: количество «2,5» не является целым числом больше 0"},
        {{"Ромашка", "", "", {{"1", "1", "дёшево"}}},
         "Строка 1 документа: цена «дёшево» не является числом не меньше 0"},
        {{"Ромашка", "", "", {{"1", "1", "1234,567"}}},
         "Строка 1 документа: цена «1234,567» не поместится в базу (не более 6 знаков)"},
        {{"Ромашка", "", "", {{"1", "50000", ""}, {"1", "49990", ""}}},
         "Строка 2 документа: остаток товара «Сыр» не поместится в базу (не более 5 знаков)"},
    };
    // Taken once for all the cases, so a change made by any of them shows in the comparison after
    // the loop.
    const QByteArray goodsBefore = readFile(goodsfile::FileName);
    for (const auto& c : cases) {
        try {
            receiving::post(state, c.document, At);
            // Reached only when post accepted the document without throwing.
            ADD_FAILURE() << c.text.toStdString();
        } catch (const SkladixError& e) {
            EXPECT_EQ(e.text(), c.text);
        }
    }
    // Some refused documents have a good first line, so this also shows that lines are not posted
    // one by one before the check of the rest.
    EXPECT_EQ(readFile(goodsfile::FileName), goodsBefore);
    EXPECT_TRUE(logged().empty());
    EXPECT_FALSE(QFile::exists(path(receivingfile::FileName)));
}

TEST_F(ReceivingTest, AReorderListStartsADocumentWithItsQuantities)
{
    // Each quantity is what is missing to the minimum: 6 - 0 = 6 for milk and 12 - 10 = 2 for
    // cheese. The price offered is the present purchase price.
    const receiving::Document document = receiving::fromReorder(state, "Ромашка");
    EXPECT_EQ(document.supplier, "Ромашка");
    ASSERT_EQ(document.lines.size(), 2u);
    EXPECT_EQ(document.lines[0].code, "3");
    EXPECT_EQ(document.lines[0].qty, "6");
    EXPECT_EQ(document.lines[0].price, "30");
    EXPECT_EQ(document.lines[1].code, "1");
    EXPECT_EQ(document.lines[1].qty, "2");
    // Bread has no minimum stock, so nothing is due for its supplier.
    EXPECT_TRUE(receiving::fromReorder(state, "Хлебзавод").lines.empty());
}

TEST(ReceivingLines, TheSameGoodsAtTheSamePriceRaiseTheLastSuchLine)
{
    using Lines = std::vector<receiving::Line>;
    const Lines start{{"1", "2", "9"}, {"2", "1", "5"}};
    struct Case
    {
        const char* what;
        receiving::Line added;
        size_t index;
        Lines after;
    };
    // Prices are compared as numbers, so "5,0" matches "5" and the line keeps its own spelling. A
    // quantity of "x" cannot be added up, so it gets a line of its own even though goods and price
    // match.
    const std::vector<Case> cases{
        {"same goods and price", {"1", "3", "9"}, 0, {{"1", "5", "9"}, {"2", "1", "5"}}},
        {"the price written otherwise", {"2", "1", "5,0"}, 1, {{"1", "2", "9"}, {"2", "2", "5"}}},
        {"another price", {"1", "1", "10"}, 2, {{"1", "2", "9"}, {"2", "1", "5"}, {"1", "1", "10"}}},
        {"another goods item", {"3", "1", "9"}, 2, {{"1", "2", "9"}, {"2", "1", "5"}, {"3", "1", "9"}}},
        {"a quantity not whole", {"1", "x", "9"}, 2, {{"1", "2", "9"}, {"2", "1", "5"}, {"1", "x", "9"}}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, because addLine changes the list it is given.
        Lines lines = start;
        EXPECT_EQ(receiving::addLine(lines, c.added), c.index) << c.what;
        // Stops the test on a wrong count, since the loop below indexes both lists.
        ASSERT_EQ(lines.size(), c.after.size()) << c.what;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].code, c.after[i].code) << c.what;
            EXPECT_EQ(lines[i].qty, c.after[i].qty) << c.what;
            EXPECT_EQ(lines[i].price, c.after[i].price) << c.what;
        }
    }
    // The last line of the goods at the price is the one raised.
    Lines twice{{"1", "1", "9"}, {"1", "1", "10"}, {"1", "1", "9"}};
    EXPECT_EQ(receiving::addLine(twice, {"1", "4", "9"}), 2u);
    EXPECT_EQ(twice[2].qty, "5");
    EXPECT_EQ(twice[0].qty, "1");
}
