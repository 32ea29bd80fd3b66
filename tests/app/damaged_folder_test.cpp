// Start-up over damaged data folders, and restores from damaged backups: no hang, no crash, a message
// where a file is damaged, and no file changed that should not.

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

// Puts broken contents, FIFOs and folders where the program expects its files, then starts it or
// restores a backup and compares the messages and the bytes on disk with what each case expects.
// Both parameterised tests first build a sound folder, let the case's function damage it, take a
// snapshot, run the program and compare again. The snapshot has to come after the damage, or the
// damage itself would count as a change. The helpers at the top make the damaged files for both
// tests, and an alarm bounds the time a test may take.
const QString BaseFailed = QStringLiteral("Ошибка при загрузке базы");
const QString ListDamaged =
    QStringLiteral("Ошибка при загрузке списка категорий: файл List.db повреждён или не прочитан полностью");
// The test body replaces the real temporary path in the messages with <dir>, so expected texts can
// be constants.
const QString LockNotAFile =
    QStringLiteral("Программа не запущена: <dir>/Skladix.lock не является обычным файлом");
const QString IntentNotAFile =
    QStringLiteral("Не удалось завершить прерванную продажу: файл Sale.intent не является обычным файлом");
const QString IntentDamaged =
    QStringLiteral("Не удалось завершить прерванную продажу: файл Sale.intent повреждён");
const QString ListTooDeep = QStringLiteral(
    "Ошибка при загрузке списка категорий: в файле List.db вложенность категорий больше 1000 уровней");

// The default goodsCount of 3 is the two goods the test writes plus one, as the program's count
// runs one ahead of the goods. A case whose goods cannot be loaded therefore expects 1.
struct DamagedFolder
{
    const char* name;
    std::function<void(const QDir& folder)> damage;
    QStringList messages; // <dir> stands for the data folder
    int goodsCount = 3;   // 0: the program refuses to start
};

// Lets GoogleTest print the case name in failure output instead of the bytes of the struct.
void PrintTo(const DamagedFolder& folder, std::ostream* os)
{
    *os << folder.name;
}

// Gets the bytes by letting the program's own writer produce a file in a temporary folder and
// reading it back, so the cases start from a well-formed tree. Returns an empty array if the file
// cannot be opened.
QByteArray treeBytes(const categoryfile::Forest& forest)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("List.db");
    // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros need a function that returns
    // void.
    EXPECT_TRUE(categoryfile::write(file, forest));
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes of a tree file without nodes, made on first use: the file module is not ready while
// the test program's statics are being set up.
QByteArray header()
{
    static const QByteArray bytes = treeBytes({});
    return bytes;
}

// One node of a tree file: its depth in two bytes (little-endian), the text's length, the text.
QByteArray nodeRecord(char depth, const QByteArray& text)
{
    // The high byte of the depth is fixed at zero and the length takes a single byte, so this
    // suits small depths and short texts. For example, nodeRecord(3, "x") gives the bytes 03 00 01
    // 78.
    return QByteArray(1, depth) + '\0' + char(text.size()) + text;
}

// Replaces the whole file, and empty bytes leave a file of length zero. A failed ASSERT leaves
// only this function and marks the test as failed; the caller's code goes on.
void put(const QDir& folder, const char* name, const QByteArray& bytes)
{
    QFile f(folder.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Puts a named pipe in the file's place. No process holds its other end, so a plain blocking open
// for reading would wait forever, which is the hang these cases look for.
void fifo(const QDir& folder, const char* name)
{
    // mkfifo fails if the name is already taken, so the sound file has to go first.
    QFile::remove(folder.filePath(name));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(name)).constData(), 0600), 0);
}

// Builds one branch in which each node is the child of the one before: chain(3) has depths 0, 1
// and 2. With 60000 levels the deepest node is at 59999, which still fits the two-byte depth of
// the file format.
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
    // The program is not started here, because the test body must write and damage the folder
    // first.
    void SetUp() override
    {
        // A hang ends the test program instead of stalling the whole run.
        ::alarm(120);
    }
    void TearDown() override
    {
        // The alarm stays armed while the program shuts down, so a hang there is caught as well.
        // It is cancelled afterwards, or it would go off in a later test.
        AppTest::TearDown();
        ::alarm(0);
    }

    // Every entry of the folder: its kind and, for a regular file, its bytes.
    std::map<QString, QByteArray> snapshot() const
    {
        std::map<QString, QByteArray> entries;
        // QDir::System is needed for the FIFOs, which Qt otherwise leaves out of a listing, and
        // Hidden for names that begin with a dot.
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            const QFileInfo info(entry);
            // Only regular files are read, as reading a FIFO would block. The "file:" prefix keeps
            // a regular file that contains the word "other" apart from an entry that is no file.
            // isFile() follows links, so a link to a file is recorded with the bytes of its
            // target.
            entries[entry] = info.isFile() ? "file:" + readFile(QDir(dir.path()).relativeFilePath(entry))
                                           : QByteArray("other");
        }
        return entries;
    }
};

} // namespace

