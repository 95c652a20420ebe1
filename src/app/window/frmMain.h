// The one window of the program: the entry boxes of the newest draw, the
// base-draw panel with the search options, the command buttons, the result
// grids and the history list. Each panel builds its own controls and says
// what the user asked; the window places the panels, sets the tab order
// from theirs, runs each command (app/commands) and tells the panels what
// to show; the history object holds the history database and tells the
// panels of every change.
#pragma once

#include "app/commands/command_context.h"
#include "app/commands/search_request.h"
#include "app/panels/base_draw_panel.h"
#include "app/panels/command_buttons.h"
#include "app/panels/entry_panel.h"
#include "app/panels/history_list_panel.h"
#include "app/panels/result_grids.h"
#include "app/panels/search_options_panel.h"
#include "app/panels/settings_menu.h"
#include "app/panels/settings_store.h"
#include "app/session/history_session.h"
#include "app/window/window_options.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace qudrim::app {
class DialogPrompter;
class Prompter;
}  // namespace qudrim::app

class frmMain : public QWidget {
    Q_OBJECT
public:
    // Every file of the program (the history database, the help pages) is
    // looked up in programFolder. When another window holds the history of
    // that folder, the window says so and goes no further: it reads and
    // writes nothing, and holdsHistory() is false.
    explicit frmMain(const QString& programFolder, qudrim::app::WindowOptions options = {}, QWidget* parent = nullptr);
    ~frmMain() override;

    // False when another window had the history of the program folder: this
    // one is to be closed at once.
    bool holdsHistory() const { return !refused_; }

signals:
    // The window has closed for good, the history given up: the program may
    // end. (The window hides at once when it is closed, so Qt never sees the
    // last visible window close.)
    void closedForGood();

protected:
    // Closing hides the window at once; once the command running has ended,
    // the last search's marks are written, the history closed and given up
    // off the window's thread, and a failure told; then the window closes.
    // Commands asked for and not yet begun are dropped.
    void closeEvent(QCloseEvent* event) override;

private:
    // The panels placed side by side, the tab order made of theirs, and
    // which command each button, menu entry and panel's request runs.
    void placePanels();
    void connectPanels();

    // Start-up: what runs while the window is created (Form_Initialize) and
    // loaded (Form_Load), step by step and in this order, and what ends the
    // window's hold on the history. A step that fails is skipped and the
    // next one runs.
    // One program per history: false, and said so, when another window
    // holds the history of the program folder.
    bool takeHistory();
    void Form_Initialize();
    void Form_Load();
    void openDatabase();
    void closeHistory();

    // The one way the window follows a change of the history: the list,
    // then the next issue with the end of the search range, then the panel,
    // as far as the change asks.
    void followHistory(const qudrim::app::HistoryChange& change);
    void QihaoXianshi();
    void ShangqiXianshi();

    // Every command runs through here: the buttons, the menu entries (the
    // history menu's and the settings menu's, the menu's own button
    // included), the grids' double clicks and a draw completed in the entry
    // boxes. First, at once, the lost-focus handler of a box still being
    // typed in runs (runPendingBoxHandler), so that the command sees the
    // box's value as its handler takes it: a mnemonic or a menu command can
    // run while a box still has the focus. The command then waits for its
    // turn (HistorySession::command): a command clicked while another works
    // runs once that one has ended, the window answering meanwhile. In its
    // turn, the one step before every command: the history settles
    // (HistorySession::settle) on the history's thread: the last search's
    // marks are written, and the read view catches up with what another
    // program wrote meanwhile (the database's count of other connections'
    // commits, read in the same read transaction as the draws, and the
    // connection told apart), the list, the next issue and the panel with
    // it. Then `run`, which reads the panels as they are by then. When
    // settling fails the user is told (the grids emptied when the marks
    // were lost), and `refused` runs instead of the command.
    void command(std::function<void()> run, std::function<void()> refused = {});
    void runPendingBoxHandler();
    void reportUnsettled(const qudrim::app::Settled& settled);
    qudrim::app::CommandContext context();

    // The handlers: each runs its command through command(), and tells the
    // panels what to show once it has answered.
    void Command1_Click();
    void Command2_Click();
    void cmdRdLst_Click();
    void Command21_Click();
    void Command3_Click();
    void Command4_Click();
    void Command9_Click();
    void mnuDcls_Click();
    void mnuErase_Click();
    void mnuClear_Click();
    void mnuDlzd_Click();
    void mnuEszhzd_Click();
    void mnuCodeBase_Click(int which, int index);
    void mnuSetDay_Click();
    void openHelpPage(const QString& fileName);
    void MSFlexGrid1_DblClick();
    void MSFlexGrid2_DblClick();
    void MSFlexGrid3_DblClick();
    // A draw completed in the entry boxes, `shownIssue` the issue shown as it was.
    void storeTypedDraw(const QString& shownIssue);
    // What a search came to, in the grids and the option frames.
    void showSearch(const qudrim::app::SearchRequest& request, const qudrim::app::SearchAnswer& answer);

    QString programFolder_;
    qudrim::app::Today today_;
    std::unique_ptr<qudrim::app::DialogPrompter> ownDialogs_;
    qudrim::app::Prompter* prompter_ = nullptr;
    qudrim::app::SettingsStore settings_;
    qudrim::app::HistorySession history_;
    // The panels, children of the window, each built in the order it needs
    // what the one before it keeps. C++ takes them away in the reverse order,
    // before QWidget's destructor would, so each goes before the history, the
    // settings and the prompter it reads.
    qudrim::app::CommandButtons buttons_;
    qudrim::app::SettingsMenu settingsMenu_;
    qudrim::app::EntryPanel entry_;
    qudrim::app::SearchOptionsPanel options_;
    qudrim::app::BaseDrawPanel base_;
    qudrim::app::ResultGrids results_;
    qudrim::app::HistoryListPanel list_;
    qudrim::app::ImportPace importPace_;
    int lockWaitAtClosingMs_;
    bool refused_ = false;
    bool closing_ = false;
};
