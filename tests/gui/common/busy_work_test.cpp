// The busy work of long commands: its cursor, its dialog's steps and stop, the event loop meanwhile,
// and the grid commands stopped part-way.

#include "common/busy_texts.h"
#include "common/busy_work.h"
#include "support/app_test.h"
#include "support/fake_interaction.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QTableView>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// With no override cursor set the pointer is null, so the answer is false both for no override and
// for one of another shape.
bool busyCursor()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

} // namespace

TEST(BusyWork, ShowsTheBusyCursorExceptUnderABoxShownMeanwhile)
{
    FakeInteraction ui;
    {
        // The inner scope matters: the destructor has to put the cursor back, and the last check
        // runs after it.
        BusyWork busy(ui, busytexts::Report);
        EXPECT_TRUE(busyCursor());
        // A null override, not merely another shape, is demanded here, so a box shows its own
        // cursors; the busy one must be back as soon as aside returns.
        busy.aside([] { EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); });
        EXPECT_TRUE(busyCursor());
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(BusyWork, CountsInThousandthsAndStopsWhenTheUserAsks)
{
    FakeInteraction ui;
    ui.cancelProgressAt(500);
    // The total of 200 is mapped onto a range of 1000: 50 done shows 250, and the next 50 shows
    // 500, which is where the fake user asks to stop.
    BusyWork busy(ui, busytexts::Csv, 200);
    ASSERT_EQ(ui.progressShown.size(), 1u);
    EXPECT_EQ(ui.progressShown[0].label, QStringLiteral("Экспорт в CSV…"));
    EXPECT_EQ(ui.progressShown[0].maximum, 1000);
    EXPECT_TRUE(work::advance(50));
    EXPECT_EQ(ui.progressShown[0].last, 250);
    EXPECT_FALSE(busy.stopped());
    // The step that reaches the stop is itself counted and shown; its false return tells the work
    // to end.
    EXPECT_FALSE(work::advance(50));
    EXPECT_EQ(ui.progressShown[0].last, 500);
    EXPECT_TRUE(busy.stopped());
}

TEST(BusyWork, WorkThatMustFinishLosesItsStopButton)
{
    FakeInteraction ui;
    ui.cancelProgressAt(0);
    BusyWork busy(ui, busytexts::Restore, 10);
    // The call comes before the first step, so the stop armed at 0 has had no count to act on.
    // Five of ten would pass it, yet the step still returns true.
    busy.mustFinish();
    EXPECT_TRUE(ui.progressShown[0].cancelForbidden);
    EXPECT_TRUE(work::advance(5));
    EXPECT_FALSE(busy.stopped());
}

TEST(BusyWork, WorkThatCannotStopShowsNoStopButton)
{
    FakeInteraction ui;
    ui.cancelProgressAt(0);
    // The last argument makes the work unstoppable. It must also leave the pending stop unused,
    // which the second work then proves.
    BusyWork busy(ui, busytexts::Report, 10, false);
    EXPECT_TRUE(work::advance(5));
    EXPECT_FALSE(busy.stopped());
    // The stop asked for is still there for the next work that can stop.
    BusyWork next(ui, busytexts::Report, 10);
    // advance names no work, so with two works alive the step has to reach the inner one, which
    // can be stopped.
    EXPECT_FALSE(work::advance(5));
}

TEST(BusyWork, NoWindowClosesUnderTheWork)
{
    FakeInteraction ui;
    QWidget window;
    window.show();
    {
        BusyWork busy(ui, busytexts::Restore);
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(window.isVisible());
        // A box shown meanwhile is no work: it closes.
        busy.aside([&] {
            QWidget box;
            box.show();
            EXPECT_TRUE(box.close());
        });
        // The guard against closing must be back after aside, not only until the first box.
        EXPECT_FALSE(window.close());
    }
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST(BusyWork, TheEventLoopTurnsWhileTheWorkCounts)
{
    FakeInteraction ui;
    BusyWork busy(ui, busytexts::Backup, 10);
    bool turned = false;
    // A queued call runs only when the event loop handles it. A direct one would run at once and
    // prove nothing about the loop.
    QMetaObject::invokeMethod(
        qApp, [&] { turned = true; }, Qt::QueuedConnection);
    work::advance(1);
    EXPECT_TRUE(turned);
}

TEST(BusyWork, TheEventLoopTurnsWhileALongCallWaits)
{
    FakeInteraction ui;
    BusyWork busy(ui, busytexts::Backup, 10);
    // The flag is atomic because the loop has to set it while the waiting call is still reading
    // it.
    std::atomic<bool> turned = false;
    QMetaObject::invokeMethod(
        qApp, [&] { turned = true; }, Qt::QueuedConnection);
    // The call can only end once the event loop has turned; it gives up after ten seconds.
    const bool ended = work::await([&] {
        for (int i = 0; i < 10000 && !turned; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return turned.load();
    });
    EXPECT_TRUE(ended);
    // An exception thrown inside the call must reach the caller with its type kept.
    EXPECT_THROW(work::await([]() -> bool { throw std::runtime_error("disk"); }), std::runtime_error);
}

TEST(BusyWork, ShortCallsOneAfterAnotherLetTheEventLoopTurnWhenItIsDue)
{
    FakeInteraction ui;
    BusyWork busy(ui, busytexts::Backup, 10);
    // This step turns the loop before the event is queued, so the turn checked below has to come
    // from the await calls.
    work::advance(1);
    bool turned = false;
    QMetaObject::invokeMethod(
        qApp, [&] { turned = true; }, Qt::QueuedConnection);
    // Each call is far shorter than the time between turns; together they are longer.
    for (int i = 0; i < 10 && !turned; ++i)
        work::await([] {
            // Ten calls of at least 10 ms make 100 ms or more in all; the outer loop ends early
            // once the event has run.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return true;
        });
    EXPECT_TRUE(turned);
}

namespace {

class StoppedGridCommandTest : public AppTest
{
protected:
    void SetUp() override
    {
        // The data files are written before start, so the program finds them when it loads; the
        // category is chosen last to put a row in the grid.
        writeTree({{0, QStringLiteral("Молоко")}});
        writeGoods({goods(QStringLiteral("Молоко"), QStringLiteral("Кефир"))});
        start();
        chooseCategory(QStringLiteral("Молоко"));
    }
    QAction& action(const char* name) const
    {
        // The name must be that of an existing action, since the result is dereferenced at once.
        return *child<QTableView>(main(), "StringGrid1").findChild<QAction*>(QLatin1String(name));
    }
};

} // namespace

TEST_F(StoppedGridCommandTest, AStoppedExportWritesNoFileAndSaysNothing)
{
    const QString file = path(QStringLiteral("товары.csv"));
    ui.chooseSaveFile(file);
    // The stop is used up by one work, so the second export below runs to its end without any
    // reset.
    ui.cancelProgressAt(0);
    action("exportCsvAction").trigger();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(ui.messages().isEmpty());
    // Not stopped, the same export writes the file.
    ui.chooseSaveFile(file);
    action("exportCsvAction").trigger();
    EXPECT_TRUE(QFile::exists(file));
    // The stopped export showed its progress too, hence two entries, and the second belongs to the
    // finished one.
    ASSERT_EQ(ui.progressShown.size(), 2u);
    EXPECT_EQ(ui.progressShown[1].label, busytexts::Csv);
}

TEST_F(StoppedGridCommandTest, AStoppedCopyLeavesTheClipboardAsItWas)
{
    // A known text is put there first, so an untouched clipboard can be told from an emptied one.
    QGuiApplication::clipboard()->setText(QStringLiteral("прежнее"));
    child<QTableView>(main(), "StringGrid1").selectAll();
    ui.cancelProgressAt(0);
    action("copyAction").trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("прежнее"));
    action("copyAction").trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Кефир")));
}
