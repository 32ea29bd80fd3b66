// Every write path of the program under an injected failure of each call of the file module in turn.

#include "backup/backup_copy.h"
#include "backup/restore_intent.h"
#include "catalog/goods_edit_dialog.h"
#include "catalog/goods_entry_dialog.h"
#include "catalog/goods_fields.h"
#include "reports/sales_report_window.h"
#include "sales/receipt_window.h"
#include "sales/sale_intent.h"
#include "store/cp1251.h"
#include "store/goods_file.h"
#include "support/app_test.h"
#include "support/injected_fault.h"

#include <QAction>
#include <QDirIterator>
#include <QLineEdit>
#include <QTreeWidget>

#include <map>

namespace {

using Files = std::map<QString, QByteArray>;

const QString Milk = QStringLiteral("Молоко");
const QString Bread = QStringLiteral("Хлеб");
const QString OldBackup = QStringLiteral("Back_UP/20.12.2024_10.00.00");

SaleRecord sale(const QString& name)
{
    return {QStringLiteral("21.12.2024"),
            Milk,
            name,
            QStringLiteral("1"),
            QStringLiteral("12,5"),
            QStringLiteral("12,5"),
            QStringLiteral("1"),
            QStringLiteral("9")};
}

class WriteFaultTest;

struct WritePath
{
    const char* name;
    std::function<void(WriteFaultTest&)> prepare; // before the faults, as the user gets there
    std::function<void(WriteFaultTest&)> act;
    bool oneFile; // the change is to one file only; otherwise each file changes whole or not at all
    bool mayStopUnseen = false; // a failure before anything is written ends the command without a word
};

void PrintTo(const WritePath& p, std::ostream* os)
{
    *os << p.name;
}

class WriteFaultTest : public AppTest
{
public:
    using AppTest::chooseCategory;
    using AppTest::clickRow;
    using AppTest::main;
    using AppTest::state;
    using AppTest::ui;
    using AppTest::windows;
    using DataFolderTest::path;

    // Two goods of milk, one of bread, two sales of the clock's day, a currency among other settings,
    // and a backup of other data.
    void writeFolder()
    {
        writeTree({{0, Milk}, {0, Bread}});
        writeGoods({goods(Milk, QStringLiteral("Сыр"), "10"), goods(Milk, QStringLiteral("Кефир"), "4"),
                    goods(Bread, QStringLiteral("Батон"), "3")});
        writeFile(salesjournal::FileName, salesjournal::encodeRecord(sale(QStringLiteral("Сыр"))) +
                                              salesjournal::encodeRecord(sale(QStringLiteral("Кефир"))));
        writeFile("settings.ini", "[Main]\r\ncurrency=$\r\n[Other]\r\nkey=1\r\n");
        QDir().mkpath(path(OldBackup));
        writeFile(OldBackup + "/Base.db", goodsfile::encodeRecord(goods(Milk, QStringLiteral("Айран")), 2));
        writeFile(OldBackup + "/Sale.db", salesjournal::encodeRecord(sale(QStringLiteral("Айран"))));
        categoryfile::write(path(OldBackup + "/List.db"), {{0, Milk}});
        writeFile(OldBackup + "/restore.sys", "old\r\n20.12.2024 10:00:00\r\n");
    }

    Files files() const
    {
        Files out;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            out[QDir(dir.path()).relativeFilePath(file)] = readFile(QDir(dir.path()).relativeFilePath(file));
        }
        return out;
    }

    // A failure the program showed: the error box, or one of the plain messages of a failed step.
    // A failure shown that says a write failed.
    bool writeFailureShown() const
    {
        for (const QString& text : ui.errors() + ui.messages())
            if (text.contains(QStringLiteral("записать")) || text.contains(QStringLiteral("сохранении")) ||
                text.contains(QStringLiteral("создании")) || text.contains(QStringLiteral("восстановлении")))
                return true;
        return false;
    }

