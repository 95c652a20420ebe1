/*
 * Checks what the window shows when it opens: on an empty folder, on a stored history, on an empty
 * history, and on an unreadable database file. It covers defaults, captions, the search range, the
 * next issue and the history grid, and it checks that a failure becomes one warning without
 * touching the file. StartupTest is WindowTest as it stands. StartupOnHistoryTest loads
 * history2013 in SetUp, so the later open() reads that history. Tests compare control state
 * through find, gridRows and cell, and option state through searchOptions, codeBases, panelState
 * and yearsKept.
 */
#include "app/window_actions.h"
#include "app/window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace qudrim::testing;

namespace {

using StartupTest = WindowTest;

// Builds names such as "Check1_3" from a prefix and an index.
QString indexed(const char* name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

// Opening on an empty folder creates plenvox.mdb. The grid then holds only its header row.
TEST_F(StartupTest, EmptyFolderGetsDatabaseAndWindowOffersFirstIssueOfThisYear)
{
    open();
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "plenvox.mdb"));
    EXPECT_EQ(gridRows(QStringLiteral("MSFlexGrid1")), 1);
    // The next issue offered is the current year times 1000 plus 1, so a year Y gives Y*1000 + 1.
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("Text1"))->text(), QString::number(today.year() * 1000 + 1));
    EXPECT_TRUE(prompter.warnings.empty());
}

TEST_F(StartupTest, FirstStartWithoutSettingsShowsEveryDefault)
{
    open();
    auto checked = [this](const QString& name) { return find<QAbstractButton>(name)->isChecked(); };

    // 自由位, counting the special number, against the previous draw.
    EXPECT_TRUE(checked(QStringLiteral("Option1_1")));
    EXPECT_FALSE(checked(QStringLiteral("Option1_0")));
    EXPECT_TRUE(checked(QStringLiteral("Check2")));
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("Check2"))->isVisible());
    EXPECT_TRUE(checked(QStringLiteral("Option1_3")));
    EXPECT_FALSE(checked(QStringLiteral("Option1_2")));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("MaskEdBox2"))->text(), QStringLiteral("2"));
    // Drawn order, search and result type 号码, pool 平特 of size 2, scope 平特.
    EXPECT_TRUE(checked(QStringLiteral("Option2_4")));
    EXPECT_FALSE(checked(QStringLiteral("Option2_5")));
    // In the search type and result type groups, only button 0 is checked.
    for (const char* group : {"Option3", "Option4"})
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(checked(indexed(group, k)), k == 0) << group << k;
    EXPECT_TRUE(checked(QStringLiteral("Option6_0")));
    EXPECT_EQ(find<QComboBox>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("2"));
    // Of the three scope buttons, only Option5_0 is checked.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(checked(indexed("Option5", i)), i == 0);
    // Every code base counts from 1.
    for (const char* pair : {"mnuSxcs", "mnuDscs", "mnuBscs"}) {
        EXPECT_FALSE(find<QAction>(indexed(pair, 0))->isChecked()) << pair;
        EXPECT_TRUE(find<QAction>(indexed(pair, 1))->isChecked()) << pair;
    }
    // No position is chosen on either page, and the first page is shown.
    for (int i = 1; i <= 7; ++i) {
        EXPECT_FALSE(checked(indexed("Check1", i))) << i;
        EXPECT_FALSE(checked(indexed("Check11", i))) << i;
        EXPECT_EQ(find<QLineEdit>(indexed("MaskEdBox1", i))->text(), QStringLiteral("__")) << i;
        EXPECT_TRUE(find<QLineEdit>(indexed("Text2", i))->text().isEmpty()) << i;
        EXPECT_TRUE(find<QLineEdit>(indexed("Text2", i))->isReadOnly()) << i;
        EXPECT_TRUE(find<QLineEdit>(indexed("Text22", i))->text().isEmpty()) << i;
    }
    // Tab 0 is current, so Frame2_0 is visible and Frame2_1 is hidden.
    EXPECT_EQ(find<QTabBar>(QStringLiteral("TabStrip1"))->currentIndex(), 0);
    EXPECT_TRUE(find<QWidget>(QStringLiteral("Frame2_0"))->isVisible());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("Frame2_1"))->isVisible());
    // Without a history the search range keeps its initial texts.
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("Text3_0"))->text(), QStringLiteral("2013001"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("Text3_1"))->text(), QStringLiteral("2013001"));

    const auto& s = searchOptions();
    EXPECT_TRUE(s.bolZyw);
    EXPECT_TRUE(s.bolSq);
    EXPECT_EQ(s.intPreQi, 2);
    EXPECT_TRUE(s.bolLdm);
    EXPECT_EQ(s.intLei, 0);
    EXPECT_EQ(s.intXianshiLei, 0);
    EXPECT_FALSE(s.bolZhpm);
    EXPECT_EQ(s.intZhWSetup, 2);
    // With no stored keys, every code base is 1 and six years are kept.
    EXPECT_EQ(codeBases(), (qudrim::CodeBases{1, 1, 1}));
    EXPECT_EQ(yearsKept(), 6);
    EXPECT_EQ(panelState().strQz, 'L');
    EXPECT_FALSE(panelState().bolSdsr);
    EXPECT_TRUE(prompter.warnings.empty());
}

