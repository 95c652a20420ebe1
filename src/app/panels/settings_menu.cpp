/*
 * Builds the 设置 menu that Command9 pops up and keeps the code bases and the years of history read
 * from the settings. Every code-base entry only emits codeBaseChosen, and the help and year
 * entries only emit their signals: the menu never changes a base by itself, and the window answers
 * with setCodeBase or markCodeBase. The event filter on Command9 records how the button was last
 * pressed, and popUp reads that once and clears it. baseOf and pairOf map the same index to a base
 * and to its pair of entries.
 */
#include "app/panels/settings_menu.h"

#include "app/panels/settings_keys.h"
#include "app/panels/settings_store.h"
#include "app/widgets/controls.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPushButton>

namespace qudrim::app {

SettingsMenu::SettingsMenu(QPushButton* Command9, const SettingsStore& settings, QWidget* window)
    : QObject(window), Command9_(Command9), settings_(settings), window_(window)
{
    setObjectName(QStringLiteral("settingsMenu"));
    createMenu();
    // Whether the button is pressed with the mouse or the keyboard decides
    // where its menu opens.
    Command9_->installEventFilter(this);
}

void SettingsMenu::createMenu()
{
    mnuSetup_ = named<QMenu>(QStringLiteral("mnuSetup"), QStringLiteral("设置"), window_);
    // Makes one submenu with two checkable entries named itemName_0 and itemName_1. For example,
    // the second segment entry is named "mnuDscs_1" and emits codeBaseChosen(1, 1).
    auto basePair = [this](const char* subName, const QString& subTitle, std::array<QAction*, 2>& pair,
                           const char* itemName, const QString& caption0, const QString& caption1, int which) {
        QMenu* sub = named<QMenu>(QString::fromLatin1(subName), subTitle, mnuSetup_);
        mnuSetup_->addMenu(sub);
        for (int i = 0; i < 2; ++i) {
            pair[static_cast<size_t>(i)] =
                namedAction(sub, QString::fromLatin1(itemName) + QLatin1Char('_') + QString::number(i),
                            i == 0 ? caption0 : caption1);
            pair[static_cast<size_t>(i)]->setCheckable(true);
            // Qt toggles a checkable action's mark before triggered fires, so the mark can
            // disagree with the base until the window calls setCodeBase or markCodeBase.
            connect(pair[static_cast<size_t>(i)], &QAction::triggered, this,
                    [this, which, i] { emit codeBaseChosen(which, i); });
        }
    };
    basePair("mnuSxCssetup", QStringLiteral("生肖(肖位)参数设置(&S)"), mnuSxcs_, "mnuSxcs",
             QStringLiteral("生肖(肖位)参数0~11"), QStringLiteral("生肖(肖位)参数1~12"), 0);
    basePair("mnuDssetup", QStringLiteral("段数参数设置(&A)"), mnuDscs_, "mnuDscs", QStringLiteral("段数参数0~6"),
             QStringLiteral("段数参数1~7"), 1);
    basePair("mnuBssetup", QStringLiteral("波色参数设置(&B)"), mnuBscs_, "mnuBscs", QStringLiteral("波色参数0~2"),
             QStringLiteral("波色参数1~3"), 2);
    QAction* mk10 = mnuSetup_->addSeparator();
    mk10->setObjectName(QStringLiteral("mk10"));
    QAction* mnuSetDay = namedAction(mnuSetup_, QStringLiteral("mnuSetDay"), QStringLiteral("历史号码更新检索年(&Y)"));
    QAction* mnuFrontPage = namedAction(mnuSetup_, QStringLiteral("mnuFrontPage"), QStringLiteral("软件服务主页(&P)"));
    QAction* mnuDescrb = namedAction(mnuSetup_, QStringLiteral("mnuDescrb"), QStringLiteral("软件介绍说明(&R)"));
    QAction* numYanshiDown =
        namedAction(mnuSetup_, QStringLiteral("numYanshiDown"), QStringLiteral("软件演示说明录像下载(&D)"));

    connect(mnuSetDay, &QAction::triggered, this, [this] { emit yearsKeptAsked(); });
    connect(mnuFrontPage, &QAction::triggered, this, [this] { emit helpPageAsked(QStringLiteral("index.html")); });
    connect(mnuDescrb, &QAction::triggered, this, [this] { emit helpPageAsked(QStringLiteral("manual.html")); });
    connect(numYanshiDown, &QAction::triggered, this, [this] { emit helpPageAsked(QStringLiteral("demo.html")); });
}

void SettingsMenu::loadYearsKept()
{
    // The lunar-new-year and wave-colour tables are fixed tables of the
    // program; only the years of history to keep come from the settings.
    IniSerchDay_ = settings_.readInt16(settingKey::IniSerchDay, 6);
}

void SettingsMenu::loadCodeBases()
{
    // Each base defaults to 1 when its key is missing, and becomes 0 when the stored text does not
    // convert. A base is marked only after it is read.
    bases_.DsIni = settings_.readInt16(settingKey::DsIni, 1);
    bases_.SxIni = settings_.readInt16(settingKey::SxIni, 1);
    markPair(mnuDscs_, bases_.DsIni);
    bases_.BsIni = settings_.readInt16(settingKey::BsIni, 1);
    markPair(mnuBscs_, bases_.BsIni);
    markPair(mnuSxcs_, bases_.SxIni);
}

void SettingsMenu::popUp()
{
    // A click opens the menu at the pointer; Alt+T or the space bar opens it
    // below the button, wherever the pointer happens to be.
    const QPoint at = command9ByMouse_ ? QCursor::pos() : Command9_->mapToGlobal(QPoint(0, Command9_->height()));
    // Cleared after each popup, so a later press opens below the button unless a new mouse release
    // is seen first.
    command9ByMouse_ = false;
    mnuSetup_->popup(at);
}

int& SettingsMenu::baseOf(int which)
{
    // which: 0 zodiac (SxIni), 1 segment (DsIni), 2 wave colour (BsIni).
    int* bases[3] = {&bases_.SxIni, &bases_.DsIni, &bases_.BsIni};
    // which must be 0, 1 or 2; nothing here checks it.
    return *bases[which];
}

const std::array<QAction*, 2>& SettingsMenu::pairOf(int which) const
{
    const std::array<QAction*, 2>* pairs[3] = {&mnuSxcs_, &mnuDscs_, &mnuBscs_};
    return *pairs[which];
}

void SettingsMenu::setCodeBase(int which, int index)
{
    // The index is stored as given, so any other value is kept but leaves both entries of the pair
    // unmarked.
    baseOf(which) = index;
    markPair(pairOf(which), index);
}

void SettingsMenu::markCodeBase(int which) { markPair(pairOf(which), baseOf(which)); }

void SettingsMenu::markPair(const std::array<QAction*, 2>& pair, int base)
{
    pair[0]->setChecked(false);
    pair[1]->setChecked(false);
    if (base == 0 || base == 1)
        pair[static_cast<size_t>(base)]->setChecked(true);
}

bool SettingsMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Command9_) {
        // A mouse release sets the flag, while the Alt+T shortcut or a key press clears it, so the
        // last way of pressing decides where popUp opens.
        if (event->type() == QEvent::MouseButtonRelease)
            command9ByMouse_ = true;
        else if (event->type() == QEvent::Shortcut || event->type() == QEvent::KeyPress)
            command9ByMouse_ = false;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qudrim::app
