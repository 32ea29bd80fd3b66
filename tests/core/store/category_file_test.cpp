/*
 * Writes category trees to a file, reads them back and checks what survives when the file is cut,
 * foreign, random or nested too deeply. A tree travels as a flat list of nodes, each with a depth
 * and a text. The reader gives nothing at all when it cannot recognise the file; otherwise it
 * gives the nodes it could read, with flags telling whether that was everything.
 */
#include "store/category_file.h"
#include "support/data_folder_test.h"

#include <QRandomGenerator>

namespace {

using Forest = categoryfile::Forest;
using CategoryFileTest = DataFolderTest;

// A node's parent is the nearest earlier node one level up, so the order carries the structure:
// "Рис" at depth 2 lies in "Крупы", which lies in "Бакалея".
const Forest Nested = {
    {0, QStringLiteral("Молочные")}, {0, QStringLiteral("Бакалея")}, {1, QStringLiteral("Крупы")},
    {2, QStringLiteral("Рис")},      {1, QStringLiteral("Мука")},    {0, QStringLiteral("Напитки")},
};

} // namespace

TEST_F(CategoryFileTest, WriteThenReadGivesBackTheSameForest)
{
    // The empty forest must come back as a complete result without nodes, which is not the same as
    // a missing file. Equal names side by side and empty texts are allowed.
    const Forest cases[] = {
        Nested,
        {},
        {{0, QStringLiteral("A")}, {0, QStringLiteral("A")}},
        {{0, QString()}, {1, QStringLiteral(" ")}},
    };
    for (const Forest& forest : cases) {
        ASSERT_TRUE(categoryfile::write(path("List.db"), forest));
        const auto back = categoryfile::read(path("List.db"));
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->complete);
        EXPECT_EQ(back->nodes, forest);
    }
}

TEST_F(CategoryFileTest, TextsKeepTheirFirst255Characters)
{
    // The longer text is cut without an error: write still reports success.
    ASSERT_TRUE(categoryfile::write(path("List.db"), {{0, QString(300, u'я')}}));
    EXPECT_EQ(categoryfile::read(path("List.db"))->nodes.at(0).text, QString(255, u'я'));
}

TEST_F(CategoryFileTest, AFileThatBreaksOffGivesTheNodesBeforeTheBreak)
{
    ASSERT_TRUE(categoryfile::write(path("List.db"), Nested));
    // The bytes searched for are "Рис" in Windows-1251, the encoding of the file. The cut keeps
    // only the first of them.
    const QByteArray whole = readFile("List.db");
    // Cut inside the text of the fourth node ("Рис").
    writeFile("List.db", whole.left(whole.indexOf("\xD0\xE8\xF1") + 1));
    const auto back = categoryfile::read(path("List.db"));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->complete);
    EXPECT_EQ(back->nodes, Forest(Nested.begin(), Nested.begin() + 3));
}

TEST_F(CategoryFileTest, MissingOrForeignFilesReadAsNothing)
{
    EXPECT_FALSE(categoryfile::read(path("List.db")));
    writeFile("List.db", {});
    EXPECT_FALSE(categoryfile::read(path("List.db")));
    writeFile("List.db", "TPF0 something else");
    EXPECT_FALSE(categoryfile::read(path("List.db")));
}

TEST_F(CategoryFileTest, RandomBytesAfterTheHeaderNeverGiveABrokenNesting)
{
    ASSERT_TRUE(categoryfile::write(path("List.db"), {}));
    const QByteArray header = readFile("List.db");
    // A fixed seed makes a failing round repeatable.
    QRandomGenerator random(7);
    for (int round = 0; round < 50; ++round) {
        QByteArray bytes = header;
        // Odd rounds use only the bytes 0 to 2 and even rounds the full range, so small values
        // come up often as well.
        for (int i = 0; i < 300; ++i)
            bytes.append(char(random.bounded(round % 2 ? 3 : 256)));
        writeFile("List.db", bytes);
        const auto back = categoryfile::read(path("List.db"));
        ASSERT_TRUE(back);
        // Starting at -1 makes the rule cover the first node too: its depth can only be 0.
        int previous = -1;
        for (const auto& node : back->nodes) {
            EXPECT_LE(node.depth, previous + 1);
            previous = node.depth;
        }
    }
}

TEST_F(CategoryFileTest, AFailedWriteLeavesTheFormerFileWhole)
{
    ASSERT_TRUE(categoryfile::write(path("List.db"), Nested));
    const QByteArray before = readFile("List.db");
    // A folder where the temporary file would go makes the replacement fail.
    ASSERT_FALSE(categoryfile::write(dir.filePath("missing/List.db"), Nested));
    EXPECT_EQ(readFile("List.db"), before);
}

TEST_F(CategoryFileTest, NestingBeyondTheLimitStopsTheReading)
{
    // Each node a child of the one before it.
    const auto chain = [](int levels) {
        Forest forest;
        for (int depth = 0; depth < levels; ++depth)
            forest.push_back({depth, QStringLiteral("к")});
        return forest;
    };
    // 1000 levels are read whole. With 1001 the first 1000 nodes come back, and tooDeep tells this
    // stop apart from a damaged file.
    const struct
    {
        int levels;
        bool whole;
    } cases[] = {{1000, true}, {1001, false}, {60000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        ASSERT_TRUE(categoryfile::write(path("List.db"), chain(c.levels)));
        const auto back = categoryfile::read(path("List.db"));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->complete, c.whole);
        EXPECT_EQ(back->tooDeep, !c.whole);
        EXPECT_EQ(back->nodes, chain(std::min(c.levels, 1000)));
    }
}

TEST_F(CategoryFileTest, AFifoInPlaceOfTheFileReadsAsNothingWithoutWaiting)
{
    // Opening a FIFO for reading normally blocks until a writer appears, so a mistake here would
    // show as a hanging test.
    makeFifo("List.db");
    EXPECT_FALSE(categoryfile::read(path("List.db")));
}