// Checks the exact list of messages, whether the program started, the goods count and that the
// folder is unchanged.
TEST_P(DamagedFolderTest, StartsWithAMessageAndChangesNoFile)
{
    writeTree({{0, QStringLiteral("Молоко")}, {1, QStringLiteral("Кефир")}});
    writeGoods({goods(QStringLiteral("Молоко"), "a"), goods(QStringLiteral("Кефир"), "b")});
    writeFile("settings.ini", "[Main]\r\ncurrency=$\r\n");
    writeFile("Sale.db", QByteArray(97 * 2, 'x'));
    // Runs last in the set-up, so the case can overwrite or remove any of the sound files written
    // above.
    GetParam().damage(QDir(dir.path()));
    auto before = snapshot();

    const bool started = start();
    QStringList messages = ui.messages();
    messages.replaceInStrings(QDir::toNativeSeparators(dir.path()), QStringLiteral("<dir>"));
    EXPECT_EQ(messages, GetParam().messages);
    EXPECT_EQ(started, GetParam().goodsCount > 0);
    // When the start is refused there is no program state to look at.
    if (started) {
        EXPECT_EQ(state->GoodsCount, GetParam().goodsCount);
    }
    auto after = snapshot();
    // A program that runs holds the folder through its lock file, made anew in place of a damaged one.
    if (started) {
        // The lock entry is dropped from both maps only after a successful start. After a refusal
        // it stays in the comparison, so a FIFO or folder found in the lock's place must still be
        // there.
        before.erase(path(FolderLock::FileName));
        after.erase(path(FolderLock::FileName));
    }
    EXPECT_EQ(after, before);
}

