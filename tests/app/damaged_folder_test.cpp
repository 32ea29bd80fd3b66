// Start-up over damaged data folders: no hang, no crash, a message where a file is damaged, and no
// file of the folder changed.

#include "store/category_file.h"
#include "store/goods_file.h"
#include "support/app_test.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString BaseFailed = QStringLiteral("Ошибка при загрузке базы");
const QString ListDamaged =
    QStringLiteral("Ошибка при загрузке списка категорий: файл List.db повреждён или не прочитан полностью");
const QString ListTooDeep = QStringLiteral(
    "Ошибка при загрузке списка категорий: в файле List.db вложенность категорий больше 1000 уровней");

struct DamagedFolder
{
    const char* name;
    std::function<void(const QDir& folder)> damage;
    QStringList messages;
    int goodsCount = 3;
};

void PrintTo(const DamagedFolder& folder, std::ostream* os)
{
    *os << folder.name;
}

QByteArray treeBytes(const categoryfile::Forest& forest)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("List.db");
    EXPECT_TRUE(categoryfile::write(file, forest));
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray Header = treeBytes({});

void put(const QDir& folder, const char* name, const QByteArray& bytes)
{
    QFile f(folder.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void fifo(const QDir& folder, const char* name)
{
    QFile::remove(folder.filePath(name));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(name)).constData(), 0600), 0);
}

categoryfile::Forest chain(int levels)
{
    categoryfile::Forest forest;
    for (int depth = 0; depth < levels; ++depth)
        forest.push_back({depth, QStringLiteral("к")});
    return forest;
}

class DamagedFolderTest : public AppTest, public testing::WithParamInterface<DamagedFolder>
{
protected:
    void SetUp() override
    {
        // A hang ends the test program instead of stalling the whole run.
        ::alarm(120);
    }
    void TearDown() override
    {
        AppTest::TearDown();
        ::alarm(0);
    }

    // Every entry of the folder: its kind and, for a regular file, its bytes.
    std::map<QString, QByteArray> snapshot() const
    {
        std::map<QString, QByteArray> entries;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            const QFileInfo info(entry);
            entries[entry] = info.isFile() ? "file:" + readFile(QDir(dir.path()).relativeFilePath(entry))
                                           : QByteArray("other");
        }
        return entries;
    }
};

} // namespace

TEST_P(DamagedFolderTest, StartsWithAMessageAndChangesNoFile)
{
    writeTree({{0, QStringLiteral("Молоко")}, {1, QStringLiteral("Кефир")}});
    writeGoods({goods(QStringLiteral("Молоко"), "a"), goods(QStringLiteral("Кефир"), "b")});
    writeFile("settings.ini", "[Main]\r\ncurrency=$\r\n");
    writeFile("Sale.db", QByteArray(97 * 2, 'x'));
    GetParam().damage(QDir(dir.path()));
    const auto before = snapshot();

    start();
    EXPECT_EQ(ui.messages(), GetParam().messages);
    EXPECT_EQ(state->GoodsCount, GetParam().goodsCount);
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFolderTest,
    testing::Values(
        DamagedFolder{"ListBadHeader",
                      [](const QDir& t) { put(t, "List.db", "TPF0 not a tree at all"); },
                      {ListDamaged}},
        DamagedFolder{"ListEmpty", [](const QDir& t) { put(t, "List.db", {}); }, {ListDamaged}},
        DamagedFolder{"ListWrongVersion",
                      [](const QDir& t) {
                          put(t, "List.db", treeBytes({{0, "a"}}).replace(8, 1, "\x02"));
                      },
                      {ListDamaged}},
        DamagedFolder{
            "ListBadNode", [](const QDir& t) { put(t, "List.db", Header + "\x03\x00\x01x"); }, {ListDamaged}},
        DamagedFolder{"ListBreaksOff",
                      [](const QDir& t) {
                          put(t, "List.db", treeBytes({{0, "abc"}, {1, "def"}}).chopped(2));
                      },
                      {ListDamaged}},
        DamagedFolder{"ListDeep60000",
                      [](const QDir& t) { put(t, "List.db", treeBytes(chain(60000))); },
                      {ListTooDeep}},
        DamagedFolder{"ListFifo", [](const QDir& t) { fifo(t, "List.db"); }, {ListDamaged}},
        DamagedFolder{"BaseFifo", [](const QDir& t) { fifo(t, "Base.db"); }, {BaseFailed}, 1},
        DamagedFolder{
            "BaseNoWholeRecord", [](const QDir& t) { put(t, "Base.db", QByteArray(151, 'x')); }, {}, 1},
        DamagedFolder{
            "BaseRandomBytes", [](const QDir& t) { put(t, "Base.db", QByteArray(152 * 2 + 9, '\xFF')); }, {}},
        DamagedFolder{"BaseFolder",
                      [](const QDir& t) {
                          QFile::remove(t.filePath("Base.db"));
                          t.mkdir("Base.db");
                      },
                      {BaseFailed},
                      1},
        DamagedFolder{"SettingsFifo", [](const QDir& t) { fifo(t, "settings.ini"); }, {}},
        DamagedFolder{
            "SettingsHuge",
            [](const QDir& t) { put(t, "settings.ini", QByteArray(4 << 20, '\n') + "[Main]\ncurrency=x"); },
            {}},
        DamagedFolder{
            "SettingsRandomBytes",
            [](const QDir& t) { put(t, "settings.ini", QByteArray(10000, '\x9C') + '\0' + "\r\n"); },
            {}},
        DamagedFolder{"SaleFifo", [](const QDir& t) { fifo(t, "Sale.db"); }, {}},
        DamagedFolder{"EveryFileAFifo",
                      [](const QDir& t) {
                          for (const char* name : {"Base.db", "List.db", "Sale.db", "settings.ini"})
                              fifo(t, name);
                      },
                      {ListDamaged, BaseFailed},
                      1}),
    [](const testing::TestParamInfo<DamagedFolder>& info) { return std::string(info.param.name); });
