// The history's work runs off the window's thread. A click returns before
// its command has answered: the window shows the busy cursor meanwhile, a
// command clicked while another works runs in its turn after it, a typed
// draw shows as stored only once it is, and closing hides the window at
// once and gives the history up only once everything is written. Each
// check right after a click is made before the window handles any event,
// so none of it can depend on how fast the history's thread is.
#include "app/history_window.h"
#include "store/history_file_lock.h"
#include "store/log_files.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace qudrim::testing;
using namespace qudrim::testrows;

namespace {

class HistoryThreadTest : public HistoryWindowTest {
protected:
    void SetUp() override
    {
        HistoryWindowTest::SetUp();
        fillHistory(history2013());
        open();
        activate(window.get());
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(QString::fromLatin1(name)); }
    static Qt::CursorShape cursor()
    {
        return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    }
    // Whether another program could take the history now.
    bool historyGivenUp() const
    {
        qudrim::store::HistoryFileLock lock(folder.path() / qudrim::store::kDatabaseFileName);
        return lock.take().taken();
    }
};

TEST_F(HistoryThreadTest, CommandsClickedWhileOneWorksRunInTheirTurn)
{
    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    // The click has returned; its command waits for the history's thread.
    EXPECT_EQ(cursor(), Qt::WaitCursor);
    QTest::mouseClick(button("Command3"), Qt::LeftButton);
    QTest::mouseClick(button("Command4"), Qt::LeftButton);
    EXPECT_EQ(listedIssues().size(), 20u);

    settleHistory();
    EXPECT_EQ(cursor(), Qt::ArrowCursor);
    EXPECT_TRUE(prompter.warnings.empty());
    // Both deletions, one after the other, then the export of what they left.
    EXPECT_EQ(storedIssues().size(), 18u);
    EXPECT_EQ(listedIssues().size(), 18u);
    EXPECT_EQ(text("Text1"), QStringLiteral("2013019"));
    ASSERT_EQ(prompter.opened.size(), 1u);
    EXPECT_TRUE(prompter.opened[0].toLocalFile().endsWith(QStringLiteral("更新至2013018期历史号码.txt")))
        << prompter.opened[0].toString().toStdString();
}

TEST_F(HistoryThreadTest, ATypedDrawShowsAsStoredOnlyOnceItIs)
{
    box("MaskEdBox1_1")->setFocus(Qt::OtherFocusReason);
    for (const char* digits : {"01", "02", "03", "04", "05", "06", "07"})
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(digits));
    // Not yet stored: the boxes keep the draw and the issue stays.
    EXPECT_EQ(text("MaskEdBox1_7"), QStringLiteral("07"));
    EXPECT_EQ(text("Text1"), QStringLiteral("2013021"));
    EXPECT_EQ(listedIssues().size(), 20u);

    settleHistory();
    EXPECT_TRUE(prompter.warnings.empty());
    EXPECT_EQ(storedIssues().back(), 2013021);
    EXPECT_EQ(listedIssues().back(), 2013021);
    EXPECT_EQ(text("MaskEdBox1_7"), QStringLiteral("__"));
    EXPECT_EQ(text("Text1"), QStringLiteral("2013022"));
}

TEST_F(HistoryThreadTest, ClosingHidesAtOnceAndGivesTheHistoryUpOnlyOnceItIsWritten)
{
    const auto unsearched = storedLishi();
    clickButton(find<QAbstractButton>(QStringLiteral("Check1_1")));
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QSignalSpy closed(window.get(), &frmMain::closedForGood);
    window->close();
    // Gone from the screen at once, the history still held.
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(historyGivenUp());

    ASSERT_TRUE(closed.wait(30000));
    EXPECT_TRUE(historyGivenUp());
    // The search ran in its turn before the closing, its marks are written,
    // and the log is folded into the file.
    EXPECT_NE(storedLishi(), unsearched);
    EXPECT_EQ(logSize(folder.path() / qudrim::store::kDatabaseFileName), 0u);
    EXPECT_TRUE(prompter.warnings.empty());
}

}  // namespace
