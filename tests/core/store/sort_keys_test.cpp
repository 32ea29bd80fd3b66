#include "store/goods_order.h"
#include "store/grid_sort.h"
#include "store/order_sort.h"
#include "store/sort_keys.h"

#include <QCollator>
#include <QStringList>
#include <atomic>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

int sign(int c)
{
    return (c > 0) - (c < 0);
}

// Texts over what the goods' names hold: Cyrillic and Latin, ё and е, case, accents precomposed and
// combining, digits, punctuation, spaces, "@", line breaks, characters outside the first plane and
// lone surrogates, nothing at all, and long texts.
QStringList variedTexts()
{
    QStringList texts = {
        QString(),
        QStringLiteral(" "),
        QStringLiteral("@"),
        QStringLiteral("\r\n"),
        QStringLiteral("Молоко"),
        QStringLiteral("молоко"),
        QStringLiteral("МОЛОКО"),
        QStringLiteral("Молоко 1 л"),
        QStringLiteral("Молоко  1 л"),
        QStringLiteral("Молоко@1"),
        QStringLiteral("Молоко@1\r\n"),
        QStringLiteral("Молоко@10\r\n"),
        QStringLiteral("Молоко@2\r\n"),
        QStringLiteral("Ёлка"),
        QStringLiteral("ёлка"),
        QStringLiteral("Елка"),
        QStringLiteral("елка"),
        QStringLiteral("Е\u0308лка"),
        QStringLiteral("Йогурт"),
        QStringLiteral("И\u0306огурт"),
        QStringLiteral("Coffee"),
        QStringLiteral("coffee"),
        QStringLiteral("Café"),
        QStringLiteral("Cafe\u0301"),
        QStringLiteral("cafe"),
        QStringLiteral("Président"),
        QStringLiteral("\u0301Сыр"),
        QStringLiteral("Сыр\u0301"),
        QStringLiteral("Сыр"),
        QStringLiteral("Сыр-1"),
        QStringLiteral("Сыр,1"),
        QStringLiteral("Сыр.1"),
        QStringLiteral("Сыр 1"),
        QStringLiteral("Сыр1"),
        QStringLiteral("Сыр01"),
        QStringLiteral("Сыр№1"),
        QStringLiteral("«Сыр»"),
        QStringLiteral("2,5%"),
        QStringLiteral("10"),
        QStringLiteral("9"),
        QStringLiteral("x\U0001F600y"),
        QStringLiteral("x\U0001F601y"),
        QStringLiteral("日本"),
        QStringLiteral("\t"),
    };
    texts.push_back(QString(QChar(0xD800)) + QStringLiteral("a"));
    texts.push_back(QStringLiteral("a") + QChar(0xDC00));
    texts.push_back(QString(5000, u'я'));
    texts.push_back(QString(5000, u'я') + u'a');
    texts.push_back(QString(40000, u'ё'));
    return texts;
}

std::vector<uint8_t> keyOf(const KeyCollator& collator, const QString& text)
{
    std::vector<uint8_t> key(collator.write(text, nullptr, 0));
    collator.write(text, key.data(), uint32_t(key.size()));
    return key;
}

SortKey view(const std::vector<uint8_t>& key)
{
    return {key.data(), uint32_t(key.size())};
}

} // namespace

// The keys made with ICU directly order every pair of texts as QCollator's keys and its comparison do.
TEST(SortKeysTest, KeysOrderAsTheGridCollatorDoes)
{
    const QCollator collator = gridCollator();
    const KeyCollator own(collator);
    const QStringList texts = variedTexts();
    for (const QString& a : texts) {
        for (const QString& b : texts) {
            SCOPED_TRACE(testing::Message() << a.left(20).toStdString() << " / " << b.left(20).toStdString());
            const int expected = sign(collator.sortKey(a).compare(collator.sortKey(b)));
            EXPECT_EQ(sign(compareKeys(view(keyOf(own, a)), view(keyOf(own, b)))), expected);
            if (!a.isEmpty() && !b.isEmpty()) {
                EXPECT_EQ(sign(collator.compare(a, b)), expected);
            }
        }
    }
}

