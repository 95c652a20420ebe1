// Typing the newest draw into the seven entry boxes: what is stored, what the
// window shows afterwards, and the entries it refuses.
#include "app/window_actions.h"
#include "app/window_fixture.h"
#include "store/database.h"

#include <QDate>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <array>
#include <string>
#include <vector>

using namespace qudrim::testing;
using qudrim::DrawRow;

namespace {

// The previous-draw copy of position k's number ("L1AS" .. "L7AS").
std::string copyColumn(int k) { return std::string{'L', static_cast<char>('0' + k), 'A', 'S'}; }

// Builds the object name of one control in a numbered row of controls by joining the name and the
// index with an underscore, so indexed("Text2", 4) gives "Text2_4"; box() and panelTexts() find
// their widgets through it.
QString indexed(const char* name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

// The zodiac code of number n in zodiac year y with codes counted from 1:
// year 2013 gives 1, 13, 25, 37 and 49 the index 5, and the index falls by
// one for every number further and rises by one every year.
int zodiacCode(int n, int y) { return 1 + ((y - 1971 - n) % 12 + 12) % 12; }

// Window fixture for typing draws: draws is both what the store is filled with before the window
// opens and the count each test measures stored rows against.
class DrawEntryTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The default history is set after the base setup and can be replaced before
        // openOnHistory(), as the long-list test does with 80 synthetic draws.
        draws = history2013();
    }

