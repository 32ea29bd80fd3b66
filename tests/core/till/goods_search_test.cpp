#include "files/file_storage.h"
#include "store/app_state.h"
#include "support/data_folder_test.h"
#include "till/goods_search.h"
#include "till/till_receipt.h"

#include <map>

namespace {

const QString Dairy = QStringLiteral("Молочные");

// Seven goods; "Сыр 1" (code 5) is deleted. Barcodes: 4601234567890 is Кефир's, 2000000000015 the
// deleted cheese's.
class GoodsSearchTest : public DataFolderTest
{
protected:
    AppState state{dir.path(), fileStorage(dir.path())};
    GoodsSearch search;
    std::map<QString, qint32> barcodes{{QStringLiteral("4601234567890"), 3},
                                       {QStringLiteral("2000000000015"), 5}};
    till::BarcodeLookup lookup = [this](const QString& code) -> std::optional<qint32> {
        const auto it = barcodes.find(code);
        return it == barcodes.end() ? std::nullopt : std::optional<qint32>(it->second);
    };

    void SetUp() override
    {
        for (const char* name : {"Молоко 3,2%", "Мёд липовый", "Кефир", "МОЛОКО топлёное", "Сыр 1",
                                 "Ёлочная игрушка", "Йогурт 12"})
            add(QString::fromUtf8(name));
        state.GoodsTable[5].Category = GoodsItem::DeletedMark;
    }

    void add(const QString& name, const QString& category = Dairy)
    {
        GoodsItem item = goods(category, name);
        item.Code = QString::number(state.GoodsCount);
        state.GoodsTable.push_back(item);
        ++state.GoodsCount;
    }

