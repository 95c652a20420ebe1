// What the window benchmarks share: one application for the whole run,
// offscreen, with the settings in a temporary folder so that the user's own
// are never read or written; the probe of the window's thread; a prompter
// that answers every question with OK and counts the messages; and the
// window on a program folder of its own, driven as the user drives it.
#pragma once

#include "app/desktop/prompter.h"
#include "app/session/history_session.h"
#include "app/window/frmMain.h"
#include "store/history_store.h"
#include "support/history_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace qudrim::bench {

// The application of the window benchmarks. It times every outermost event
// delivery on the window's thread: whatever the program does there (a
// click's handler, a timer, a queued answer, a paint) runs inside one, so
// the longest is the longest time the window could not answer the user. A
// stall of the machine between two deliveries is not counted.
class ProbedApplication final : public QApplication {
public:
    ProbedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (depth_ > 0 || QThread::currentThread() != thread())
            return deliver(receiver, event);
        QElapsedTimer clock;
        clock.start();
        const bool handled = deliver(receiver, event);
        longestNs_ = std::max(longestNs_, clock.nsecsElapsed());
        return handled;
    }

    // The longest delivery since the last restart, in milliseconds.
    double longestMs() const { return static_cast<double>(longestNs_) / 1e6; }
    void restart() { longestNs_ = 0; }

private:
    bool deliver(QObject* receiver, QEvent* event)
    {
        ++depth_;
        const bool handled = QApplication::notify(receiver, event);
        --depth_;
        return handled;
    }

    int depth_ = 0;
    qint64 longestNs_ = 0;
};

// The one application and what lives as long as it: the benchmarks' windows
// go (atEnd) before it does, at the end of main, never in the exit handlers.
struct Application {
    QTemporaryDir settingsHome;
    std::unique_ptr<ProbedApplication> app;
    std::vector<std::function<void()>> atEnd;
};

inline Application& applicationState()
{
    static Application state;
    return state;
}

inline ProbedApplication& application()
{
    Application& s = applicationState();
    if (!s.app) {
        static int argc = 1;
        static char name[] = "qudrim_bench";
        static char* argv[] = {name, nullptr};
        if (qgetenv("QT_QPA_PLATFORM").isEmpty())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(s.settingsHome.path()));
        QSettings::setDefaultFormat(QSettings::NativeFormat);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, s.settingsHome.path());
        s.app = std::make_unique<ProbedApplication>(argc, argv);
    }
    return *s.app;
}

// Called by main once every benchmark ran: what the benchmarks kept goes,
// the last first, and then the application.
inline void endApplication()
{
    Application& s = applicationState();
    while (!s.atEnd.empty()) {
        auto end = std::move(s.atEnd.back());
        s.atEnd.pop_back();
        end();
    }
    s.app.reset();
}

// Something a benchmark keeps for the whole run, made on first use and
// taken away by endApplication().
template <class T> T& keptForTheRun()
{
    static T* kept = nullptr;
    if (!kept) {
        application();
        kept = new T();
        applicationState().atEnd.push_back([] {
            delete kept;
            kept = nullptr;
        });
    }
    return *kept;
}

// A benchmark that meets a message measured something else than it meant to.
class BenchPrompter final : public app::Prompter {
public:
    int warnings = 0;
    QString lastWarning;
    QString textAnswer;  // the answer of every input box; empty cancels
    QString fileAnswer;  // the file every open-file dialog chooses; empty cancels
    std::vector<QUrl> opened;
    void warning(QWidget*, const QString&, const QString& text, const QString&) override
    {
        ++warnings;
        lastWarning = text;
    }
    bool confirm(QWidget*, const QString&, const QString&) override { return true; }
    QString getText(QWidget*, const QString&, const QString&, const QString&) override { return textAnswer; }
    QString getOpenFileName(QWidget*, const QString&, const QString&) override { return fileAnswer; }
    void openUrl(const QUrl& url, std::function<void(const QString&)>) override { opened.push_back(url); }
};