// In the goods cases, 151 bytes load as no goods (count 1), while 152 * 2 + 9 = 313 bytes load as
// two (count 3), with the 9 bytes left over adding none. In ListBadNode the first node claims
// depth 3 although no node stands above it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFolderTest,
    testing::Values(
        DamagedFolder{"ListBadHeader",
                      [](const QDir& folder) { put(folder, "List.db", "TPF0 not a tree at all"); },
                      {ListDamaged}},
        DamagedFolder{"ListEmpty", [](const QDir& folder) { put(folder, "List.db", {}); }, {ListDamaged}},
        DamagedFolder{"ListWrongVersion",
                      [](const QDir& folder) {
                          // Overwrites the single byte at index 8 and keeps the length, so the
                          // rest of the file remains a sound one-node tree.
                          put(folder, "List.db", treeBytes({{0, "a"}}).replace(8, 1, "\x02"));
                      },
                      {ListDamaged}},
        DamagedFolder{"ListBadNode",
                      [](const QDir& folder) { put(folder, "List.db", header() + nodeRecord(3, "x")); },
                      {ListDamaged}},
        DamagedFolder{"ListBreaksOff",
                      [](const QDir& folder) {
                          // Cuts the last two bytes off a sound two-node file, so the beginning is
                          // readable and only the end is missing.
                          put(folder, "List.db", treeBytes({{0, "abc"}, {1, "def"}}).chopped(2));
                      },
                      {ListDamaged}},
        DamagedFolder{"ListDeep60000",
                      [](const QDir& folder) { put(folder, "List.db", treeBytes(chain(60000))); },
                      {ListTooDeep}},
        DamagedFolder{"ListFifo", [](const QDir& folder) { fifo(folder, "List.db"); }, {ListDamaged}},
        DamagedFolder{"BaseFifo", [](const QDir& folder) { fifo(folder, "Base.db"); }, {BaseFailed}, 1},
        DamagedFolder{"BaseNoWholeRecord",
                      [](const QDir& folder) { put(folder, "Base.db", QByteArray(151, 'x')); },
                      {},
                      1},
        DamagedFolder{"BaseRandomBytes",
                      [](const QDir& folder) { put(folder, "Base.db", QByteArray(152 * 2 + 9, '\xFF')); },
                      {}},
        DamagedFolder{"BaseFolder",
                      [](const QDir& folder) {
                          // The file has to be removed first, because mkdir fails while the name
                          // is in use.
                          QFile::remove(folder.filePath("Base.db"));
                          folder.mkdir("Base.db");
                      },
                      {BaseFailed},
                      1},
        DamagedFolder{"SettingsFifo", [](const QDir& folder) { fifo(folder, "settings.ini"); }, {}},
        DamagedFolder{"SettingsHuge",
                      [](const QDir& folder) {
                          // 4 << 20 is 4194304 line breaks ahead of the section. The start is
                          // expected to show no message and to leave the file as it is.
                          put(folder, "settings.ini", QByteArray(4 << 20, '\n') + "[Main]\ncurrency=x");
                      },
                      {}},
        DamagedFolder{"SettingsRandomBytes",
                      [](const QDir& folder) {
                          // The zero byte is added as a char, because inside a string literal it
                          // would end the text and the line break after it would be lost.
                          put(folder, "settings.ini", QByteArray(10000, '\x9C') + '\0' + "\r\n");
                      },
                      {}},
        DamagedFolder{"SaleFifo", [](const QDir& folder) { fifo(folder, "Sale.db"); }, {}},
        DamagedFolder{"EveryFileAFifo",
                      [](const QDir& folder) {
                          // Sale.db and settings.ini are FIFOs too but add no message. The
                          // category list's message is expected before that of the goods base.
                          for (const char* name : {"Base.db", "List.db", "Sale.db", "settings.ini"})
                              fifo(folder, name);
                      },
                      {ListDamaged, BaseFailed},
                      1},
        DamagedFolder{
            "LockFifo", [](const QDir& folder) { fifo(folder, "Skladix.lock"); }, {LockNotAFile}, 0},
        DamagedFolder{
            "LockFolder", [](const QDir& folder) { folder.mkdir("Skladix.lock"); }, {LockNotAFile}, 0},
        DamagedFolder{
            "LockTakeOverFifo",
            [](const QDir& folder) { fifo(folder, "Skladix.lock.rmlock"); },
            {QStringLiteral("Программа не запущена: <dir>/Skladix.lock.rmlock не является обычным файлом")},
            0},
        DamagedFolder{
            "IntentFifo", [](const QDir& folder) { fifo(folder, "Sale.intent"); }, {IntentNotAFile}},
        DamagedFolder{
            "IntentFolder", [](const QDir& folder) { folder.mkdir("Sale.intent"); }, {IntentNotAFile}},
        DamagedFolder{"IntentLong",
                      [](const QDir& folder) {
                          // The first and last lines keep the layout of an intent file, while one
                          // line between them is 1 << 20 = 1048576 digits long.
                          put(folder, "Sale.intent",
                              "SKLXSALE 1\n1\n" + QByteArray(1 << 20, '9') + "\nend\n");
                      },
                      {IntentDamaged}},
        DamagedFolder{"IntentRandomBytes",
                      [](const QDir& folder) { put(folder, "Sale.intent", QByteArray(300, '\x01')); },
                      {IntentDamaged}},
        DamagedFolder{"TemporariesNoRegularFiles",
                      [](const QDir& folder) {
                          // These entries carry the names of temporary files but are FIFOs, a
                          // folder and a link. Start-up must leave them in place and say nothing,
                          // which the snapshot comparison checks.
                          fifo(folder, "Base.db.skladix-new");
                          fifo(folder, "Sale.db.skladix-old");
                          folder.mkdir("List.db.skladix-new");
                          QFile::link(folder.filePath("settings.ini"),
                                      folder.filePath("settings.ini.skladix-old"));
                      },
                      {}},
        DamagedFolder{"SettingsFolder",
                      [](const QDir& folder) {
                          // As with Base.db above, the file must make way before a folder can take
                          // its name.
                          QFile::remove(folder.filePath("settings.ini"));
                          folder.mkdir("settings.ini");
                      },
                      {}},
        DamagedFolder{
            "BackupRootAFile", [](const QDir& folder) { put(folder, "Back_UP", "x.skladix-new"); }, {}},
        DamagedFolder{
            "BackupFolderFifos",
            [](const QDir& folder) {
                // Puts FIFOs one level down, inside an existing backup folder. The recursive
                // snapshot covers them, so they must survive the start as well.
                folder.mkpath("Back_UP/21.12.2024_09.05.07");
                const QDir backup(folder.filePath("Back_UP/21.12.2024_09.05.07"));
                for (const char* name : {"restore.sys", "Base.db.skladix-new", "List.db.skladix-old"})
                    fifo(backup, name);
            },
            {}},
        DamagedFolder{"LockEmpty", [](const QDir& folder) { put(folder, "Skladix.lock", {}); }, {}},
        DamagedFolder{"MoveFifo", [](const QDir& folder) { fifo(folder, "Move.db"); }, {}},
        DamagedFolder{"MoveFolder", [](const QDir& folder) { folder.mkdir("Move.db"); }, {}},
        DamagedFolder{"MoveRandomBytes",
                      [](const QDir& folder) { put(folder, "Move.db", QByteArray(128 * 3 + 5, '\xFF')); },
                      {}},
        DamagedFolder{"StockIntentFifo",
                      [](const QDir& folder) { fifo(folder, "Stock.intent"); },
                      {QStringLiteral("Не удалось завершить прерванное изменение остатков: файл Stock.intent "
                                      "не является обычным файлом")}},
        DamagedFolder{"StockIntentRandomBytes",
                      [](const QDir& folder) { put(folder, "Stock.intent", QByteArray(300, '\x01')); },
                      {QStringLiteral("Не удалось завершить прерванное изменение остатков: файл Stock.intent "
                                      "повреждён")}},
        DamagedFolder{"ImportIntentFifo",
                      [](const QDir& folder) { fifo(folder, "Import.intent"); },
                      {QStringLiteral("Не удалось завершить прерванный импорт товаров: файл Import.intent "
                                      "не является обычным файлом")}},
        DamagedFolder{"ImportIntentRandomBytes",
                      [](const QDir& folder) { put(folder, "Import.intent", QByteArray(300, '\x01')); },
                      {QStringLiteral("Не удалось завершить прерванный импорт товаров: файл Import.intent "
                                      "повреждён")}},
        DamagedFolder{"LockRandomBytes",
                      [](const QDir& folder) { put(folder, "Skladix.lock", QByteArray(100000, '\xFF')); },
                      {}}),
    [](const testing::TestParamInfo<DamagedFolder>& tested) { return std::string(tested.param.name); });