    bool failureShown() const
    {
        if (!ui.errors().isEmpty())
            return true;
        for (const QString& message : ui.messages())
            if (message.contains(QStringLiteral("шибка")))
                return true;
        return false;
    }

    void reset()
    {
        if (windows)
            TearDown();
        for (const QString& name :
             QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFileInfo info(path(name));
            if (info.isDir())
                QDir(info.filePath()).removeRecursively();
            else
                QFile::remove(info.filePath());
        }
        writeFolder();
        ui.clearShown();
        start();
        main().show();
        ui.clearShown();
    }

    // Opens a modal dialog from the main window and runs the action in it.
    void inDialog(const char* button, std::function<void(QDialog&)> action)
    {
        ui.whileModal(std::move(action));
        click(main(), button);
    }
};

const WritePath Paths[] = {
    {"NewGoods", [](WriteFaultTest& t) { t.chooseCategory(Milk); },
     [](WriteFaultTest& t) {
         t.inDialog("BitBtn4", [](QDialog& d) {
             typeGoods(d, goods(Milk, QStringLiteral("Творог"), "5", "20", "18", "15"));
             click(d, "BitBtn1");
         });
     },
     true},
    {"Edit",
     [](WriteFaultTest& t) {
         t.chooseCategory(Milk);
         t.clickRow(1);
     },
     [](WriteFaultTest& t) {
         t.inDialog("BitBtn5", [](QDialog& d) {
             child<QLineEdit>(d, "Edit1").setText(QStringLiteral("Ряженка"));
             click(d, "BitBtn1");
         });
     },
     true},
    {"Delete",
     [](WriteFaultTest& t) {
         t.chooseCategory(Milk);
         t.clickRow(1);
     },
     [](WriteFaultTest& t) {
         t.ui.answer(true);
         click(t.main(), "BitBtn9");
     },
     true},
    {"CategoryRename", [](WriteFaultTest&) {},
     [](WriteFaultTest& t) {
         QTreeWidgetItem* node =
             child<QTreeWidget>(t.main(), "TreeView1").findItems(Bread, Qt::MatchExactly)[0];
         child<QTreeWidget>(t.main(), "TreeView1").setCurrentItem(node);
         t.main().TreeView1Click();
         t.main().setPopupNode(node);
         t.ui.whileModal([](QDialog& d) {
             auto* edit = &child<QLineEdit>(d, "Edit1");
             edit->selectAll();
             type(*edit, QStringLiteral("Выпечка"));
             click(d, "BitBtn1");
         });
         child<QAction>(t.main(), "N18").trigger();
     },
     false},
    {"TreeSave", [](WriteFaultTest&) {},
     [](WriteFaultTest& t) {
         t.inDialog("BitBtn1", [](QDialog& d) {
             type(child<QLineEdit>(d, "Edit1"), QStringLiteral("Соки"));
             click(d, "BitBtn1");
         });
     },
     true},
    {"SaleCommit",
     [](WriteFaultTest& t) {
         t.state->Receipt = {{"1", "Сыр", "2", "12,5", "25"}};
         t.main().BitBtn7Click();
     },
     [](WriteFaultTest& t) { click(t.windows->form6(), "BitBtn1"); }, false},
    {"StrikeOut",
     [](WriteFaultTest& t) {
         t.windows->form8().prepareOpening();
         click(t.windows->form8(), "BitBtn1");
     },
     [](WriteFaultTest& t) {
         t.ui.answer(true);
         click(t.windows->form8(), "BitBtn2");
     },
     true},
    {"Currency", [](WriteFaultTest&) {},
     [](WriteFaultTest& t) {
         t.ui.whileModal([](QDialog& d) {
             auto* edit = &child<QLineEdit>(d, "Edit1");
             edit->clear();
             type(*edit, QStringLiteral("руб."));
             click(d, "BitBtn1");
         });
         child<QAction>(t.main(), "N17").trigger();
     },
     true},
    {"Backup", [](WriteFaultTest&) {}, [](WriteFaultTest& t) { child<QAction>(t.main(), "N12").trigger(); },
     false},
    {"Restore", [](WriteFaultTest&) {},
     [](WriteFaultTest& t) {
         t.ui.chooseFile(t.path(OldBackup + "/restore.sys"));
         t.ui.answer(true);
         child<QAction>(t.main(), "N13").trigger();
     },
     false, true},
};

