/*
 * Checks that the whole window saves the options the user picks under their settings keys and
 * restores them after a restart. It also checks how stored texts that are valid, unconvertible or
 * out of range come back as control states and search option values. Each test may preset keys
 * with storeSetting, then calls openActive and drives controls by clicks, typing and menu
 * triggers. It reads the outcome through storedSetting, searchOptions and codeBases. The settings
 * store outlives window.reset(), so a second openActive reads what the first window wrote. Typed
 * boxes must lose the focus, through leaveBox, before their value counts.
 */
#include "app/window_actions.h"
#include "app/window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <map>

using namespace qudrim::testing;

namespace {

// Builds a control name from a prefix and an index, so indexed("mnuSxcs", 0) gives "mnuSxcs_0".
// Callers take toLatin1().constData() within one full expression, so the temporary bytes last
// until w() has used them.
QString indexed(const char* name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

class SettingsTest : public WindowTest {
protected:
    // The window is activated as well as opened so that focus moves, and the handlers that run
    // when a box is left, behave as they do for a user.
    frmMain& openActive()
    {
        open();
        activate(window.get());
        return *window;
    }
    // Wraps the fixture's find, so each missing control is reported by that lookup.
    template <class T> T* w(const char* name) const { return find<T>(QString::fromLatin1(name)); }
    // Reading through QAbstractButton lets one helper serve radio buttons and check boxes alike.
    bool checked(const char* name) const { return w<QAbstractButton>(name)->isChecked(); }
    // Clicking a box that has no handler of its own moves the focus away.
    void leaveBox() { clickBox(w<QLineEdit>("Text3_1")); }
};

TEST_F(SettingsTest, OptionsChosenByTheUserAreBackAfterARestart)
{
    // A history is loaded so the search range has a first issue to count from when N changes.
    fillHistory(history2013());
    openActive();
    clickButton(w<QRadioButton>("Option1_0"));  // 固定位
    clickButton(w<QRadioButton>("Option1_2"));  // 前N期
    clickButton(w<QRadioButton>("Option2_5"));  // 顺序码
    clickButton(w<QRadioButton>("Option3_1"));  // search type 生肖
    clickButton(w<QRadioButton>("Option4_6"));  // result type 波色
    clickButton(w<QRadioButton>("Option6_1"));  // pool 平码
    // The combo box and the mask box save only when they lose the focus, so each typeOver is
    // followed by leaveBox.
    typeOver(w<QComboBox>("Combo1"), QStringLiteral("4"));
    leaveBox();
    typeOver(w<QLineEdit>("MaskEdBox2"), QStringLiteral("5"));
    leaveBox();
    // Each menu trigger is followed by settleHistory before the next step.
    w<QAction>("mnuSxcs_0")->trigger();
    settleHistory();
    w<QAction>("mnuBscs_0")->trigger();
    settleHistory();

    // One key per control touched above, with booleans stored as "True" or "False". For example,
    // Option1_0 gives bolZyw "False", Option4_6 gives intXianshiLei "6", and menu entry mnuSxcs_0
    // gives SxIni "0".
    const std::map<QString, QString> expected =
        {{QStringLiteral("bolZyw"), QStringLiteral("False")},    {QStringLiteral("bolSq"), QStringLiteral("False")},
         {QStringLiteral("bolLdm"), QStringLiteral("False")},    {QStringLiteral("intLei"), QStringLiteral("1")},
         {QStringLiteral("intXianshiLei"), QStringLiteral("6")}, {QStringLiteral("bolZhpm"), QStringLiteral("True")},
         {QStringLiteral("intZhWSetup"), QStringLiteral("4")},   {QStringLiteral("intPreQi"), QStringLiteral("5")},
         {QStringLiteral("SxIni"), QStringLiteral("0")},         {QStringLiteral("BsIni"), QStringLiteral("0")}};
    for (const auto& [key, text] : expected)
        EXPECT_EQ(storedSetting(key), text) << key.toStdString();
    // The range start follows N at once: 2013001 + 5.
    EXPECT_EQ(w<QLineEdit>("Text3_0")->text(), QStringLiteral("2013006"));

    // Destroying the window leaves the settings store in place, so the second openActive rebuilds
    // every control from the keys written above.
    window.reset();
    openActive();
    EXPECT_TRUE(checked("Option1_0"));
    EXPECT_FALSE(w<QCheckBox>("Check2")->isVisible());
    EXPECT_TRUE(checked("Option1_2"));
    EXPECT_TRUE(checked("Option2_5"));
    // Exactly one button in each eight-button group is checked: index 1 for the search type and
    // index 6 for the result type.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(checked(indexed("Option3", k).toLatin1().constData()), k == 1) << k;
        EXPECT_EQ(checked(indexed("Option4", k).toLatin1().constData()), k == 6) << k;
    }
    EXPECT_TRUE(checked("Option6_1"));
    EXPECT_EQ(w<QComboBox>("Combo1")->currentText(), QStringLiteral("4"));
    EXPECT_EQ(w<QLineEdit>("MaskEdBox2")->text(), QStringLiteral("5"));
    EXPECT_TRUE(w<QAction>("mnuSxcs_0")->isChecked());
    EXPECT_FALSE(w<QAction>("mnuSxcs_1")->isChecked());
    EXPECT_TRUE(w<QAction>("mnuBscs_0")->isChecked());
    // DsIni was never changed, so its pair keeps entry 1 from the defaults.
    EXPECT_TRUE(w<QAction>("mnuDscs_1")->isChecked());
    EXPECT_EQ(w<QLineEdit>("Text3_0")->text(), QStringLiteral("2013006"));

    const auto& s = searchOptions();
    EXPECT_FALSE(s.bolZyw);
    EXPECT_FALSE(s.bolSq);
    EXPECT_FALSE(s.bolLdm);
    EXPECT_EQ(s.intLei, 1);
    EXPECT_EQ(s.intXianshiLei, 6);
    EXPECT_TRUE(s.bolZhpm);
    EXPECT_EQ(s.intZhWSetup, 4);
    EXPECT_EQ(s.intPreQi, 5);
    // Only the two code bases chosen from the menu read 0; DsIni keeps its default of 1.
    EXPECT_EQ(codeBases(), (qudrim::CodeBases{0, 1, 0}));
    // strQz reads 'D' after this restart, where a first start gives 'L'.
    EXPECT_EQ(panelState().strQz, 'D');
    // Restoring the options saved them again, unchanged.
    for (const auto& [key, text] : expected)
        EXPECT_EQ(storedSetting(key), text) << key.toStdString();
}

// A click on any button of this frame writes both bolZyw and bolSq, not only the key of the pair
// the button belongs to.
TEST_F(SettingsTest, EveryPositionClickSavesBothPositionAndCompareKeys)
{
    openActive();
    clickButton(w<QRadioButton>("Option1_2"));  // 前N期 while 自由位 stays
    EXPECT_EQ(storedSetting(QStringLiteral("bolZyw")), QStringLiteral("True"));
    EXPECT_EQ(storedSetting(QStringLiteral("bolSq")), QStringLiteral("False"));
    // Check2 is visible only while 自由位 (Option1_1) is chosen.
    EXPECT_TRUE(w<QCheckBox>("Check2")->isVisible());
    clickButton(w<QRadioButton>("Option1_0"));  // 固定位 hides the check box whatever the compared draw
    EXPECT_EQ(storedSetting(QStringLiteral("bolZyw")), QStringLiteral("False"));
    EXPECT_EQ(storedSetting(QStringLiteral("bolSq")), QStringLiteral("False"));
    EXPECT_FALSE(w<QCheckBox>("Check2")->isVisible());
    clickButton(w<QRadioButton>("Option1_3"));
    EXPECT_FALSE(w<QCheckBox>("Check2")->isVisible());
    EXPECT_EQ(storedSetting(QStringLiteral("bolSq")), QStringLiteral("True"));
    clickButton(w<QRadioButton>("Option1_1"));
    EXPECT_TRUE(w<QCheckBox>("Check2")->isVisible());
    EXPECT_EQ(storedSetting(QStringLiteral("bolZyw")), QStringLiteral("True"));
}

// Option1_2 and Option1_3 act as one exclusive pair in both directions, and bolSq follows
// whichever is checked.
TEST_F(SettingsTest, CompareButtonsAreExclusiveBothWays)
{
    openActive();
    clickButton(w<QRadioButton>("Option1_2"));
    EXPECT_TRUE(checked("Option1_2"));
    EXPECT_FALSE(checked("Option1_3"));
    EXPECT_FALSE(searchOptions().bolSq);
    clickButton(w<QRadioButton>("Option1_3"));
    EXPECT_FALSE(checked("Option1_2"));
    EXPECT_TRUE(checked("Option1_3"));
    EXPECT_TRUE(searchOptions().bolSq);
    clickButton(w<QRadioButton>("Option1_3"));  // clicking the chosen one keeps it
    EXPECT_TRUE(checked("Option1_3"));
}

// Only bolSq is stored, so every other key takes its default at start-up.
TEST_F(SettingsTest, StoredDrawNBeforeLeavesOnlyItsButtonChosen)
{
    storeSetting(QStringLiteral("bolSq"), QStringLiteral("False"));
    openActive();
    EXPECT_TRUE(checked("Option1_2"));
    EXPECT_FALSE(checked("Option1_3"));
}

// Unchecking Check2 writes nothing until the focus leaves it; then intIdfTm is stored as "0".
TEST_F(SettingsTest, SpecialNumberBoxIsSavedWhenLeftAndRestored)
{
    openActive();
    auto* check2 = w<QCheckBox>("Check2");
    clickButton(check2);
    EXPECT_FALSE(check2->isChecked());
    leaveBox();
    EXPECT_EQ(storedSetting(QStringLiteral("intIdfTm")), QStringLiteral("0"));
    window.reset();
    openActive();
    EXPECT_FALSE(w<QCheckBox>("Check2")->isChecked());
    // After the restart Check2 is visible again, because bolZyw was never stored and defaults to
    // 自由位.
    EXPECT_TRUE(w<QCheckBox>("Check2")->isVisible());
}

// A stored bolZyw of "False" hides Check2, but its checked state still follows intIdfTm.
TEST_F(SettingsTest, StoredFixedPositionsHideTheSpecialNumberBoxWhateverItsValue)
{
    storeSetting(QStringLiteral("bolZyw"), QStringLiteral("False"));
    storeSetting(QStringLiteral("intIdfTm"), QStringLiteral("1"));
    openActive();
    EXPECT_TRUE(checked("Option1_0"));
    EXPECT_FALSE(checked("Option1_1"));
    EXPECT_FALSE(w<QCheckBox>("Check2")->isVisible());
    EXPECT_TRUE(checked("Check2"));
}

// Text outside 1..6, whether a number or not, is refused on leaving. The variable and the stored
// key stay 5, and the combo box shows "5" again.
TEST_F(SettingsTest, CombinationSizeTakesOnlyOneToSixAndKeepsItsValueForOtherText)
{
    openActive();
    auto* combo = w<QComboBox>("Combo1");
    typeOver(combo, QStringLiteral("5"));
    leaveBox();
    EXPECT_EQ(searchOptions().intZhWSetup, 5);
    EXPECT_EQ(storedSetting(QStringLiteral("intZhWSetup")), QStringLiteral("5"));
    for (const char* refused : {"9", "x"}) {
        typeOver(combo, QString::fromLatin1(refused));
        leaveBox();
        EXPECT_EQ(searchOptions().intZhWSetup, 5) << refused;
        EXPECT_EQ(storedSetting(QStringLiteral("intZhWSetup")), QStringLiteral("5")) << refused;
        EXPECT_EQ(combo->currentText(), QStringLiteral("5")) << refused;
    }
}

// A stored text that does not convert gives the variable's zero value, not
// the key's default, and the control shows that.
TEST_F(SettingsTest, UnconvertibleStoredTextsGiveZeroNotTheDefault)
{
    // Every key gets an unconvertible text first. The two lines below then overwrite intLei with a
    // valid value and intXianshiLei with a partly numeric one.
    for (const char* key : {"bolZyw", "bolSq", "bolLdm", "intPreQi", "intZhWSetup", "intIdfTm", "SxIni", "DsIni",
                            "BsIni", "IniSerchDay", "intLei", "intXianshiLei"})
        storeSetting(QString::fromLatin1(key), QStringLiteral("abc"));
    storeSetting(QStringLiteral("intLei"), QStringLiteral("3"));  // kept valid, to see 0 elsewhere
    // "2x" is not read as 2; the checks below expect 0 for it.
    storeSetting(QStringLiteral("intXianshiLei"), QStringLiteral("2x"));
    openActive();
    // Each boolean that fails to convert reads as false, so the button opposite each default is
    // chosen: 固定位, 前N期 and 顺序码.
    EXPECT_TRUE(checked("Option1_0"));
    EXPECT_FALSE(w<QCheckBox>("Check2")->isVisible());
    EXPECT_FALSE(checked("Check2"));
    EXPECT_TRUE(checked("Option1_2"));
    EXPECT_TRUE(checked("Option2_5"));
    // intLei keeps its valid 3, while intXianshiLei falls to 0.
    EXPECT_TRUE(checked("Option3_3"));
    EXPECT_TRUE(checked("Option4_0"));
    // intPreQi reads 0, and the mask box shows that 0 rather than the default 2.
    EXPECT_EQ(w<QLineEdit>("MaskEdBox2")->text(), QStringLiteral("0"));
    // A combination size outside 1..6 is read as 2.
    EXPECT_EQ(w<QComboBox>("Combo1")->currentText(), QStringLiteral("2"));
    // Each code base reads 0, so entry 0 of each menu pair is checked.
    for (const char* pair : {"mnuSxcs", "mnuDscs", "mnuBscs"}) {
        EXPECT_TRUE(w<QAction>(indexed(pair, 0).toLatin1().constData())->isChecked()) << pair;
        EXPECT_FALSE(w<QAction>(indexed(pair, 1).toLatin1().constData())->isChecked()) << pair;
    }
    const auto& s = searchOptions();
    EXPECT_FALSE(s.bolZyw);
    EXPECT_FALSE(s.bolSq);
    EXPECT_FALSE(s.bolLdm);
    EXPECT_EQ(s.intPreQi, 0);
    EXPECT_EQ(s.intZhWSetup, 2);
    // IniSerchDay converts to 0 years, not the default 6 seen at first start.
    EXPECT_EQ(yearsKept(), 0);
    EXPECT_EQ(s.intXianshiLei, 0);
    EXPECT_EQ(codeBases(), (qudrim::CodeBases{0, 0, 0}));
}

// Indexes beyond their option group or menu pair select nothing; the
// variable keeps the value read.
TEST_F(SettingsTest, OutOfRangeIndexesSelectNoButtonOrMenuEntry)
{
    // Each stored index lies outside its group or menu pair, and a history is loaded as well.
    storeSetting(QStringLiteral("intLei"), QStringLiteral("9"));
    storeSetting(QStringLiteral("intXianshiLei"), QStringLiteral("12"));
    storeSetting(QStringLiteral("SxIni"), QStringLiteral("5"));
    storeSetting(QStringLiteral("DsIni"), QStringLiteral("-1"));
    fillHistory(history2013());
    openActive();
    const auto& s = searchOptions();
    // The variables keep the out-of-range values that were read, even though no control shows
    // them.
    EXPECT_EQ(s.intLei, 9);
    EXPECT_EQ(s.intXianshiLei, 12);
    for (int k = 1; k < 8; ++k) {
        EXPECT_FALSE(checked(indexed("Option3", k).toLatin1().constData())) << k;
        EXPECT_FALSE(checked(indexed("Option4", k).toLatin1().constData())) << k;
    }
    // A code base of 5 or -1 checks neither entry of its menu pair.
    for (const char* pair : {"mnuSxcs", "mnuDscs"})
        for (int i = 0; i < 2; ++i)
            EXPECT_FALSE(w<QAction>(indexed(pair, i).toLatin1().constData())->isChecked()) << pair << i;
    // Both code bases reach codeBases() unchanged.
    EXPECT_EQ(codeBases().SxIni, 5);
    EXPECT_EQ(codeBases().DsIni, -1);
    // Nothing wrote the out-of-range values over.
    EXPECT_EQ(storedSetting(QStringLiteral("intLei")), QStringLiteral("9"));
    EXPECT_EQ(storedSetting(QStringLiteral("intXianshiLei")), QStringLiteral("12"));
}

// Opening and closing the window without user input leaves these keys absent.
TEST_F(SettingsTest, ReadingTheSettingsCreatesNoKey)
{
    openActive();
    window.reset();
    // Start-up saves the options it selects; it writes the code bases,
    // years, N and the size only when the user changes them.
    for (const char* key : {"intPreQi", "intZhWSetup", "SxIni", "DsIni", "BsIni", "IniSerchDay", "intIdfTm"})
        EXPECT_TRUE(storedSetting(QString::fromLatin1(key)).isEmpty()) << key;
}

}  // namespace