namespace {

// Begins with a line break because it follows the success text within the same message. The folder
// name is a date and time, the same as the one the restore is expected to give its copy of the
// current base.
const QString Kept =
    QStringLiteral("\nТекущая база перед восстановлением сохранена в каталоге: <dir>/Back_UP/"
                   "21.12.2024_09.05.07");
const QString Restored = QStringLiteral("База данных успешно восстановлена состоянием на ");
const QString BaseNotRestored = QStringLiteral("Ошибка при восстановлении с резервной копии базы товаров");
const QString SaleNotRestored = QStringLiteral("Ошибка при восстановлении с резервной копии базы продаж");

// Builds the expected refusal from the backup file's name and the reason. The reason holds
// Cyrillic text and is decoded as UTF-8, while the file name is plain ASCII.
QString refused(const char* file, const char* why)
{
    return QStringLiteral("Восстановление отменено: файл <dir>/Back_UP/old/") + QLatin1String(file) +
           QStringLiteral(" резервной копии ") + QString::fromUtf8(why);
}

// With dataChanged left false, the test requires Base.db, List.db and Sale.db in the data folder
// to keep their bytes. Setting it to true skips that check, as a restore that succeeds replaces
// them.
struct DamagedBackup
{
    const char* name;
    std::function<void(const QDir& backup)> damage;
    QStringList messages; // <dir> stands for the data folder
    bool dataChanged = false;
};

void PrintTo(const DamagedBackup& backup, std::ostream* os)
{
    *os << backup.name;
}

class DamagedBackupRestoreTest : public AppTest, public testing::WithParamInterface<DamagedBackup>
{
protected:
    // Bounds each restore to 120 seconds; a hang then ends the test program.
    void SetUp() override { ::alarm(120); }
    void TearDown() override
    {
        AppTest::TearDown();
        ::alarm(0);
    }

