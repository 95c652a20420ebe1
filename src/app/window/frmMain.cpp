#include "app/window/frmMain.h"

#include "app/commands/commands.h"
#include "app/commands/search_frame.h"
#include "app/desktop/file_paths.h"
#include "app/desktop/prompter.h"
#include "app/session/session_warnings.h"
#include "app/widgets/controls.h"
#include "history/workbook.h"

#include <QAction>
#include <QBoxLayout>
#include <QPushButton>

using namespace qudrim;

frmMain::frmMain(const QString& programFolder, app::WindowOptions options, QWidget* parent)
    : QWidget(parent), programFolder_(programFolder), today_(std::move(options.today)),
      ownDialogs_(options.prompter ? nullptr : std::make_unique<app::DialogPrompter>()),
      prompter_(options.prompter ? options.prompter : ownDialogs_.get()), history_(app::toPath(programFolder), this),
      buttons_(this), settingsMenu_(buttons_.Command9(), settings_, this), entry_(history_, today_, this),
      options_(history_, settings_, this), base_(history_, options_.state(), settingsMenu_.bases(), this),
      results_(this), list_(history_, this), importPace_(options.importPace),
      lockWaitAtClosingMs_(options.lockWaitAtClosingMs)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Qudrim 彩票历史分析"));
    history_.setObjectName(QStringLiteral("historySession"));
    if (options.compactionPause)
        history_.setCompactionPause(std::move(options.compactionPause));
    placePanels();
    connectPanels();
    resize(1270, 690);

    // Before anything reads a setting or the history: a window refused the
    // history reads and writes nothing at all.
    if (!takeHistory())
        return;
    Form_Initialize();
    Form_Load();
}

frmMain::~frmMain() { closeHistory(); }

void frmMain::closeEvent(QCloseEvent* event)
{
    if (refused_ || history_.closed()) {
        QWidget::closeEvent(event);
        return;
    }
    // The window goes at once; it closes for good once the history is given up.
    event->ignore();
    hide();
    if (closing_)
        return;
    closing_ = true;
    history_.close(lockWaitAtClosingMs_, [this](const app::Closed& closed) {
        app::warnClosingFailures(*prompter_, this, history_, closed);
        close();
        emit closedForGood();
    });
}

// ---------------------------------------------------------------- the panels

void frmMain::placePanels()
{
    // The entry boxes over the base-draw panel, the option frames beside
    // them; the command buttons and the result grids below; the history
    // list on the right, as high as the window.
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(&entry_);
    column->addSpacing(2);
    column->addWidget(&base_);

    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addLayout(column);
    top->setAlignment(column, Qt::AlignTop);
    top->addWidget(&options_, 1, Qt::AlignTop);

    auto* leftSide = new QVBoxLayout;
    leftSide->setSpacing(6);
    leftSide->addLayout(top);
    leftSide->addWidget(&buttons_);
    leftSide->addWidget(&results_, 1);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(5);
    root->addLayout(leftSide, 1);
    root->addWidget(&list_);

    // Tab moves through the panels in the order they are read, each in its own order.
    app::chainTabOrder(entry_.tabOrder() + base_.tabOrder() + options_.tabOrder() + buttons_.tabOrder() +
                       results_.tabOrder() + list_.tabOrder());
}

