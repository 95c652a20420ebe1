// Helpers of the window tests: a program folder in a temporary folder, a
// prompter that records messages and answers questions from a script, the
// settings cleared before every test, and lookups of controls and of the
// window's parts (its panels, the settings menu, its hold on the history) by
// objectName.
#pragma once

#include "app/desktop/prompter.h"
#include "app/panels/base_draw_panel.h"
#include "app/panels/entry_panel.h"
#include "app/panels/search_options_panel.h"
#include "app/panels/settings_menu.h"
#include "app/session/history_session.h"
#include "app/window/frmMain.h"
#include "support/file_rights.h"
#include "support/history_fixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSettings>
#include <QString>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qudrim::testing {

struct Shown {
    QString title;
    QString text;
    QString detail;
};

class ScriptedPrompter final : public app::Prompter {
public:
    std::vector<Shown> warnings;
    std::vector<Shown> questions;
    std::vector<QUrl> opened;
    std::vector<QString> fileDialogs;  // "folder|filter" of every open-file dialog shown
    std::deque<QString> answers;       // answers of getText, in order; empty = cancel
    std::deque<bool> replies;          // answers of confirm; none left = Cancel
    std::deque<QString> files;         // answers of the open-file dialog; none left = cancel
    bool openSucceeds = true;
    // Titles of the messages, questions and dialogs put up while the busy
    // cursor was on: the user would have to answer them under an hourglass.
    std::vector<QString> shownWhileBusy;

    void warning(QWidget*, const QString& title, const QString& text, const QString& detail) override
    {
        noteBusy(title);
        warnings.push_back({title, text, detail});
    }
    bool confirm(QWidget*, const QString& title, const QString& text) override
    {
        noteBusy(title);
        questions.push_back({title, text, {}});
        if (replies.empty())
            return false;
        const bool r = replies.front();
        replies.pop_front();
        return r;
    }
    QString getOpenFileName(QWidget*, const QString& folder, const QString& filter) override
    {
        noteBusy(QStringLiteral("open-file dialog"));
        fileDialogs.push_back(folder + QLatin1Char('|') + filter);
        if (files.empty())
            return {};
        QString f = files.front();
        files.pop_front();
        return f;
    }
    QString getText(QWidget*, const QString& title, const QString& prompt, const QString& defaultText) override
    {
        noteBusy(title);
        questions.push_back({title, prompt + QStringLiteral(" [") + defaultText + QStringLiteral("]"), {}});
        if (answers.empty())
            return {};
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
    // Set, every page and file opens through it as in the program, with the
    // opener program the test gives it; unset, openSucceeds answers.
    app::DesktopOpener* opener = nullptr;

    void openUrl(const QUrl& url, std::function<void(const QString&)> failed) override
    {
        opened.push_back(url);
        if (opener)
            opener->open(url, std::move(failed));
        else if (!openSucceeds)
            failed(QStringLiteral("the test's opener failed"));
    }

private:
    void noteBusy(const QString& title)
    {
        if (QApplication::overrideCursor())
            shownWhileBusy.push_back(title);
    }
};

// The day every test window takes for today, whatever the system's date: a
// year that is not the one the tests run in, so that a window asking the
// system instead shows at once.
inline QDate pinnedToday() { return QDate(2030, 12, 31); }

// Every settings key of the program, under the one group.
inline void clearSettings()
{
    QSettings s(QStringLiteral("REDARORO"), QStringLiteral("REDARORO"));
    s.clear();
    s.sync();
}

inline void storeSetting(const QString& key, const QString& text)
{
    QSettings s(QStringLiteral("REDARORO"), QStringLiteral("REDARORO"));
    s.setValue(QStringLiteral("IniSetting/") + key, text);
    s.sync();
}

// A part of `window` found by its object name, for reading its state.
template <class T> const T& partOf(const QWidget& window, const char* name)
{
    const T* part = window.findChild<T*>(QString::fromLatin1(name));
    if (!part)
        throw std::runtime_error(std::string("the window has no part ") + name);
    return *part;
}

// The history's work runs off the window's thread: a click returns before
// the command it starts has answered. Waits until the history of every
// window has settled (HistorySession::settled: no command waiting or
// running, every job of the history's thread answered), 30 s at most, the
// event loop running meanwhile; a failure is added when one does not.
inline void settleHistory()
{
    constexpr int kDeadlineMs = 30000;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (app::HistorySession* history : top->findChildren<app::HistorySession*>()) {
            if (history->settled())
                continue;
            QEventLoop loop;
            QObject::connect(history, &app::HistorySession::settledNow, &loop, &QEventLoop::quit);
            QTimer::singleShot(kDeadlineMs, &loop, &QEventLoop::quit);
            loop.exec();
            if (!history->settled())
                ADD_FAILURE() << "the history did not settle within " << kDeadlineMs << " ms";
        }
}

// Waits, as settleHistory() does, until every command has answered, but
// handles nothing but the events posted to the window's thread (those
// answers and what they bring): no timer runs, so the window is never idle,
// and the marks of a search just shown are not yet written.
inline void answerWithoutIdling()
{
    constexpr int kDeadlineMs = 30000;
    QDeadlineTimer deadline(kDeadlineMs);
    for (QWidget* top : QApplication::topLevelWidgets())
        for (app::HistorySession* history : top->findChildren<app::HistorySession*>()) {
            while (!history->answered() && !deadline.hasExpired()) {
                QCoreApplication::sendPostedEvents();
                QThread::msleep(1);
            }
            if (!history->answered())
                ADD_FAILURE() << "the history did not answer within " << kDeadlineMs << " ms";
        }
}

// WithoutSuperuserFileRights for what the window writes as well: on the
// test's thread and on the history's thread of `window`, which writes the
// history and the exports.
class WindowWithoutSuperuserFileRights {
public:
    explicit WindowWithoutSuperuserFileRights(frmMain& window)
        : history_(*window.findChild<app::HistorySession*>(QStringLiteral("historySession")))
    {
        onHistorysThread([this] { onHistory_ = std::make_unique<WithoutSuperuserFileRights>(); });
    }
    ~WindowWithoutSuperuserFileRights()
    {
        onHistorysThread([this] { onHistory_.reset(); });
    }
    WindowWithoutSuperuserFileRights(const WindowWithoutSuperuserFileRights&) = delete;
    WindowWithoutSuperuserFileRights& operator=(const WindowWithoutSuperuserFileRights&) = delete;

private:
    void onHistorysThread(std::function<void()> step)
    {
        bool done = false;
        history_.run([step](app::HistoryConnection&) { step(); }, [&done] { done = true; });
        if (!QTest::qWaitFor([&done] { return done; }, 30000))
            ADD_FAILURE() << "the history's thread did not answer";
    }