    std::vector<qint32> found(const QString& text, size_t limit = 50) { return matches(text, limit).codes; }
    till::Matches matches(const QString& text, size_t limit)
    {
        search.update(state.GoodsTable, state.GoodsCount);
        return till::find(state, search, lookup, text, limit);
    }
};

using Codes = std::vector<qint32>;

TEST_F(GoodsSearchTest, FindsByPartOfTheNameCodeAndBarcodeIgnoringCaseAndYo)
{
    const std::vector<std::pair<const char*, Codes>> cases = {
        {"молоко", {1, 4}},     // anywhere in the name, either case
        {"МОЛ", {1, 4}},        //
        {"ко 3", {1}},          // across a blank
        {"мед", {2}},           // "ё" typed as "е"
        {"МЁД", {2}},           //
        {"ТОПЛЕНОЕ", {4}},      // "ё" in the name, "Е" typed
        {"елоч", {6}},          // a capital "Ё" at the start
        {"  кеф  ", {3}},       // blanks around the text
        {"%", {1}},             //
        {"3", {3, 1}},          // the code first, then the names that contain it
        {"12", {7}},            // no such code: the name
        {"4601234567890", {3}}, // a barcode
        {"сыр", {}},            // deleted goods never show
        {"5", {}},              // nor by their code
        {"2000000000015", {}},  // nor by their barcode
        {"xyz", {}},            //
        {"", {}},               //
        {"молоко\u2603", {}},   // a character no name can hold
    };
    for (const auto& [text, codes] : cases)
        EXPECT_EQ(found(QString::fromUtf8(text)), codes) << text;
}

TEST_F(GoodsSearchTest, FollowsGoodsAddedRenamedDeletedAndReloaded)
{
    ASSERT_EQ(found(QStringLiteral("молоко")), (Codes{1, 4}));

    add(QStringLiteral("Молоко козье"));
    EXPECT_EQ(found(QStringLiteral("молоко")), (Codes{1, 4, 8}));

    // Shorter: in its own place. Longer: moved to the end, and the old place no longer matches.
    state.GoodsTable[1].Name = QStringLiteral("Сливки");
    state.GoodsTable[3].Name = QStringLiteral("Кефир обезжиренный с длинным названием молоко");
    EXPECT_EQ(found(QStringLiteral("молоко")), (Codes{3, 4, 8}));
    EXPECT_EQ(found(QStringLiteral("слив")), (Codes{1}));
    EXPECT_EQ(found(QStringLiteral("ко 3")), Codes{});

    state.GoodsTable[4].Category = GoodsItem::DeletedMark;
    EXPECT_EQ(found(QStringLiteral("молоко")), (Codes{3, 8}));

    // A restore: the table loaded anew, shorter than before.
    state.clearGoods();
    add(QStringLiteral("Молоко"));
    add(QStringLiteral("Сыр"));
    EXPECT_EQ(found(QStringLiteral("молоко")), (Codes{1}));
    EXPECT_EQ(found(QStringLiteral("сыр")), (Codes{2}));
}

TEST_F(GoodsSearchTest, ManyRenamesKeepTheIndexRight)
{
    // Each rename is longer than the last, so each moves the name to the end until the index is made
    // anew.
    QString name = QStringLiteral("Мёд");
    for (int i = 0; i < 200; ++i) {
        name += u'!';
        state.GoodsTable[2].Name = name;
        ASSERT_EQ(found(QStringLiteral("мед!")), (Codes{2})) << i;
    }
    EXPECT_EQ(found(QStringLiteral("молоко")), (Codes{1, 4}));
    EXPECT_EQ(found(QStringLiteral("липов")), Codes{});
}

TEST_F(GoodsSearchTest, StopsAtTheLimitAndSaysThereIsMore)
{
    for (int i = 0; i < 10; ++i)
        add(QStringLiteral("Творог %1").arg(i));
    const till::Matches three = matches(QStringLiteral("творог"), 3);
    EXPECT_EQ(three.codes, (Codes{8, 9, 10}));
    EXPECT_TRUE(three.more);
    const till::Matches all = matches(QStringLiteral("творог"), 10);
    EXPECT_EQ(all.codes.size(), 10u);
    EXPECT_FALSE(all.more);
    // The code takes the first place and the list stays within the limit.
    const till::Matches coded = matches(QStringLiteral("1"), 2);
    EXPECT_EQ(coded.codes, (Codes{1, 5 + 2}));
    EXPECT_EQ(coded.exact, 1);
}

TEST_F(GoodsSearchTest, EnterResolvesToOneGoodsSeveralOrABarcodeToAttach)
{
    using R = till::Resolved;
    const std::vector<std::tuple<const char*, R::Kind, qint32>> cases = {
        {"кефир", R::Goods, 3},
        {"4601234567890", R::Goods, 3},
        {"2", R::Goods, 2}, // a code, although names may contain the digit
        {"молоко", R::Several, 0},
        {"4006381333931", R::UnknownBarcode, 0},
        {"4006381333932", R::MisreadBarcode, 0},
        {"73513537", R::UnknownBarcode, 0},
        {"73513536", R::MisreadBarcode, 0},
        {"12345678901234", R::UnknownBarcode, 0}, // a longer code of digits: not an EAN
        {"2000000000015", R::UnknownBarcode, 0},  // the deleted goods' barcode
        {"шоколад", R::NotFound, 0},
        {"999", R::NotFound, 0},
    };
    search.update(state.GoodsTable, state.GoodsCount);
    for (const auto& [text, kind, code] : cases) {
        const R r = till::resolve(state, search, lookup, QString::fromUtf8(text), 50);
        EXPECT_EQ(r.kind, kind) << text;
        EXPECT_EQ(r.code, code) << text;
    }
    // A Code 128 label's text is a barcode when the scanner sent it, not when it was typed.
    EXPECT_EQ(till::resolve(state, search, lookup, QStringLiteral("AB-12"), 50, true).kind,
              R::UnknownBarcode);
    EXPECT_EQ(till::resolve(state, search, lookup, QStringLiteral("AB-12"), 50, false).kind, R::NotFound);
    EXPECT_EQ(till::resolve(state, search, lookup, QStringLiteral("4006381333932"), 50, true).kind,
              R::MisreadBarcode);
}

} // namespace