    void openOnHistory()
    {
        // The history must be in the store before the window opens, because the window reads it
        // when it opens.
        fillHistory(draws);
        openTyping();
    }
    // Opens the window with the cursor in box 1, as the user starts typing.
    void openTyping()
    {
        open();
        // The window is activated and the focus is set before any key is sent, because QTest key
        // clicks in typeKeys() go to whatever widget holds the focus.
        activate(window.get());
        box(1)->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    QLineEdit* box(int k) const { return find<QLineEdit>(indexed("MaskEdBox1", k)); }
    QLineEdit* text1() const { return find<QLineEdit>(QStringLiteral("Text1")); }
    // Clicks into the issue box, empties it and types `text`.
    void editIssue(const QString& text)
    {
        // Ctrl+A then Backspace empties the issue box whatever it held, so the typed text replaces
        // "2013021" instead of being added to it.
        clickBox(text1());
        QTest::keyClick(text1(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(text1(), Qt::Key_Backspace);
        QTest::keyClicks(text1(), text);
        QApplication::processEvents();
    }
    static QWidget* focused() { return QApplication::focusWidget(); }

    // Keys go to whichever widget holds the focus, as they do for the user.
    static void typeKeys(const QString& keys)
    {
        // A fatal assertion here only returns from this helper, so a test whose focus is lost
        // carries on and fails at its own checks.
        ASSERT_NE(focused(), nullptr);
        QTest::keyClicks(focused(), keys);
        QApplication::processEvents();
        settleHistory();
    }

    // Types one entry per box; an entry shorter than two digits leaves the
    // cursor where it is, so the next box is reached with a click.
    void typeEntries(const std::array<QString, 7>& entries)
    {
        // When a box got two digits, the focus has already moved to the next box, and no click is
        // sent; an empty entry still gets a click, so its box keeps "__".
        for (int k = 1; k <= 7; ++k) {
            if (focused() != box(k))
                clickBox(box(k));
            if (!entries[static_cast<size_t>(k - 1)].isEmpty())
                typeKeys(entries[static_cast<size_t>(k - 1)]);
        }
    }

    // Pads to two digits: two(5) gives "05" and two(44) gives "44".
    static QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
    // Relies on the focus moving on after each second digit; the seventh pair is what stores the
    // draw.
    void typeDraw(const std::array<int, 7>& numbers)
    {
        for (int n : numbers)
            typeKeys(two(n));
    }

    std::array<QString, 7> boxTexts() const
    {
        std::array<QString, 7> t;
        for (int k = 1; k <= 7; ++k)
            t[static_cast<size_t>(k - 1)] = box(k)->text();
        return t;
    }
    // Reads the seven Text2 boxes; the failed-write test compares them before and after to show
    // that a refused row leaves them as they were.
    std::array<QString, 7> panelTexts() const
    {
        std::array<QString, 7> t;
        for (int k = 1; k <= 7; ++k)
            t[static_cast<size_t>(k - 1)] = find<QLineEdit>(indexed("Text2", k))->text();
        return t;
    }

    // What the database file holds, through a connection of its own.
    std::vector<DrawRow> storedRows() const
    {
        // A store of its own reads the file on disk, so a passing check shows the row was written
        // and not only shown by the window.
        qudrim::store::HistoryStore store(folder.path());
        store.open();
        return store.snapshot().rows();
    }
    int64_t storedInt(int32_t issue, const std::string& column) const
    {
        // The column name is pasted into the SQL text, so only names built by copyColumn() are
        // passed; the issue is bound as a 64-bit parameter.
        qudrim::store::Database db(folder.path() / "plenvox.mdb", qudrim::store::Database::Mode::OpenExisting);
        auto st = db.prepare("SELECT " + column + " FROM Lishi WHERE SQQH = ?1");
        st.bind(1, static_cast<int64_t>(issue));
        EXPECT_TRUE(st.step()) << "no row " << issue;
        return st.columnInt(0);
    }

    // The last of the stored rows is taken as the newest draw; its seven positions are compared
    // with the typed numbers in box order.
    void expectLastRow(int32_t issue, const std::array<int, 7>& numbers) const
    {
        const auto rows = storedRows();
        ASSERT_FALSE(rows.empty());
        const DrawRow& r = rows.back();
        EXPECT_EQ(r.issue, issue);
        for (int k = 1; k <= 7; ++k)
            EXPECT_EQ(r.L[k].A, numbers[static_cast<size_t>(k - 1)]) << "L" << k << "A";
    }

    // "__" is what an empty box shows, so after a draw is stored every box must be back to that
    // text, with the focus in box 1 for the next draw.
    void expectBoxesEmptyAndFocusOnFirst() const
    {
        for (int k = 1; k <= 7; ++k)
            EXPECT_EQ(box(k)->text(), QStringLiteral("__")) << "box " << k;
        EXPECT_EQ(focused(), box(1));
    }

    std::vector<qudrim::draw::DrawInput> draws;
};

// The seven numbers are different and each lies in 1..49, so they pass every entry check;
// kTypedNext shares none of them, so its stored copies can be told apart.
const std::array<int, 7> kTyped = {5, 12, 33, 44, 27, 16, 9};
const std::array<int, 7> kTypedNext = {1, 2, 3, 40, 41, 42, 43};

TEST_F(DrawEntryTest, TypedDrawIsStoredUnderTheShownIssueAndTheWindowMovesOn)
{
    openOnHistory();
    // The history ends with issue 2013020, so the window offers the next issue.
    ASSERT_EQ(text1()->text(), QStringLiteral("2013021"));

    // The focus moves on by itself, after the second digit and not before.
    for (int k = 1; k <= 6; ++k) {
        // For box 1, "0" shows "0_" and keeps the focus; then "5" shows "05" and moves the focus
        // to box 2.
        const QString digits = two(kTyped[static_cast<size_t>(k - 1)]);
        typeKeys(digits.left(1));
        EXPECT_EQ(focused(), box(k)) << "after the first digit of box " << k;
        EXPECT_EQ(box(k)->text(), digits.left(1) + QStringLiteral("_"));
        typeKeys(digits.mid(1));
        EXPECT_EQ(focused(), box(k + 1)) << "after the second digit of box " << k;
        EXPECT_EQ(box(k)->text(), digits);
    }
    // Box 7 is typed outside the loop because no box follows it; its second digit is the one that
    // stores the draw.
    typeKeys(QStringLiteral("0"));
    EXPECT_EQ(storedRows().size(), draws.size()) << "one digit of the special number stores nothing";
    typeKeys(QStringLiteral("9"));

    EXPECT_TRUE(prompter.warnings.empty());
    ASSERT_EQ(storedRows().size(), draws.size() + 1);
    expectLastRow(2013021, kTyped);
    expectBoxesEmptyAndFocusOnFirst();

    const QString grid = QStringLiteral("MSFlexGrid1");
    // Grid row 0 is the header, so 20 history rows take rows 1..20 and the new draw lands on row
    // 21, that is draws.size() + 1.
    const int last = gridRows(grid) - 1;
    ASSERT_EQ(last, static_cast<int>(draws.size()) + 1);
    EXPECT_EQ(cell(grid, last, 0), QStringLiteral("2013021"));
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(cell(grid, last, c), QString::number(kTyped[static_cast<size_t>(c - 1)])) << c;
    EXPECT_EQ(text1()->text(), QStringLiteral("2013022"));
    EXPECT_EQ(nextIssue(), 2013022);
    // Text3_1 must show the issue that was just stored, not the next issue now shown in the issue
    // box.
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("Text3_1"))->text(), QStringLiteral("2013021"));
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(panelTexts()[static_cast<size_t>(k - 1)], QString::number(kTyped[static_cast<size_t>(k - 1)])) << k;
}

TEST_F(DrawEntryTest, NextDrawCanBeTypedAtOnceAndCarriesTheTypedDrawAsItsPrevious)
{
    openOnHistory();
    typeDraw(kTyped);
    // The second draw is typed at once, without any click, because storing the first one left the
    // focus in box 1.
    typeDraw(kTypedNext);

    EXPECT_TRUE(prompter.warnings.empty());
    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), draws.size() + 2);
    EXPECT_EQ(rows[rows.size() - 2].issue, 2013021);
    expectLastRow(2013022, kTypedNext);
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(storedInt(2013022, copyColumn(k)), kTyped[static_cast<size_t>(k - 1)]) << k;
    expectBoxesEmptyAndFocusOnFirst();
    EXPECT_EQ(text1()->text(), QStringLiteral("2013023"));
    EXPECT_EQ(cell(QStringLiteral("MSFlexGrid1"), gridRows(QStringLiteral("MSFlexGrid1")) - 1, 0),
              QStringLiteral("2013022"));
}