    app::HistorySession& history_;
    WithoutSuperuserFileRights here_;
    std::unique_ptr<WithoutSuperuserFileRights> onHistory_;
};

// Whether the window holds the history database open.
inline bool databaseOpenIn(const QWidget& window)
{
    return partOf<app::HistorySession>(window, "historySession").isOpen();
}

inline QString storedSetting(const QString& key)
{
    QSettings s(QStringLiteral("REDARORO"), QStringLiteral("REDARORO"));
    return s.value(QStringLiteral("IniSetting/") + key).toString();
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { clearSettings(); }
    void TearDown() override
    {
        if (answeredOnlyWithoutBusyCursor)
            for (const QString& title : prompter.shownWhileBusy)
                ADD_FAILURE() << "\"" << title.toStdString() << "\" was put up under the busy cursor";
        window.reset();
        clearSettings();
    }

    QString folderText() const { return QString::fromStdString(folder.path().string()); }

    // A store in the program folder holding `draws`, closed again before
    // the window opens it.
    void fillHistory(const std::vector<draw::DrawInput>& draws)
    {
        store::HistoryStore store(folder.path());
        fillStore(store, draws);
    }

    // The window with the test's prompter and today, and whatever else of
    // windowOptions the test set.
    frmMain& open()
    {
        app::WindowOptions options = windowOptions;
        options.prompter = &prompter;
        options.today = [this] { return today; };
        window = std::make_unique<frmMain>(folderText(), std::move(options));
        window->show();
        QApplication::processEvents();
        settleHistory();
        return *window;
    }

    template <class T> T* find(const QString& name) const
    {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << "no control " << name.toStdString();
        return w;
    }

    // Grid row 0 is the header row; grid row r >= 1 is model row r - 1.
    QString cell(const QString& grid, int row, int column) const
    {
        auto* view = find<QTableView>(grid);
        auto* m = view->model();
        if (row == 0)
            return m->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        return m->index(row - 1, column).data(Qt::DisplayRole).toString();
    }
    int gridRows(const QString& grid) const { return find<QTableView>(grid)->model()->rowCount() + 1; }

    // What the window's parts keep: the search options, the base-draw
    // panel's values, the code bases and years of the settings menu, the
    // next issue, the positions of the last position search.
    const app::SearchOptionState& searchOptions() const
    {
        return partOf<app::SearchOptionsPanel>(*window, "searchOptionsPanel").state();
    }
    const draw::PanelState& panelState() const { return partOf<app::BaseDrawPanel>(*window, "baseDrawPanel").state(); }
    const CodeBases& codeBases() const { return partOf<app::SettingsMenu>(*window, "settingsMenu").bases(); }
    int16_t yearsKept() const { return partOf<app::SettingsMenu>(*window, "settingsMenu").yearsKept(); }
    int32_t nextIssue() const { return partOf<app::EntryPanel>(*window, "entryPanel").nextIssue(); }
    const ByPosition<bool>& lastSearchPositions() const
    {
        return partOf<app::SearchOptionsPanel>(*window, "searchOptionsPanel").lastSearchPositions();
    }
    bool databaseOpen() const { return databaseOpenIn(*window); }

    TempFolder folder;
    ScriptedPrompter prompter;
    // What the window takes for today; a test may move it on while the
    // window is open.
    QDate today = pinnedToday();
    // What else the next window opened is given (its import pace, its wait
    // at closing, a step into its compactions).
    app::WindowOptions windowOptions;
    std::unique_ptr<frmMain> window;
    // Fixtures that set it fail a test in which a message, question or dialog
    // was put up while the busy cursor was on.
    bool answeredOnlyWithoutBusyCursor = false;
};

}  // namespace qudrim::testing
