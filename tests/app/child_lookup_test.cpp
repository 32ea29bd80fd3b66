#include "catalog/category_add_dialog.h"
#include "sales/receipt_window.h"
#include "support/app_test.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest-spi.h>

namespace {

class ChildLookupTest : public AppTest
{
protected:
    void SetUp() override { start(); }

    // What a lookup of a missing control reports: the test failures it raised, and whether it ended
    // the test's code by throwing.
    struct Miss
    {
        std::vector<std::string> failures;
        bool thrown = false;
    };
    template <typename T> Miss lookUp(const QObject& window, const char* name)
    {
        Miss miss;
        testing::TestPartResultArray results;
        {
            const testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            try {
                child<T>(window, name);
            } catch (const NoSuchChild&) {
                miss.thrown = true;
            }
        }
        for (int i = 0; i < results.size(); ++i)
            miss.failures.push_back(results.GetTestPartResult(i).message());
        return miss;
    }
};

TEST_F(ChildLookupTest, AMisspeltNameFailsTheTestWithTheNamesTheWindowHas)
{
    const Miss miss = lookUp<QPushButton>(main(), "BitBtn77");
    EXPECT_TRUE(miss.thrown);
    ASSERT_EQ(miss.failures.size(), 1u);
    const std::string& text = miss.failures.front();
    EXPECT_NE(text.find("Form1: no child named BitBtn77"), std::string::npos) << text;
    for (const char* named :
         {"BitBtn7 QPushButton", "Edit1 QLineEdit", "TreeView1 QTreeWidget", "N18 QAction"})
        EXPECT_NE(text.find(named), std::string::npos) << named << " not listed in: " << text;
    // The dialogs the main window owns are windows of their own: their controls are not listed.
    EXPECT_EQ(text.find("Form2"), std::string::npos) << text;
}

TEST_F(ChildLookupTest, AControlOfAnotherKindFailsTheTestSayingWhatItIs)
{
    const Miss miss = lookUp<QPushButton>(windows->receipt(), "Edit1");
    EXPECT_TRUE(miss.thrown);
    ASSERT_EQ(miss.failures.size(), 1u);
    EXPECT_NE(miss.failures.front().find("Form6: the child is a QLineEdit, not a QPushButton, named Edit1"),
              std::string::npos)
        << miss.failures.front();
}

TEST_F(ChildLookupTest, TheMainWindowsNamesAreItsOwnThoughItsDialogsUseThemToo)
{
    // "BitBtn1" and "Edit1" are names in almost every dialog, and the main window owns the dialogs.
    EXPECT_EQ(child<QPushButton>(main(), "BitBtn1").text(), QStringLiteral("Добавить категорию"));
    EXPECT_EQ(child<QLineEdit>(main(), "Edit1").window(), &main());
    EXPECT_EQ(child<QPushButton>(windows->categoryAdd(), "BitBtn1").text(), QStringLiteral("Добавить"));
}

} // namespace
