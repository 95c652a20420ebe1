// The online update through the real window (offscreen): a click on
// "历史号在线更新(&O)" against a results site on 127.0.0.1 that serves the
// seven yearly pages of an update from 2019 to 2025, six real-size pages
// and the current year's page a megabyte of rows under 36,000 nested spans.
// The site answers from a thread of its own, so that what is measured is
// the window alone. Reported: the longest time the window's event loop was
// held during the update (hold_ms: the longest gap between two turns of a
// timer of 0 ms, which fires at every turn of the loop, nested ones
// included), the whole update's time, and the draws it stored. While the
// pages were read on the window's thread, and each cell's text cost the
// depth of its table, the megabyte page held the loop for over a minute;
// the draws are now stored on the history's thread too, and what holds it
// longest is showing them.
#include "app/results_server.h"
#include "app/window/frmMain.h"
#include "bench_window.h"
#include "history/heavy_pages.h"
#include "page/results_table.h"
#include "store/history_store.h"
#include "support/history_fixture.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

namespace {

using namespace qudrim;

constexpr int kFirstYear = 2019;
constexpr int kCurrentYear = 2025;

// The results site on a thread of its own.
class SiteThread : public QThread {
public:
    explicit SiteThread(std::map<int, QByteArray> pages) : pages_(std::move(pages)) {}
    ~SiteThread() override
    {
        quit();
        wait();
    }

    QString startAndGetAddress()
    {
        start();
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !address_.isEmpty(); });
        return address_;
    }

protected:
    void run() override
    {
        testing::ResultsServer server;
        for (const auto& [year, body] : pages_) {
            testing::ResultsServer::Page page;
            page.contentType = "text/html; charset=utf-8";
            page.body = body;
            server.setYear(year, page);
        }
        {
            std::lock_guard lock(mutex_);
            address_ = server.address();
        }
        ready_.notify_all();
        exec();
    }

private:
    std::map<int, QByteArray> pages_;
    std::mutex mutex_;
    std::condition_variable ready_;
    QString address_;
};

QByteArray bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

std::map<int, QByteArray> updatePages()
{
    std::map<int, QByteArray> pages;
    for (int year = kFirstYear; year < kCurrentYear; ++year)
        pages[year] = bytes(testing::siteYearPage(testing::drawsOf(year, 1, 150), year));
    pages[kCurrentYear] =
        bytes(testing::pageUnderSpans(36000, testing::drawsUnderSpansWithin(36000, page::kMaxPageBytes, kCurrentYear)));
    return pages;
}

// The longest gap between two turns of the window's event loop while it runs.
class LoopProbe {
public:
    LoopProbe()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void start()
    {
        longest_ = 0;
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    double stopMs()
    {
        timer_.stop();
        longest_ = std::max(longest_, clock_.nsecsElapsed() - last_);
        return static_cast<double>(longest_) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

void BM_WindowOnlineUpdate(benchmark::State& state)
{
    bench::application();
    SiteThread site(updatePages());
    const QString address = site.startAndGetAddress();
    QSettings(QStringLiteral("REDARORO"), QStringLiteral("REDARORO"))
        .setValue(QStringLiteral("IniSetting/ResultsSite"), address);
    const auto stored = testing::drawsOf(kFirstYear, 1, 50);

    double longestHold = 0;
    size_t storedDraws = 0;
    LoopProbe probe;
    for (auto _ : state) {
        state.PauseTiming();
        testing::TempFolder folder;
        {
            store::HistoryStore store(folder.path());
            testing::fillStore(store, stored);
        }
        bench::BenchPrompter prompter;
        auto window = std::make_unique<frmMain>(QString::fromStdString(folder.path().string()),
                                                app::WindowOptions{.prompter = &prompter,
                                                                   .today = [] { return QDate(kCurrentYear, 12, 1); }});
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        auto* button = window->findChild<QPushButton*>(QStringLiteral("Command21"));
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        probe.start();
        QTest::mouseClick(button, Qt::LeftButton);
        // The draws are stored off the window's thread; the update has ended
        // once the history has settled.
        if (!bench::waitFor([&window] { return bench::settled(*window); }, clock))
            qFatal("the update did not end");
        const double hold = probe.stopMs();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);

        state.PauseTiming();
        longestHold = std::max(longestHold, hold);
        window.reset();
        if (prompter.warnings > 0) {
            state.SkipWithError(("the window said: " + prompter.lastWarning.toStdString()).c_str());
            return;
        }
        {
            store::HistoryStore store(folder.path());
            store.open();
            storedDraws = store.snapshot().rows().size() - stored.size();
        }
        state.ResumeTiming();
    }
    state.counters["hold_ms"] = longestHold;
    state.counters["draws_stored"] = static_cast<double>(storedDraws);
}
BENCHMARK(BM_WindowOnlineUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
