// What the user is told when the desktop cannot open a file the window wrote
// or a help page: the window opens them through xdg-open (here a stand-in
// of the test's), and a status other than 0 gives one message naming the
// file; a file that opened says nothing.
#include "app/desktop/desktop_opener.h"
#include "app/fake_opener.h"
#include "app/window_actions.h"
#include "app/window_fixture.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <fstream>

using namespace qudrim::testing;

namespace {

// Each value names one way the window hands a file to the opener.
enum class Action { TextExport, HistoryListDoubleClick, TallyDoubleClick, HelpPage };

struct OpenCase {
    const char* name;
    Action action;
    // Relative to folderText(); the test joins the two into the one argument it expects the opener
    // to be given.
    const char* file;   // in the program folder
    const char* title;  // of the message
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

// The parameter pairs a case with the exit status the opener's program ends with; Combine makes 4
// cases × 2 statuses = 8 tests.
class OpenFailureTest : public WindowTest, public ::testing::WithParamInterface<std::tuple<OpenCase, int>> {
protected:
    OpenFailureTest() { answeredOnlyWithoutBusyCursor = true; }

    void act(Action action)
    {
        switch (action) {
        case Action::TextExport:
            QTest::mouseClick(find<QPushButton>(QStringLiteral("Command4")), Qt::LeftButton);
            settleHistory();
            break;
        case Action::HistoryListDoubleClick:
            QTest::mouseDClick(find<QTableView>(QStringLiteral("MSFlexGrid1"))->viewport(), Qt::LeftButton, {},
                               QPoint(10, 10));
            settleHistory();
            break;
        case Action::TallyDoubleClick:
            // Command1 runs first, then MSFlexGrid3 is double-clicked.
            QTest::mouseClick(find<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
            QApplication::processEvents();
            settleHistory();
            QTest::mouseDClick(find<QTableView>(QStringLiteral("MSFlexGrid3"))->viewport(), Qt::LeftButton, {},
                               QPoint(10, 10));
            settleHistory();
            break;
        case Action::HelpPage:
            find<QAction>(QStringLiteral("mnuDescrb"))->trigger();
            settleHistory();
            break;
        }
        // Delivers events queued by the last step before the test starts waiting.
        QApplication::processEvents();
    }

    qudrim::app::DesktopOpener opener;
};

TEST_P(OpenFailureTest, AFailedOpenNamesTheFileAndASuccessSaysNothing)
{
    const auto& [c, status] = GetParam();
    const FakeOpener fake(status);
    // The opener runs the fake's program, which ends with the given status and records the
    // arguments it got.
    opener.setProgram(fake.program());
    prompter.opener = &opener;
    // The help action opens docs/manual.html, so the file is written before the window opens.
    std::filesystem::create_directories(folder.path() / "docs");
    std::ofstream(folder.path() / "docs" / "manual.html") << "<html><body>help</body></html>";
    // History goes in before open() so the window starts with it.
    fillHistory(history2013());
    open();
    activate(window.get());

    act(c.action);
    // Waits up to 10000 ms until no run is pending or running; ASSERT ends the test on timeout, so
    // no check below reads a half-finished result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener.awaitingAnswer() == 0 && opener.running() == 0; }, 10000))
        << "the opener never ended";

    const QString path = QDir(folderText()).filePath(QString::fromUtf8(c.file));
    // Exactly one argument, the full path, in both the failing and the succeeding case.
    EXPECT_EQ(fake.arguments(), QStringList{path});
    if (status == 0) {
        // The streamed text is built only when the expectation fails, that is when warnings is not
        // empty, so index 0 exists.
        EXPECT_TRUE(prompter.warnings.empty()) << prompter.warnings[0].text.toStdString();
        return;
    }
    ASSERT_EQ(prompter.warnings.size(), 1u);
    const Shown& w = prompter.warnings[0];
    EXPECT_EQ(w.title, QString::fromUtf8(c.title));
    EXPECT_TRUE(w.text.contains(QDir::toNativeSeparators(path))) << w.text.toStdString();
    // For status 3 the detail must contain "退出状态是 3".
    EXPECT_TRUE(w.detail.contains(QStringLiteral("退出状态是 %1").arg(status))) << w.detail.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Opens, OpenFailureTest,
    ::testing::Combine(
        ::testing::Values(OpenCase{"TextExport", Action::TextExport, "更新至2013020期历史号码.txt", "无法打开文件"},
                          OpenCase{"HistoryList", Action::HistoryListDoubleClick, "lishi.xlsx", "无法打开文件"},
                          OpenCase{"Tally", Action::TallyDoubleClick, "Jieguo.xlsx", "无法打开文件"},
                          OpenCase{"HelpPage", Action::HelpPage, "docs/manual.html", "无法打开帮助页面"}),
        ::testing::Values(0, 3)),
    [](const ::testing::TestParamInfo<std::tuple<OpenCase, int>>& p) {
        // Gives names such as "TallyStatus3" or "HelpPageStatus0".
        return std::string(std::get<0>(p.param).name) + "Status" + std::to_string(std::get<1>(p.param));
    });

}  // namespace
