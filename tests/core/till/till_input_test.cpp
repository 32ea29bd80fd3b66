/*
 * Checks how keys at the till become an entry: typed text is split into a quantity and a search
 * text, and key times tell a scanner from a person. The parser tests are tables of inputs with the
 * entry or the problem expected. The scan tests use no real clock: they hand each key to ScanBurst
 * with a made-up time in milliseconds and the text as it stood before that key, then ask what an
 * Enter at a given moment would mean.
 */
#include "till/scan_burst.h"
#include "till/till_input.h"

#include <gtest/gtest.h>

#include <QString>
#include <vector>

namespace {

TEST(TillInput, TakesAQuantityBeforeAStar)
{
    struct Case
    {
        const char* typed;
        qint32 qty;
        // False when the quantity of 1 is the default and not something typed before a star.
        bool given;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"3*4601234567890", 3, true, "4601234567890"},
        {" 12 * кефир ", 12, true, "кефир"},
        {"007*15", 7, true, "15"},
        {"99999*1", 99999, true, "1"},
        {"кефир", 1, false, "кефир"},
        {"  молоко 3,2% ", 1, false, "молоко 3,2%"},
        {"*5", 1, false, "*5"},   // no number before the star: part of a name
        {"a*b", 1, false, "a*b"}, //
        {"1,5*кефир", 1, false, "1,5*кефир"},
    };
    for (const Case& c : cases) {
        const tillinput::Parsed p = tillinput::parse(QString::fromUtf8(c.typed));
        // An assertion that ends the test, since the checks below dereference the entry.
        ASSERT_TRUE(p.entry) << c.typed << ": " << p.problem.toStdString();
        EXPECT_EQ(p.entry->qty, c.qty) << c.typed;
        EXPECT_EQ(p.entry->qtyGiven, c.given) << c.typed;
        EXPECT_EQ(p.entry->text, QString::fromUtf8(c.text)) << c.typed;
    }
}

TEST(TillInput, RefusesAQuantityOutOfRangeOrWithNothingAfterIt)
{
    // The twenty nines fit no 64-bit integer, so an overflow too must end in the range message and
    // not in a wrapped number.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"0*кефир", "Количество должно быть от 1 до 99999"},
        {"100000*кефир", "Количество должно быть от 1 до 99999"},
        {"99999999999999999999*1", "Количество должно быть от 1 до 99999"},
        {"3*", "После «3*» наберите штрихкод, код или название товара"},
        {"3*  ", "После «3*» наберите штрихкод, код или название товара"},
    };
    for (const auto& [typed, problem] : cases) {
        const tillinput::Parsed p = tillinput::parse(QString::fromUtf8(typed));
        EXPECT_FALSE(p.entry) << typed;
        EXPECT_EQ(p.problem, QString::fromUtf8(problem)) << typed;
    }
}

// Keys typed at the given gaps in milliseconds, the first after a long pause.
ScanBurst typedAt(const QString& keys, const std::vector<qint64>& gaps, const QString& before = {})
{
    ScanBurst burst;
    qint64 at = 1000;
    QString text = before;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // The gaps repeat over the keys: with {3, 3, 3, 3, 3, 80} the sixth and the twelfth key
        // come late, so the run at the end is two keys long.
        at += gaps[size_t(i) % gaps.size()];
        burst.typed(keys[i], at, text);
        text += keys[i];
    }
    return burst;
}

TEST(ScanBurst, TellsAScannerFromAPerson)
{
    const QString ean = QStringLiteral("4601234567893");
    struct Case
    {
        QString keys;
        std::vector<qint64> gaps;
        qint64 enterAfter;
        bool endsScan;
        // Judged from the keys alone, so it stays true when Enter comes too late for endsScan, as
        // with 200 ms.
        bool isScan;
    };
    const std::vector<Case> cases = {
        {ean, {3}, 3, true, true},                       // a scanner: 13 digits in 39 ms, then Enter
        {ean, {30}, 30, true, true},                     // a slow scanner
        {ean, {3}, 200, false, true},                    // no Enter: the pause ends it
        {ean, {150}, 150, false, false},                 // a person typing the code
        {ean, {3, 3, 3, 3, 3, 80}, 3, false, false},     // fast, but never six in a row
        {QStringLiteral("12345"), {2}, 2, false, false}, // too short for a code
        {ean, {31}, 3, false, false},                    // just too slow
    };
    for (const Case& c : cases) {
        const ScanBurst burst = typedAt(c.keys, c.gaps);
        EXPECT_EQ(burst.endsScan(burst.lastAt() + c.enterAfter), c.endsScan) << c.gaps.front();
        EXPECT_EQ(burst.isScan(), c.isScan) << c.gaps.front();
    }
}

TEST(ScanBurst, KeepsApartWhatWasTypedBeforeTheScan)
{
    ScanBurst burst;
    QString text;
    qint64 at = 0;
    for (const QChar c : QStringLiteral("3*")) {
        at += 400;
        burst.typed(c, at, text);
        text += c;
    }
    // The scanner starts a while after the person's last key.
    at += 1500;
    // The first digit comes 1504 ms after the star and the rest 4 ms apart, so the burst has to
    // begin at that digit and leave the typed quantity in textBefore.
    for (const QChar c : QStringLiteral("4601234567893")) {
        at += 4;
        burst.typed(c, at, text);
        text += c;
    }
    EXPECT_TRUE(burst.endsScan(at + 4));
    EXPECT_EQ(burst.burst(), QStringLiteral("4601234567893"));
    EXPECT_EQ(burst.textBefore(), QStringLiteral("3*"));
}

} // namespace