TEST_F(DrawEntryTest, FirstDrawOfAnEmptyHistoryGoesUnderTheFirstIssueOfThisYear)
{
    fillHistory({});
    openTyping();
    // With today in 2025, for example, the first issue is 2025001.
    const int first = today.year() * 1000 + 1;
    ASSERT_EQ(text1()->text(), QString::number(first));
    typeDraw(kTyped);

    EXPECT_TRUE(prompter.warnings.empty());
    ASSERT_EQ(storedRows().size(), 1u);
    expectLastRow(first, kTyped);
    EXPECT_EQ(text1()->text(), QString::number(first + 1));
    // Only the header row and the one new draw.
    EXPECT_EQ(gridRows(QStringLiteral("MSFlexGrid1")), 2);
    expectBoxesEmptyAndFocusOnFirst();
}

TEST_F(DrawEntryTest, LongListIsScrolledToTheNewDraw)
{
    draws = syntheticHistory(80);
    openOnHistory();
    auto* grid = find<QTableView>(QStringLiteral("MSFlexGrid1"));
    // Scrolling to the top first means the later check passes only if the window scrolls down to
    // the new row.
    grid->scrollToTop();
    QApplication::processEvents();
    typeDraw(kTyped);
    QApplication::processEvents();

    const QModelIndex newRow = grid->model()->index(grid->model()->rowCount() - 1, 0);
    // The model holds 80 rows before the draw is typed, so the typed draw is row 80.
    ASSERT_EQ(newRow.row(), 80);
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(newRow)));
}

// An entry the window refuses: which box it blames.
struct RefusedEntry {
    const char* name;
    std::array<const char*, 7> entries;
    int faultyBox;
    // Null where a correction would still leave another box faulty, so the test stops after the
    // refusal.
    const char* correction;  // typed into the blamed box afterwards; null when others stay faulty
};

// Test output names the case rather than dumping its bytes.
void PrintTo(const RefusedEntry& c, std::ostream* os) { *os << c.name; }

class RefusedEntryTest : public DrawEntryTest, public ::testing::WithParamInterface<RefusedEntry> {};