    // Lists one level only, keyed by bare file name, so Back_UP counts as "other" and the copy a
    // restore adds inside it does not matter. As in snapshot(), entries that are not regular files
    // are never read.
    std::map<QString, QByteArray> files(const QString& folder) const
    {
        std::map<QString, QByteArray> entries;
        for (const QFileInfo& info :
             QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
            entries[info.fileName()] =
                info.isFile() ? "file:" + readFile(QDir(dir.path()).relativeFilePath(info.filePath()))
                              : QByteArray("other");
        return entries;
    }
};

} // namespace

// Restores from a damaged backup through the main window and checks the messages, the backup and,
// where the case asks for it, the current data.
TEST_P(DamagedBackupRestoreTest, RefusesOrRestoresWithoutHangingAndKeepsTheBackup)
{
    writeTree({{0, QStringLiteral("Молоко")}});
    writeGoods({goods(QStringLiteral("Молоко"), "a"), goods(QStringLiteral("Молоко"), "b")});
    writeFile("Sale.db", QByteArray(97 * 2, 'x'));
    const QDir backup(path("Back_UP/old"));
    ASSERT_TRUE(QDir().mkpath(backup.path()));
    // The backup differs from the data folder in category, goods and sales bytes, so a file copied
    // when it should not be shows up in the comparison below.
    put(backup, "Base.db", goodsfile::encodeRecord(goods(QStringLiteral("Хлеб"), "c"), 2));
    put(backup, "List.db", treeBytes({{0, QStringLiteral("Хлеб")}}));
    put(backup, "Sale.db", QByteArray(97, 'y'));
    // The second line is the date and time that the success message quotes, as the EveryFileAFifo
    // case shows.
    put(backup, "restore.sys", "/old\r\n21.12.2024 08:00:00\r\n");
    // Damages the backup once its four files are complete, and before either snapshot is taken.
    GetParam().damage(backup);
    const auto backupBefore = files(backup.path());
    const auto dataBefore = files(dir.path());

    start();
    ui.clearShown();
    // The file choice and the answer are given to the fake beforehand, because trigger() runs the
    // whole restore, questions included, before it returns.
    ui.chooseFile(backup.filePath("restore.sys"));
    ui.answer(true);
    child<QAction>(main(), "N13").trigger();

    QStringList messages = ui.messages();
    messages.replaceInStrings(QDir::toNativeSeparators(dir.path()), QStringLiteral("<dir>"));
    EXPECT_EQ(messages, GetParam().messages);
    // Holds for every case: even a restore that succeeds must not alter the backup it reads.
    EXPECT_EQ(files(backup.path()), backupBefore);
    if (!GetParam().dataChanged) {
        auto dataAfter = files(dir.path());
        // at() throws if the entry is gone, so a data file that disappeared fails the test too.
        EXPECT_EQ(dataAfter.at("Base.db"), dataBefore.at("Base.db"));
        EXPECT_EQ(dataAfter.at("List.db"), dataBefore.at("List.db"));
        EXPECT_EQ(dataAfter.at("Sale.db"), dataBefore.at("Sale.db"));
    }
}

// A tree that is too deep gets the general "damaged" text here, not the message about 1000 levels
// that start-up shows. MarkerFifo expects no message at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBackupRestoreTest,
    testing::Values(DamagedBackup{"MarkerFifo", [](const QDir& b) { fifo(b, "restore.sys"); }, {}},
                    DamagedBackup{"MarkerLongLine",
                                  [](const QDir& b) {
                                      // The second line has 5 << 20 = 5242880 digits, yet the
                                      // expected message quotes just the first 256 of them. The
                                      // restore itself goes through, so this case sets
                                      // dataChanged.
                                      put(b, "restore.sys", "/old\r\n" + QByteArray(5 << 20, '1') + "\r\n");
                                  },
                                  {Restored + QString(256, u'1') + Kept},
                                  true},
                    DamagedBackup{"BaseNoWholeRecord",
                                  [](const QDir& b) { put(b, "Base.db", QByteArray(151, 'z')); },
                                  {refused("Base.db", "не содержит ни одной целой записи")}},
                    DamagedBackup{"SaleEmpty",
                                  [](const QDir& b) { put(b, "Sale.db", {}); },
                                  {refused("Sale.db", "не содержит ни одной целой записи")}},
                    DamagedBackup{"TreeDeep",
                                  [](const QDir& b) { put(b, "List.db", treeBytes(chain(60000))); },
                                  {refused("List.db", "повреждён или не прочитан полностью")}},
                    DamagedBackup{"TreeBadNode",
                                  [](const QDir& b) { put(b, "List.db", header() + nodeRecord(2, "x")); },
                                  {refused("List.db", "повреждён или не прочитан полностью")}},
                    DamagedBackup{
                        "EveryFileAFifo",
                        [](const QDir& b) {
                            // The messages name the goods and the sales and then close with the
                            // restored text, while all three data files must keep their bytes.
                            for (const char* name : {"Base.db", "List.db", "Sale.db"})
                                fifo(b, name);
                        },
                        {BaseNotRestored, SaleNotRestored, Restored + "21.12.2024 08:00:00" + Kept}}),
    [](const testing::TestParamInfo<DamagedBackup>& tested) { return std::string(tested.param.name); });