TEST_F(StartupTest, ControlsCarryTheirCaptions)
{
    open();
    const std::vector<std::pair<const char*, const char*>> buttons = {{"Command1", "检索(&S)"},
                                                                      {"Command2", "组合检索(&G)"},
                                                                      {"Command9", "软件设置(&T)"},
                                                                      {"cmdRdLst", "读取历史号文本(&W)"},
                                                                      {"Command21", "历史号在线更新(&O)"},
                                                                      {"Command3", "删除最后历史(&D)"},
                                                                      {"Command4", "历史号码导出文本文件(&O)"},
                                                                      {"Option1_0", "固定位"},
                                                                      {"Option1_1", "自由位"},
                                                                      {"Option1_2", "前    期"},
                                                                      {"Option1_3", "上期"},
                                                                      {"Check2", "自由位计特码"},
                                                                      {"Option2_4", "落地码"},
                                                                      {"Option2_5", "顺序码"},
                                                                      {"Option6_0", "平特"},
                                                                      {"Option6_1", "平码"},
                                                                      {"Option3_1", "生肖"},
                                                                      {"Option4_7", "单双"},
                                                                      {"Option5_2", "特码"},
                                                                      {"Check1_1", "平1位"},
                                                                      {"Check11_7", "特位"}};
    // Captions keep their &-marked access keys, for example 检索(&S).
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(find<QAbstractButton>(QString::fromLatin1(name))->text(), QString::fromUtf8(caption)) << name;
    const std::vector<std::pair<const char*, const char*>> frames =
        {{"Frame1_0", "检索位选择"}, {"Frame1_1", "检索期选择"}, {"Frame1_2", "号码序选择"},
         {"Frame5", "组合组位检索"}, {"Frame7", "检索起止期数"}, {"Frame3", "搜索类型选择"},
         {"Frame4", "结果类型选择"}, {"Frame6", "结果统计选择"}};
    for (const auto& [name, title] : frames)
        EXPECT_EQ(find<QGroupBox>(QString::fromLatin1(name))->title(), QString::fromUtf8(title)) << name;
    EXPECT_EQ(find<QLabel>(QStringLiteral("Label12_1"))->text(), QStringLiteral("在下面输入 2007001 期历史号码:"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("组合位数"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("Label2"))->text(), QStringLiteral("+"));
    auto* tabs = find<QTabBar>(QStringLiteral("TabStrip1"));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("自动历史位"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("手动输入号"));
    EXPECT_EQ(find<QWidget>(QStringLiteral("MaskEdBox1_3"))->toolTip(), QStringLiteral("在此补充输入最新历史号码"));
    EXPECT_EQ(find<QWidget>(QStringLiteral("MSFlexGrid1"))->toolTip(),
              QStringLiteral("鼠标双击列表可以将列表导出到EXCEL"));
    auto* combo = find<QComboBox>(QStringLiteral("Combo1"));
    // The combo box lists the combination sizes "1" to "6" in order.
    ASSERT_EQ(combo->count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(combo->itemText(i), QString::number(i + 1));
    // The tally grid has its column widths (480, 680, 800, 880 twips) before any search.
    auto* tally = find<QTableView>(QStringLiteral("MSFlexGrid3"));
    // Each width is the twip value divided by 15 twips per pixel and rounded to the nearest pixel.
    // For example, 680/15 = 45.3 gives 45, and 880/15 = 58.7 gives 59.
    const int widths[] = {32, 45, 53, 59};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(tally->columnWidth(c), widths[c]) << c;
}

// Loads the 2013 history before each test, and keeps the same draws so the grid can be compared
// with them.
class StartupOnHistoryTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        draws = history2013();
        fillHistory(draws);
    }
    QString text(const char* name) const { return find<QLineEdit>(QString::fromLatin1(name))->text(); }
    std::vector<qudrim::draw::DrawInput> draws;
};

// With the previous draw compared, the range starts one issue after the first stored draw (2013001
// + 1 = 2013002). It ends at the last stored draw, 2013020, and the next issue is 2013021.
TEST_F(StartupOnHistoryTest, PreviousDrawRangeStartsOneIssueAfterTheFirstAndNextIssueFollowsTheLast)
{
    open();
    EXPECT_EQ(text("Text3_0"), QStringLiteral("2013002"));
    EXPECT_EQ(text("Text3_1"), QStringLiteral("2013020"));
    EXPECT_EQ(text("Text1"), QStringLiteral("2013021"));
    EXPECT_EQ(nextIssue(), 2013021);
    EXPECT_TRUE(prompter.warnings.empty());
}