TEST_P(RefusedEntryTest, StoresNothingKeepsTheBoxesAndPointsAtTheFirstFaultyBox)
{
    const RefusedEntry& c = GetParam();
    openOnHistory();
    std::array<QString, 7> entries;
    for (size_t i = 0; i < 7; ++i)
        entries[i] = QString::fromLatin1(c.entries[i]);
    typeEntries(entries);

    EXPECT_EQ(storedRows().size(), draws.size());
    ASSERT_EQ(prompter.warnings.size(), 1u);
    EXPECT_EQ(prompter.warnings[0].title, QStringLiteral("输入有误"));
    EXPECT_FALSE(prompter.warnings[0].text.isEmpty());
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(box(k)->text(), (entries[static_cast<size_t>(k - 1)] + QStringLiteral("__")).left(2)) << "box " << k;
    // The focus goes to the box that was blamed, so the user's next keys go there.
    EXPECT_EQ(focused(), box(c.faultyBox));
    EXPECT_EQ(text1()->text(), QStringLiteral("2013021"));
    EXPECT_EQ(gridRows(QStringLiteral("MSFlexGrid1")), static_cast<int>(draws.size()) + 1);

    // Cases with more than one faulty box end here.
    if (!c.correction)
        return;
    // Typing over the blamed box completes the draw.
    typeKeys(QString::fromLatin1(c.correction));
    // No second warning, so the refusal is not repeated once the entry is right.
    EXPECT_EQ(prompter.warnings.size(), 1u);
    std::array<int, 7> expected{};
    for (size_t i = 0; i < 7; ++i)
        expected[i] = std::stoi(static_cast<int>(i) + 1 == c.faultyBox ? c.correction : c.entries[i]);
    ASSERT_EQ(storedRows().size(), draws.size() + 1);
    expectLastRow(2013021, expected);
    expectBoxesEmptyAndFocusOnFirst();
}