void frmMain::connectPanels()
{
    using namespace qudrim::app;
    connect(buttons_.Command1(), &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(options_.Command2(), &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(buttons_.cmdRdLst(), &QPushButton::clicked, this, [this] { cmdRdLst_Click(); });
    connect(buttons_.Command21(), &QPushButton::clicked, this, [this] { Command21_Click(); });
    connect(buttons_.Command3(), &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(buttons_.Command4(), &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(buttons_.Command9(), &QPushButton::clicked, this, [this] { Command9_Click(); });

    connect(list_.mnuDcls(), &QAction::triggered, this, [this] { mnuDcls_Click(); });
    connect(list_.mnuErase(), &QAction::triggered, this, [this] { mnuErase_Click(); });
    connect(list_.mnuClear(), &QAction::triggered, this, [this] { mnuClear_Click(); });
    connect(list_.mnuDlzd(), &QAction::triggered, this, [this] { mnuDlzd_Click(); });
    connect(list_.mnuEszhzd(), &QAction::triggered, this, [this] { mnuEszhzd_Click(); });

    connect(&settingsMenu_, &SettingsMenu::codeBaseChosen, this,
            [this](int which, int index) { mnuCodeBase_Click(which, index); });
    connect(&settingsMenu_, &SettingsMenu::yearsKeptAsked, this, [this] { mnuSetDay_Click(); });
    connect(&settingsMenu_, &SettingsMenu::helpPageAsked, this,
            [this](const QString& fileName) { openHelpPage(fileName); });

    connect(&entry_, &EntryPanel::drawTyped, this, [this](const QString& shownIssue) { storeTypedDraw(shownIssue); });

    connect(&list_, &HistoryListPanel::doubleClicked, this, [this] { MSFlexGrid1_DblClick(); });
    connect(&results_, &ResultGrids::hitsDoubleClicked, this, [this] { MSFlexGrid2_DblClick(); });
    connect(&results_, &ResultGrids::tallyDoubleClicked, this, [this] { MSFlexGrid3_DblClick(); });

    // Every change of the history reaches the window's parts one way.
    connect(&history_, &HistorySession::historyChanged, this,
            [this](const HistoryChange& change) { followHistory(change); });
    connect(&options_, &SearchOptionsPanel::baseDrawChanged, this, [this] { ShangqiXianshi(); });
    connect(&options_, &SearchOptionsPanel::baseDrawChanged, this,
            [this] { results_.followComparedDraw(options_.state().bolSq); });

    // A search's result shows as its search made it; its marks are written
    // after it shows, and a search run again as they were written shows anew.
    connect(&history_, &HistorySession::searchRedone, &results_, &ResultGrids::showResult);
    connect(&history_, &HistorySession::marksFailed, this, [this](const QString& detail, qudrim::store::Failure cause) {
        results_.clearAgain();
        reportSearchFailure(*prompter_, this, history_, detail, cause);
    });
    connect(&history_, &HistorySession::viewFailed, this,
            [this](const Settled& failure) { warnViewNotFollowing(*prompter_, this, history_, failure); });
}

void frmMain::followHistory(const app::HistoryChange& change)
{
    using Shown = app::HistoryChange::Shown;
    if (change.shown != Shown::NextIssueOnly)
        list_.fitColumnsAndShowLast();
    if (change.shown == Shown::ListOnly)
        return;
    QihaoXianshi();
    if (change.shown == Shown::Everything)
        ShangqiXianshi();
}

void frmMain::QihaoXianshi()
{
    entry_.showNextIssue();
    options_.showRangeEnd();
}

void frmMain::ShangqiXianshi() { base_.ShangqiXianshi(); }

// ---------------------------------------------------------------- start-up

bool frmMain::takeHistory()
{
    // A lock that cannot be taken at all keeps the history closed; the
    // opening then says why.
    if (history_.lock().kind != store::LockOutcome::Kind::HeldElsewhere)
        return true;
    refused_ = true;
    app::warnHistoryHeldElsewhere(*prompter_, this, history_);
    return false;
}

void frmMain::Form_Initialize()
{
    // The years of history the online update keeps; every other table of
    // the program is fixed.
    settingsMenu_.loadYearsKept();
}

void frmMain::Form_Load()
{
    // The code bases and their check marks first: every refresh of the panel
    // names the values by them.
    settingsMenu_.loadCodeBases();

    // The history database and the read view.
    openDatabase();

    // Every search option from the settings; selecting a button runs its
    // handler, as a click does, and later steps set the final state.
    options_.loadSettings();

    // The tally grid has its column widths before the first search.
    results_.setTallyColumnWidths();

    // The next issue, and the search range in issue numbers from the first
    // stored draw to the last.
    QihaoXianshi();
    options_.showWholeRange();

    // The base-draw panel, on tab 1. The option handlers above refreshed it
    // with options not all read yet; without a base draw a refresh leaves
    // the boxes as they are, so they start again from empty.
    base_.clear();
    ShangqiXianshi();

    // The history list, from the read view opened with the database.
    list_.fill();
}

void frmMain::openDatabase()
{
    if (!history_.open())
        app::warnHistoryNotOpened(*prompter_, this, history_);
    else if (!history_.writable())
        app::warnHistoryReadOnly(*prompter_, this, history_);
}

void frmMain::closeHistory()
{
    if (refused_ || history_.closed())
        return;
    app::warnClosingFailures(*prompter_, this, history_, history_.closeNow(lockWaitAtClosingMs_));
}

// ---------------------------------------------------------------- the commands

app::CommandContext frmMain::context() { return {this, *prompter_, history_, programFolder_}; }

void frmMain::command(std::function<void()> run, std::function<void()> refused)
{
    runPendingBoxHandler();
    history_.command([this, run = std::move(run), refused = std::move(refused)] {
        history_.settle([this, run, refused](const app::Settled& settled) {
            if (settled.ok()) {
                run();
                return;
            }
            reportUnsettled(settled);
            if (refused)
                refused();
        });
    });
}

void frmMain::runPendingBoxHandler()
{
    QWidget* focused = focusWidget();
    if (focused && !options_.runBoxHandler(focused))
        base_.runBoxHandler(focused);
}

void frmMain::reportUnsettled(const app::Settled& settled)
{
    // The grids showed a search whose marks are now lost.
    if (settled.fault == app::Settled::Fault::MarksNotWritten)
        results_.clearAgain();
    app::warnCommandNotRun(*prompter_, this, history_, settled);
}

void frmMain::storeTypedDraw(const QString& shownIssue)
{
    command([this, shownIssue] {
        app::storeTypedDraw(context(), entry_.typedEntry(shownIssue), settingsMenu_.bases(),
                            [this](const app::TypedDrawAnswer& answer) { entry_.followTypedDraw(answer); });
    });
}

void frmMain::Command1_Click()
{
    command([this] {
        const app::SearchRequest request =
            options_.positionRequest(base_.state(), base_.chosenPositions(), settingsMenu_.bases());
        app::searchPositions(context(), request, [this, request](const app::SearchAnswer& answer) {
            // The combination search reads the positions of the last position
            // search that got as far as the history, whether it then succeeded or failed.
            if (answer.ran())
                options_.keepSearchPositions(request.options.bolWei);
            showSearch(request, answer);
        });
    });
}

void frmMain::Command2_Click()
{
    command([this] {
        const app::SearchRequest request = options_.combinationRequest(base_.state(), settingsMenu_.bases());
        app::searchCombinations(context(), request,
                                [this, request](const app::SearchAnswer& answer) { showSearch(request, answer); });
    });
}

void frmMain::showSearch(const app::SearchRequest& request, const app::SearchAnswer& answer)
{
    using End = app::SearchAnswer::End;
    switch (answer.end) {
    case End::NotRun: return;
    case End::RangeRefused: options_.selectRangeBox(request.faultyRangeBox); return;
    case End::Shown: results_.showResult(answer.result); return;
    case End::Failed:
        results_.clear(request.search);
        app::reportSearchFailure(*prompter_, this, history_, answer.detail, answer.failure);
        return;
    }
}

void frmMain::cmdRdLst_Click()
{
    command([this] { app::importHistoryFile(context(), entry_.nextIssue(), settingsMenu_.bases(), importPace_); });
}

void frmMain::Command21_Click()
{
    // The date is asked as the command starts, so an update after midnight
    // of New Year's Eve reads the new year's page.
    command([this] {
        app::updateOnline(context(), settings_, settingsMenu_.yearsKept(), settingsMenu_.bases(), today_());
    });
}

void frmMain::Command3_Click()
{
    command([this] {
        // The next draw is typed from box 1 on, whatever becomes of the deletion.
        entry_.focusFirstBox();
        app::deleteLastDraw(context());
    });
}

void frmMain::mnuErase_Click() { Command3_Click(); }

void frmMain::mnuClear_Click()
{
    command([this] { app::clearHistory(context()); });
}

void frmMain::mnuDlzd_Click()
{
    command([this] { app::trimToIssue(context(), entry_.nextIssue(), settingsMenu_.bases()); });
}

void frmMain::mnuEszhzd_Click()
{
    command([this] { app::trimLastDraws(context(), entry_.nextIssue(), settingsMenu_.bases()); });
}

void frmMain::Command4_Click()
{
    command([this] { app::exportHistoryText(context()); });
}

void frmMain::Command9_Click()
{
    command([this] { settingsMenu_.popUp(); });
}

void frmMain::mnuCodeBase_Click(int which, int index)
{
    command(
        [this, which, index] {
            app::saveCodeBase(settings_, which, index);
            settingsMenu_.setCodeBase(which, index);
        },
        // The click toggled the entry's check mark; the base has not changed.
        [this, which] { settingsMenu_.markCodeBase(which); });
}

void frmMain::mnuSetDay_Click()
{
    command([this] {
        if (const auto years = app::chooseYearsKept(context(), settings_, settingsMenu_.yearsKept()))
            settingsMenu_.setYearsKept(*years);
    });
}

void frmMain::openHelpPage(const QString& fileName)
{
    command([this, fileName] { app::openHelpPage(context(), fileName); });
}

// The grids are exported as they show the history once it has settled.
void frmMain::mnuDcls_Click()
{
    command([this] { app::exportGrid(context(), list_.shownTexts(), history::kHistoryWorkbook); });
}

void frmMain::MSFlexGrid1_DblClick() { mnuDcls_Click(); }

void frmMain::MSFlexGrid2_DblClick()
{
    command([this] { app::exportGrid(context(), results_.hitsTexts(), history::kHitsWorkbook); });
}

void frmMain::MSFlexGrid3_DblClick()
{
    command([this] { app::exportGrid(context(), results_.tallyTexts(), history::kTallyWorkbook); });
}