// Keys packed in blocks are the keys of their texts, across the blocks' ends and for a key longer
// than a block, from every part.
TEST(SortKeysTest, PackedKeysAreWholeKeys)
{
    const KeyCollator collator(gridCollator());
    const QStringList texts = variedTexts();
    constexpr size_t Rounds = 40;
    SortKeys keys(texts.size() * Rounds, 3);
    for (size_t i = 0; i < keys.size(); ++i)
        keys.make(i % 3, i, collator, texts[qsizetype(i % size_t(texts.size()))]);
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::vector<uint8_t> whole = keyOf(collator, texts[qsizetype(i % size_t(texts.size()))]);
        ASSERT_EQ(std::vector<uint8_t>(keys[i].bytes, keys[i].bytes + keys[i].size), whole) << i;
    }
}

// Where the keys of two texts ending in a line break differ in their first level, any texts that begin
// with them order as they do; texts whose first levels begin one another are left in doubt.
TEST(SortKeysTest, FirstLevelsThatDifferDecideLongerTexts)
{
    const KeyCollator collator(gridCollator());
    const QCollator whole = gridCollator();
    QStringList leads;
    for (const QString& name : variedTexts()) {
        if (name.size() < 100) {
            for (const char* code : {"1", "2", "10"})
                leads.push_back(name + u'@' + QLatin1String(code) + QStringLiteral("\r\n"));
        }
    }
    const QStringList rests = {QString(),
                               QStringLiteral("\r\n"),
                               QStringLiteral("@"),
                               QStringLiteral("\u0301\u0308a"),
                               QStringLiteral("\u0306"),
                               QStringLiteral("Молоко\r\n1\r\n"),
                               QStringLiteral("ё"),
                               QStringLiteral("Е"),
                               QStringLiteral("\U0001F600"),
                               QStringLiteral("0")};
    int decided = 0;
    for (const QString& a : leads) {
        for (const QString& b : leads) {
            const std::vector<uint8_t> ka = keyOf(collator, a);
            const std::vector<uint8_t> kb = keyOf(collator, b);
            const bool differ = firstLevelsDiffer(view(ka), view(kb));
            const bool begins = firstLevelBegins(view(ka), view(kb)) || firstLevelBegins(view(kb), view(ka));
            SCOPED_TRACE(testing::Message() << a.toStdString() << " / " << b.toStdString());
            // Exactly one holds of two first levels: one begins the other, or they differ before either ends.
            EXPECT_NE(differ, begins);
            if (!differ)
                continue;
            ++decided;
            const int expected = sign(compareKeys(view(ka), view(kb)));
            ASSERT_NE(expected, 0);
            for (const QString& ra : rests) {
                for (const QString& rb : rests) {
                    EXPECT_EQ(sign(whole.compare(a + ra, b + rb)), expected)
                        << ra.toStdString() << " / " << rb.toStdString();
                }
            }
        }
    }
    // Texts of different codes are nearly always told apart by their first levels.
    EXPECT_GT(decided, leads.size() * (leads.size() - 1) * 9 / 10);
}

TEST(SortKeysTest, FirstLevelsBeginOneAnother)
{
    const KeyCollator collator(gridCollator());
    struct Case
    {
        const char* a;
        const char* b;
        bool begins;
    };
    for (const Case& k :
         {Case{"Сыр", "Сыр 1", true}, Case{"Сыр", "сыр", true}, Case{"Сыр", "Сыр\u0301", true},
          Case{"елка", "ёлка", true}, Case{"", "Сыр", true}, Case{"Сыр 1", "Сыр", false},
          Case{"Сыр", "Сыт", false}, Case{"Сыр@1\r\n", "Сыр@1\r\nСыр@2\r\n", true},
          Case{"Сыр@1\r\n", "Сыр@2\r\n", false}}) {
        SCOPED_TRACE(testing::Message() << k.a << " / " << k.b);
        const std::vector<uint8_t> a = keyOf(collator, QString::fromUtf8(k.a));
        const std::vector<uint8_t> b = keyOf(collator, QString::fromUtf8(k.b));
        EXPECT_EQ(firstLevelBegins(view(a), view(b)), k.begins);
        EXPECT_EQ(firstLevelsDiffer(view(a), view(b)), !k.begins && !firstLevelBegins(view(b), view(a)));
    }
}