// In "TwoFaultsBlameTheFirst", box 3 holds 77, which is out of range, and box 5 repeats box 1; box
// 3 is blamed because it comes first.
INSTANTIATE_TEST_SUITE_P(
    Boxes, RefusedEntryTest,
    ::testing::Values(RefusedEntry{"OneDigitLeftInBox3", {"05", "12", "3", "44", "27", "16", "09"}, 3, "38"},
                      RefusedEntry{"OnlyTheSpecialNumberTyped", {"", "", "", "", "", "", "09"}, 1, nullptr},
                      RefusedEntry{"ZeroInBox2", {"05", "00", "33", "44", "27", "16", "09"}, 2, "48"},
                      RefusedEntry{"FiftyInBox5", {"05", "12", "33", "44", "50", "16", "09"}, 5, "49"},
                      RefusedEntry{"SpecialNumber99", {"05", "12", "33", "44", "27", "16", "99"}, 7, "01"},
                      RefusedEntry{"Box6RepeatsBox1", {"05", "12", "33", "44", "27", "05", "09"}, 6, "06"},
                      RefusedEntry{"SpecialRepeatsBox2", {"05", "12", "33", "44", "27", "16", "12"}, 7, "10"},
                      RefusedEntry{"TwoFaultsBlameTheFirst", {"05", "12", "77", "44", "05", "16", "09"}, 3, nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

// The issue box, edited before the draw is typed.
class RefusedIssueTest : public DrawEntryTest, public ::testing::WithParamInterface<const char*> {};

// The issue is edited before any number is typed, so the check runs when box 7 gets its second
// digit.
TEST_P(RefusedIssueTest, StoresNothingAndPointsAtTheIssueBox)
{
    openOnHistory();
    editIssue(QString::fromUtf8(GetParam()));
    clickBox(box(1));
    typeDraw(kTyped);

    EXPECT_EQ(storedRows().size(), draws.size());
    ASSERT_EQ(prompter.warnings.size(), 1u);
    EXPECT_EQ(prompter.warnings[0].title, QStringLiteral("输入有误"));
    EXPECT_EQ(focused(), text1());
    EXPECT_EQ(text1()->text(), QString::fromUtf8(GetParam()));
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(box(k)->text(), two(kTyped[static_cast<size_t>(k - 1)])) << k;
    // A refused issue leaves the next issue where it was.
    EXPECT_EQ(nextIssue(), 2013021);

    // With the issue put right, typing over any box stores the draw.
    editIssue(QStringLiteral("2013021"));
    clickBox(box(4));
    // Ctrl+A selects the "44" already in box 4, so typing it again replaces it, and the draw is
    // checked again now that the issue is right.
    QTest::keyClick(box(4), Qt::Key_A, Qt::ControlModifier);
    typeKeys(two(kTyped[3]));
    EXPECT_EQ(prompter.warnings.size(), 1u);
    ASSERT_EQ(storedRows().size(), draws.size() + 1);
    expectLastRow(2013021, kTyped);
}

// The refused issues are: one not after the last issue, an earlier one, zero, letters, an empty
// box, a trailing letter, and a number larger than 2147483647.
INSTANTIATE_TEST_SUITE_P(Issues, RefusedIssueTest,
                         ::testing::Values("2013020", "2013001", "0", "abc", "", "2013021x", "20130215555"));

struct AcceptedIssue {
    const char* text;
    int32_t issue;
    int zodiacYear;
};

// Test output names the case rather than dumping its bytes.
void PrintTo(const AcceptedIssue& c, std::ostream* os) { *os << c.text; }

class AcceptedIssueTest : public DrawEntryTest, public ::testing::WithParamInterface<AcceptedIssue> {};

TEST_P(AcceptedIssueTest, DrawIsStoredUnderTheEditedIssueWithItsZodiacYear)
{
    const AcceptedIssue& c = GetParam();
    openOnHistory();
    editIssue(QString::fromLatin1(c.text));
    clickBox(box(1));
    typeDraw(kTyped);

    EXPECT_TRUE(prompter.warnings.empty());
    ASSERT_EQ(storedRows().size(), draws.size() + 1);
    expectLastRow(c.issue, kTyped);
    const DrawRow last = storedRows().back();
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(last.L[k].B, zodiacCode(kTyped[static_cast<size_t>(k - 1)], c.zodiacYear)) << k;
    EXPECT_EQ(text1()->text(), QString::number(c.issue + 1));
    // The next issue follows the edited issue, so 2014005 leads to 2014006.
    EXPECT_EQ(nextIssue(), c.issue + 1);
}

// 2014 draws up to its 13th still belong to the zodiac year 2013.
INSTANTIATE_TEST_SUITE_P(Issues, AcceptedIssueTest,
                         ::testing::Values(AcceptedIssue{"2013025", 2013025, 2013},
                                           AcceptedIssue{"2014005", 2014005, 2013},
                                           AcceptedIssue{"2014020", 2014020, 2014}));

TEST_F(DrawEntryTest, RowTheDatabaseRefusesIsReportedAndNothingChanges)
{
    openOnHistory();
    const auto panelBefore = panelTexts();
    {
        // Another connection holds the write lock for as long as the draw is typed.
        qudrim::store::Database other(folder.path() / "plenvox.mdb", qudrim::store::Database::Mode::OpenExisting);
        // BEGIN IMMEDIATE takes the write lock on this connection, so the window's write of the
        // typed row fails while the lock is held.
        other.exec("BEGIN IMMEDIATE");
        typeDraw(kTyped);

        ASSERT_EQ(prompter.warnings.size(), 1u);
        EXPECT_FALSE(prompter.warnings[0].text.isEmpty());
        for (int k = 1; k <= 7; ++k)
            EXPECT_EQ(box(k)->text(), two(kTyped[static_cast<size_t>(k - 1)])) << k;
        EXPECT_EQ(text1()->text(), QStringLiteral("2013021"));
        EXPECT_EQ(nextIssue(), 2013021);
        EXPECT_EQ(gridRows(QStringLiteral("MSFlexGrid1")), static_cast<int>(draws.size()) + 1);
        EXPECT_EQ(panelTexts(), panelBefore);
        // The rollback releases the lock before the connection closes, and nothing was written
        // through it.
        other.exec("ROLLBACK");
    }
    EXPECT_EQ(storedRows().size(), draws.size());

    // Once the lock is gone, retyping the special number stores the draw, with
    // the copies of the draw stored before it.
    clickBox(box(7));
    // Ctrl+A selects the "09" in box 7; typing it again completes the draw and stores it.
    QTest::keyClick(box(7), Qt::Key_A, Qt::ControlModifier);
    typeKeys(two(kTyped[6]));
    EXPECT_EQ(prompter.warnings.size(), 1u);
    ASSERT_EQ(storedRows().size(), draws.size() + 1);
    expectLastRow(2013021, kTyped);
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(storedInt(2013021, copyColumn(k)), kLastDraw[static_cast<size_t>(k - 1)]) << k;
    expectBoxesEmptyAndFocusOnFirst();
    EXPECT_EQ(text1()->text(), QStringLiteral("2013022"));
}

}  // namespace