// The names of the files that differ between two states of the folder.
QStringList differences(const Files& a, const Files& b)
{
    QStringList out;
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes)
            out << name;
    for (const auto& [name, bytes] : b)
        if (!a.count(name))
            out << name;
    return out;
}

struct Figures
{
    int faults = 0;
    int silentSuccesses = 0;
};
Figures figures;

class WritePathTest : public WriteFaultTest, public testing::WithParamInterface<WritePath>
{
public:
    static void TearDownTestSuite()
    {
        std::printf("faults injected: %d, silent successes: %d\n", figures.faults, figures.silentSuccesses);
    }
};

// Each run either succeeds with the change on disk, or shows the failure with nothing of the change
// on disk and the former content intact; a command of several files changes each whole or not at all.
TEST_P(WritePathTest, EachFailedCallIsShownAndLeavesTheFormerContent)
{
    const WritePath& p = GetParam();
    reset();
    const Files before = files();
    p.prepare(*this);
    p.act(*this);
    ASSERT_FALSE(failureShown()) << ui.errors().join(u'\n').toStdString()
                                 << ui.messages().join(u'\n').toStdString();
    const Files after = files();
    ASSERT_NE(differences(after, before), QStringList{});

    for (const fileio::Fault fault : {fileio::Fault{EIO}, fileio::Fault{ENOSPC, true}}) {
        for (int k = 1;; ++k) {
            reset();
            p.prepare(*this);
            bool fired;
            {
                InjectedFault injected(k, fault);
                p.act(*this);
                fired = injected.fired();
            }
            Files now = files();
            // A sold line whose intent could not be removed: it is settled as sold at the next sale
            // or start.
            if (!after.count(saleintent::FileName))
                now.erase(saleintent::FileName);
            // A restore whose intent could not be removed: the next start finds every file restored.
            if (!after.count(restoreintent::FileName))
                now.erase(restoreintent::FileName);
            // A backup that failed part-way keeps its in-progress file; the next start removes it.
            std::erase_if(
                now, [](const auto& file) { return file.first.endsWith(u'/' + backup::InProgressFile); });
            const bool shown = failureShown();
            if (!fired) {
                EXPECT_FALSE(shown) << k;
                EXPECT_EQ(differences(now, after), QStringList{}) << k;
                break;
            }
            ++figures.faults;
            if (!shown && p.mayStopUnseen && now == before)
                continue;
            // A read that fails after the change was made, as when a window shows its new state.
            if (shown && !writeFailureShown() && now == after)
                continue;
            if (!shown) {
                if (now != after)
                    ++figures.silentSuccesses;
                EXPECT_EQ(differences(now, after), QStringList{}) << "call " << k << " failed unseen";
                continue;
            }
            if (p.oneFile) {
                EXPECT_EQ(differences(now, before), QStringList{}) << "call " << k;
                continue;
            }
            for (const auto& [name, bytes] : now) {
                const auto was = before.find(name);
                const auto willBe = after.find(name);
                EXPECT_TRUE((was != before.end() && was->second == bytes) ||
                            (willBe != after.end() && willBe->second == bytes))
                    << name.toStdString() << " torn at call " << k;
            }
            for (const auto& [name, bytes] : before)
                EXPECT_TRUE(now.count(name)) << name.toStdString() << " lost at call " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, WritePathTest, testing::ValuesIn(Paths),
                         [](const testing::TestParamInfo<WritePath>& tested) {
                             return std::string(tested.param.name);
                         });

} // namespace
