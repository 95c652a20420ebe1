// "软件设置(&T)" and its menu: the code bases of the zodiac, segment and wave
// colour (with their check marks), the years of history the online update
// keeps, and the help pages shipped beside the program. The menu says which
// entry the user chose; the window runs its command and tells the menu
// what is in force.
#pragma once

#include "domain/attribute_kind.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

class QAction;
class QMenu;
class QPushButton;
class QWidget;

namespace qudrim::app {

class SettingsStore;

class SettingsMenu final : public QObject {
    Q_OBJECT
public:
    // The menu belongs to `Command9`, its settings are read from `settings`.
    SettingsMenu(QPushButton* Command9, const SettingsStore& settings, QWidget* window);

    const CodeBases& bases() const { return bases_; }
    int16_t yearsKept() const { return IniSerchDay_; }

    // Start-up: the years of history to keep, then the code bases and their
    // check marks.
    void loadYearsKept();
    void loadCodeBases();

    // Pops the menu up: at the pointer after a click of Command9, below the
    // button when Alt+T or the space bar pressed it.
    void popUp();
    // The code base `which` (0 SxIni, 1 DsIni, 2 BsIni) is `index` from now
    // on, its pair of entries marked so.
    void setCodeBase(int which, int index);
    // The pair of entries of `which` marked again as the base in force: a
    // click toggled an entry's mark without changing the base.
    void markCodeBase(int which);
    void setYearsKept(int16_t years) { IniSerchDay_ = years; }

signals:
    // A code-base entry: the code base `which` asked to count from `index`.
    void codeBaseChosen(int which, int index);
    // "历史号码更新检索年(&Y)".
    void yearsKeptAsked();
    // A help entry: the page `fileName` of the help shipped beside the program.
    void helpPageAsked(const QString& fileName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Of a pair of code-base entries only the one of the base in force
    // carries a check mark; a base other than 0 or 1 marks neither.
    static void markPair(const std::array<QAction*, 2>& pair, int base);
    void createMenu();
    int& baseOf(int which);
    const std::array<QAction*, 2>& pairOf(int which) const;

    QPushButton* Command9_;
    const SettingsStore& settings_;
    QWidget* window_;
    CodeBases bases_{0, 0, 0};  // SxIni, DsIni, BsIni
    int16_t IniSerchDay_ = 0;
    bool command9ByMouse_ = false;  // the button was last pressed with the mouse

    QMenu* mnuSetup_ = nullptr;
    std::array<QAction*, 2> mnuSxcs_{};
    std::array<QAction*, 2> mnuDscs_{};
    std::array<QAction*, 2> mnuBscs_{};
};

}  // namespace qudrim::app