namespace {

// Goods whose lead texts (name, "@", code, line break) begin one another, or differ in case, accents or
// ё only, or are equal, so that the whole texts reorder them: every name made of up to three pieces, with
// codes of their own or borrowed.
SharedCells trickyTexts()
{
    const QStringList pieces = {QStringLiteral("а"), QStringLiteral("А"),      QStringLiteral("@"),
                                QStringLiteral("1"), QStringLiteral("\r\n"),   QStringLiteral("ё"),
                                QStringLiteral("е"), QStringLiteral("\u0301"), QString()};
    QStringList names;
    for (const QString& x : pieces)
        for (const QString& y : pieces)
            for (const QString& z : {QString(), QStringLiteral("а"), QStringLiteral("@1\r\n")})
                names.push_back(x + y + z);
    SharedCells texts;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const unsigned h = unsigned(i + 1) * 2654435761u;
        const QString code = h % 3 == 0 ? QStringLiteral("1") : QString::number(i + 1);
        texts.push_back(GoodsCells{code, names[i], QString::number((h >> 8) % 3),
                                   (h >> 10) % 2 ? QStringLiteral("а") : QStringLiteral("@"),
                                   (h >> 12) % 2 ? QStringLiteral("Я") : QStringLiteral("\r\nа"),
                                   QString::number((h >> 14) % 3)});
    }
    return texts;
}

// The codes ordered by their whole sort texts, equal texts by code.
std::vector<qint32> byWholeTexts(GoodsOrder::Sort sort, const SharedCells& texts)
{
    const QCollator collator = gridCollator();
    std::vector<qint32> codes(texts.size());
    std::iota(codes.begin(), codes.end(), qint32(1));
    QString a;
    QString b;
    std::stable_sort(codes.begin(), codes.end(), [&](qint32 x, qint32 y) {
        goodsorder::sortText(sort, a, texts[size_t(x - 1)]);
        goodsorder::sortText(sort, b, texts[size_t(y - 1)]);
        return collator.compare(a, b) < 0;
    });
    return codes;
}

} // namespace

// Goods the lead keys cannot tell apart, or would put in the wrong order, take the whole texts' order,
// on any number of threads.
TEST(SortKeysTest, LeadKeysLeaveTheTrickyGoodsToTheWholeTexts)
{
    const SharedCells texts = trickyTexts();
    std::vector<qint32> codes(texts.size());
    std::iota(codes.begin(), codes.end(), qint32(1));
    // The lead keys alone would get these goods wrong.
    const std::atomic<bool> never{false};
    SortKeys keys;
    std::vector<goodsorder::Run> doubts;
    const std::vector<qint32> lead =
        goodsorder::sortBy(goodsorder::leadText, texts, codes, 1, keys, doubts, never);
    ASSERT_FALSE(doubts.empty());
    for (GoodsOrder::Sort sort : {GoodsOrder::GoodsList, GoodsOrder::StockReport}) {
        const std::vector<qint32> expected = byWholeTexts(sort, texts);
        EXPECT_NE(lead, expected);
        for (size_t parts : {1, 3, 8}) {
            SCOPED_TRACE(testing::Message() << "sort " << sort << ", " << parts << " threads");
            EXPECT_EQ(orderedCodes(sort, texts, codes, parts), expected);
        }
    }
}