// With 前N期 and N = 3, the range starts N issues after the first draw: 2013001 + 3 = 2013004. The
// end and the next issue are the same as for the previous draw.
TEST_F(StartupOnHistoryTest, DrawNBeforeRangeStartsNIssuesAfterTheFirst)
{
    storeSetting(QStringLiteral("intPreQi"), QStringLiteral("3"));
    storeSetting(QStringLiteral("bolSq"), QStringLiteral("False"));
    open();
    EXPECT_TRUE(find<QRadioButton>(QStringLiteral("Option1_2"))->isChecked());
    EXPECT_EQ(text("MaskEdBox2"), QStringLiteral("3"));
    EXPECT_EQ(text("Text3_0"), QStringLiteral("2013004"));
    EXPECT_EQ(text("Text3_1"), QStringLiteral("2013020"));
    EXPECT_EQ(text("Text1"), QStringLiteral("2013021"));
}

TEST_F(StartupOnHistoryTest, HistoryGridListsEveryDrawInDrawnOrder)
{
    open();
    const QString grid = QStringLiteral("MSFlexGrid1");
    // The grid has one header row plus one row per draw.
    ASSERT_EQ(gridRows(grid), static_cast<int>(draws.size()) + 1);
    EXPECT_EQ(cell(grid, 0, 0), QStringLiteral("期号"));
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(cell(grid, 0, c), QStringLiteral("落%1码").arg(c));
    EXPECT_EQ(cell(grid, 0, 7), QStringLiteral("特码"));
    // Each row holds the issue followed by the seven numbers in stored order, so column c holds
    // numbers[c - 1].
    for (size_t r = 0; r < draws.size(); ++r) {
        EXPECT_EQ(cell(grid, static_cast<int>(r) + 1, 0), QString::number(draws[r].issue));
        for (int c = 1; c <= 7; ++c)
            EXPECT_EQ(cell(grid, static_cast<int>(r) + 1, c),
                      QString::number(draws[r].numbers[static_cast<size_t>(c - 1)]))
                << "row " << r << " column " << c;
    }
}

TEST_F(StartupOnHistoryTest, PanelShowsTheLastDraw)
{
    open();
    // Position i, from 1 to 7, shows kLastDraw[i - 1] in both the Text2 box and
    // panelState().intSqLei[i].
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(find<QLineEdit>(indexed("Text2", i))->text(), QString::number(kLastDraw[static_cast<size_t>(i - 1)]))
            << i;
        EXPECT_EQ(panelState().intSqLei[i], kLastDraw[static_cast<size_t>(i - 1)]) << i;
    }
}

// Without a usable history the window still opens with an empty list.
TEST_F(StartupTest, EmptyHistoryLeavesRangeAndPanelAsTheyWere)
{
    // The database opens but holds no draws. The range texts keep their initial 2013001, and no
    // warning is raised.
    fillHistory({});
    open();
    EXPECT_TRUE(databaseOpen());
    EXPECT_EQ(gridRows(QStringLiteral("MSFlexGrid1")), 1);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("Text3_0"))->text(), QStringLiteral("2013001"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("Text3_1"))->text(), QStringLiteral("2013001"));
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(find<QLineEdit>(indexed("Text2", i))->text().isEmpty()) << i;
    EXPECT_TRUE(prompter.warnings.empty());
}

TEST_F(StartupTest, CorruptDatabaseIsReportedAndLeftUntouched)
{
    const auto file = folder.path() / "plenvox.mdb";
    // A fixed 5000-byte pattern, not a database, is written so the file's bytes can be compared
    // exactly afterwards.
    std::string garbage(5000, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 37 + 11) % 251);
    {
        std::ofstream out(file, std::ios::binary);
        out << garbage;
    }
    open();
    EXPECT_FALSE(databaseOpen());
    // Exactly one warning is raised, and it names the file's path.
    ASSERT_EQ(prompter.warnings.size(), 1u);
    EXPECT_TRUE(prompter.warnings[0].text.contains(QString::fromStdString(file.string())));
    EXPECT_EQ(gridRows(QStringLiteral("MSFlexGrid1")), 1);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("Text3_0"))->text(), QStringLiteral("2013001"));
    // The next issue falls back to the current year's first issue, as on an empty folder.
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("Text1"))->text(), QString::number(today.year() * 1000 + 1));
    // Working with the window does not touch the file either.
    clickButton(find<QRadioButton>(QStringLiteral("Option3_1")));
    clickButton(find<QRadioButton>(QStringLiteral("Option1_2")));
    // The window is destroyed before the file is read back, so anything it does on close has
    // already happened.
    window.reset();
    std::ifstream in(file, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file must match the written bytes exactly, even after option clicks that save settings.
    EXPECT_EQ(after, garbage);
}

}  // namespace
