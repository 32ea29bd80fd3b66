/*
 * Checks the commands that build a till receipt: adding goods, changing a quantity, removing a
 * line and cancelling. GoogleTest makes a new fixture for each test, so each starts with an empty
 * receipt and goods of codes 1 to 4, the third deleted. The commands name goods by code but
 * receipt lines by index, and change state.Receipt in place. A refusal is a thrown SkladixError,
 * which the fixture turns into text to compare. Quantities, prices and sums are strings with a
 * decimal comma.
 */
#include "files/file_storage.h"
#include "store/app_state.h"
#include "store/error.h"
#include "support/data_folder_test.h"
#include "till/till_receipt.h"

namespace {

class TillReceiptTest : public DataFolderTest
{
protected:
    AppState state{dir.path(), fileStorage(dir.path())};

    void SetUp() override
    {
        add(goods(QStringLiteral("Молоко"), QStringLiteral("Сыр"), "10", "12,5", "11", "9"));
        add(goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"), "4", "0,1", "", "7"));
        add(goods(GoodsItem::DeletedMark, QStringLiteral("Айран"), "2", "7", "6", "5"));
        add(goods(QStringLiteral("Молоко"), QStringLiteral("Творог"), "2", "", "6", "5"));
    }

    void add(GoodsItem item)
    {
        // The code is read before the count goes up, which keeps it equal to the item's index in
        // GoodsTable.
        item.Code = QString::number(state.GoodsCount);
        state.GoodsTable.push_back(item);
        ++state.GoodsCount;
    }

    // Returns the text of the refusal, or an empty string when the command went through; an
    // exception of another type is not caught here and fails the test.
    QString failure(const std::function<void()>& command)
    {
        try {
            command();
        } catch (const SkladixError& e) {
            return e.text();
        }
        return {};
    }
};

ReceiptLine line(const char* code, const char* name, const char* qty, const char* price, const char* sum)
{
    return {QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(qty),
            QString::fromUtf8(price), QString::fromUtf8(sum)};
}

// The returned number is the index of the line that was raised or added. Goods 1 at retail go from
// 1 to 3, so the sum is 3 × 12,5 = 37,5, while the wholesale price of 11 gets a line of its own.
TEST_F(TillReceiptTest, TheSameGoodsAgainRaisesItsLineAndAnotherPriceTypeStartsOne)
{
    EXPECT_EQ(till::addGoods(state, 1, 1, RetailPriceType), 0u);
    EXPECT_EQ(till::addGoods(state, 2, 3, RetailPriceType), 1u);
    EXPECT_EQ(till::addGoods(state, 1, 2, RetailPriceType), 0u);
    EXPECT_EQ(till::addGoods(state, 1, 1, WholesalePriceType), 2u);
    EXPECT_EQ(till::addGoods(state, 2, 7, RetailPriceType), 1u);
    EXPECT_EQ(state.Receipt, (std::vector<ReceiptLine>{line("1", "Сыр", "3", "12,5", "37,5"),
                                                       line("2", "Кефир", "10", "0,1", "1"),
                                                       line("1", "Сыр", "1", "11", "11")}));
}

TEST_F(TillReceiptTest, AddsNoLineForDeletedGoodsAPriceThatIsNoNumberOrABadQuantity)
{
    const std::vector<std::pair<std::function<void()>, QString>> cases = {
        {[&] { till::addGoods(state, 3, 1, RetailPriceType); }, QStringLiteral("Товар с кодом 3 не найден")},
        {[&] { till::addGoods(state, 9, 1, RetailPriceType); }, QStringLiteral("Товар с кодом 9 не найден")},
        {[&] { till::addGoods(state, 2, 1, WholesalePriceType); }, QStringLiteral("")},
        {[&] { till::addGoods(state, 1, 0, RetailPriceType); },
         QStringLiteral("Количество должно быть от 1 до 99999")},
    };
    for (const auto& [command, text] : cases) {
        const QString shown = failure(command);
        // An empty expected text stands for a refusal of whatever wording: goods 2 have no
        // wholesale price.
        if (text.isEmpty())
            EXPECT_FALSE(shown.isEmpty());
        else
            EXPECT_EQ(shown, text);
    }
    EXPECT_TRUE(state.Receipt.empty());
}

TEST_F(TillReceiptTest, QuantityRemovalAndCancelChangeOnlyTheirLines)
{
    till::addGoods(state, 1, 1, RetailPriceType);
    till::addGoods(state, 2, 1, RetailPriceType);
    // Index 1 is the second line, which holds the goods of code 2.
    till::setQuantity(state, 1, 3);
    EXPECT_EQ(state.Receipt[1], line("2", "Кефир", "3", "0,1", "0,3"));
    EXPECT_EQ(failure([&] { till::setQuantity(state, 0, 100000); }),
              QStringLiteral("Количество должно быть от 1 до 99999"));
    // Raising a line past the largest quantity leaves it as it was.
    till::setQuantity(state, 0, 99999);
    // 99999 + 1 is over the limit, so the command must throw before it touches the line.
    EXPECT_FALSE(failure([&] { till::addGoods(state, 1, 1, RetailPriceType); }).isEmpty());
    EXPECT_EQ(state.Receipt[0], line("1", "Сыр", "99999", "12,5", "1249987,5"));

    till::removeLine(state, 0);
    EXPECT_EQ(state.Receipt, (std::vector<ReceiptLine>{line("2", "Кефир", "3", "0,1", "0,3")}));
    // One line is left, so index 5 is past the end and must change nothing.
    till::removeLine(state, 5);
    EXPECT_EQ(state.Receipt.size(), 1u);
    till::cancel(state);
    EXPECT_TRUE(state.Receipt.empty());
}

TEST_F(TillReceiptTest, ALineOfTheReceiptWindowWhoseQuantityIsNoNumberIsLeftAlone)
{
    state.Receipt.push_back(line("1", "Сыр", "", "12,5", "12,5"));
    // Code and price match the line already there, so only its empty quantity keeps the two from
    // merging; the new line gets index 1 and the sum 2 × 12,5 = 25.
    EXPECT_EQ(till::addGoods(state, 1, 2, RetailPriceType), 1u);
    EXPECT_EQ(state.Receipt[0], line("1", "Сыр", "", "12,5", "12,5"));
    EXPECT_EQ(state.Receipt[1], line("1", "Сыр", "2", "12,5", "25"));
}

} // namespace