inline QString indexed(const char* name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

// The window on a program folder of its own holding `draws` synthetic draws.
struct BenchWindow {
    explicit BenchWindow(int draws)
    {
        application();
        {
            store::HistoryStore store(folder.path());
            testing::fillStore(store, testing::syntheticHistory(draws));
        }
        open();
        // The range spans the whole history.
        const auto history = testing::syntheticHistory(draws);
        typeOver(edit(indexed("Text3", 0)), QString::number(history.front().issue));
        typeOver(edit(indexed("Text3", 1)), QString::number(history.back().issue + 1000));
        idle();
    }

    void open()
    {
        window = std::make_unique<frmMain>(QString::fromStdString(folder.path().string()),
                                           app::WindowOptions{.prompter = &prompter});
        window->resize(1270, 690);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        (void)QTest::qWaitForWindowActive(window.get());
        idle();
    }

    template <class T> T* find(const QString& name) const
    {
        T* w = window->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QLineEdit* edit(const QString& name) const { return find<QLineEdit>(name); }
    QTableView* grid(const char* name) const { return find<QTableView>(QString::fromLatin1(name)); }

    // What the window does while it waits for the user.
    static void idle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    static void typeOver(QLineEdit* box, const QString& text)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        idle();
    }
    // Sets an option button or check box to `on` with a click on its indicator.
    void set(const QString& name, bool on)
    {
        auto* b = find<QAbstractButton>(name);
        if (b->isChecked() != on)
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    void choose(const char* group, int index) { set(indexed(group, index), true); }
    // The N of 前N期, typed into its box and left.
    void setN(int n)
    {
        auto* box = edit(QStringLiteral("MaskEdBox2"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClicks(box, QString::number(n));
        // Leaving the box takes its value.
        QTest::mouseClick(find<QPushButton>(QStringLiteral("Command9")), Qt::LeftButton, {}, QPoint(-5, -5));
        edit(indexed("Text3", 0))->setFocus(Qt::OtherFocusReason);
        idle();
    }

    bool failed(benchmark::State& state)
    {
        if (prompter.warnings == 0)
            return false;
        state.SkipWithError(("the window said: " + prompter.lastWarning.toStdString()).c_str());
        return true;
    }

    testing::TempFolder folder;
    BenchPrompter prompter;
    std::unique_ptr<frmMain> window;
};

inline double msSince(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

// The longest a measured interaction may take before the run is given up.
inline constexpr int kDeadlineMs = 120000;

// Runs the event loop until `done`, waking at least every 50 ms; false when
// the deadline passed first.
inline bool waitFor(const std::function<bool()>& done, const QElapsedTimer& clock)
{
    QTimer wake;
    wake.start(50);
    while (!done()) {
        if (clock.elapsed() > kDeadlineMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Whether the window's history has no work left: none queued, none running,
// none left for when the window is idle.
inline bool settled(frmMain& window)
{
    const auto* history = window.findChild<app::HistorySession*>(QStringLiteral("historySession"));
    return !history || history->settled();
}

// One interaction measured: `act` (a click, a key, a close), then the loop
// run until `answered` (with `paint` run at once when it is), then until
// `done` (the history settled) and the window did what it does right
// after. The answer is the time until it showed; the hold the longest the
// window's thread ran the program's work meanwhile, `act` itself included.
struct Measured {
    double answerMs = 0;
    double holdMs = 0;
};

inline Measured measure(const std::function<void()>& act, const std::function<bool()>& answered,
                        const std::function<bool()>& done, const std::function<void()>& paint = {})
{
    ProbedApplication& app = application();
    app.restart();
    QElapsedTimer clock;
    clock.start();
    act();
    const double actMs = msSince(clock);
    Measured m;
    if (!waitFor(answered, clock))
        qFatal("no answer within %d ms", kDeadlineMs);
    if (paint)
        paint();
    m.answerMs = msSince(clock);
    if (!waitFor(done, clock))
        qFatal("the history did not settle within %d ms", kDeadlineMs);
    BenchWindow::idle();
    m.holdMs = std::max(actMs, app.longestMs());
    return m;
}

enum Mode { FreePrevious, FreeBack, FixedPrevious, FixedBack };
inline constexpr const char* kModeNames[] = {"FreePrevious", "FreeBack9", "FixedPrevious", "FixedBack9"};

// The options both searches share, as the core benchmarks vary them: one of
// a pair takes N 9 (or this kind), the number order 落地码, the result kind
// after the search kind and 平特; the other N 2 (or the next kind), 顺序码,
// five kinds on, 平码 and the special number counted.
inline void setShared(BenchWindow& w, Mode mode, int kind, bool second)
{
    const bool back = mode == FreeBack || mode == FixedBack;
    w.choose("Option1", mode == FreePrevious || mode == FreeBack ? 1 : 0);
    w.choose("Option1", back ? 2 : 3);
    if (back)
        w.setN(second ? 2 : 9);
    const int searchKind = !back && second ? (kind + 1) % 8 : kind;
    w.choose("Option3", searchKind);
    w.choose("Option4", second ? (kind + 5) % 8 : (kind + 1) % 8);
    w.choose("Option5", second ? 1 : 0);
    w.choose("Option2", second ? 5 : 4);
    w.set(QStringLiteral("Check2"), second);
}

}  // namespace qudrim::bench
