// Speed where the user feels it: the real window (offscreen) on a synthetic
// history of 10,000 draws, driven through its buttons and boxes as the user
// drives it. Each timed step runs from the click to the result shown in the
// grids, painted; setting the options beforehand and the work after the
// answer (the search's marks written and the log folded into the file, off
// the window's thread) are outside the timed part.
//
// WindowSearch and WindowCombination alternate between two searches that
// rewrite many rows every time, as the core benchmarks do; WindowSearchAll
// lists every draw; WindowShowResult shows a result of 10,000 matching draws
// in the result grids, the step after the search itself. The searches
// report as hold_ms the longest time the window's thread ran the program's
// work, from the click until the marks were written (see
// window_interaction_bench.cpp, which measures every other interaction).
#include "app/panels/result_grids.h"
#include "app/window/frmMain.h"
#include "bench_window.h"
#include "domain/plain_text.h"
#include "draw/tables.h"
#include "search/result_display.h"
#include "support/history_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace qudrim;

constexpr int kDraws = 10000;

using bench::application;
using bench::indexed;

// The window on its program folder of 10,000 draws, opened once for the run.
struct Window : bench::BenchWindow {
    Window() : BenchWindow(kDraws) {}

    // Clicks `button` and waits until `answered`, then paints what the click
    // changed in `grids`; the time of all of it is what the user waits for.
    // The window's work after the answer (a search's marks written, the log
    // folded into the file) runs off the window's thread and is not timed.
    bench::Measured clickAndPaint(const QString& button, const std::function<bool()>& answered,
                                  std::initializer_list<const char*> grids)
    {
        QPushButton* b = find<QPushButton>(button);
        return bench::measure([b] { QTest::mouseClick(b, Qt::LeftButton); }, answered,
                              [this] { return bench::settled(*window); },
                              [this, grids] {
                                  for (const char* g : grids)
                                      grid(g)->viewport()->repaint();
                              });
    }
    int listRows() const { return grid("MSFlexGrid1")->model()->rowCount(); }
};

Window& theWindow() { return bench::keptForTheRun<Window>(); }

using bench::kModeNames;
using bench::Mode;
using bench::setShared;

// Clicks `button` once an iteration, the options set by `setOptions`
// beforehand (its argument alternates), until the result grids show the
// result, painted. Reports the hits of the last search and the longest time
// the window's thread was held (hold_ms), the writing of the search's marks
// included.
void clickSearches(benchmark::State& state, Window& w, const QString& button,
                   const std::function<void(bool second)>& setOptions)
{
    bool second = false;
    double holdMs = 0;
    auto* hits = w.grid("MSFlexGrid2")->model();
    for (auto _ : state) {
        state.PauseTiming();
        setOptions(second);
        Window::idle();
        state.ResumeTiming();
        int resets = 0;
        const auto shown = QObject::connect(hits, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
        const bench::Measured m =
            w.clickAndPaint(button, [&resets] { return resets > 0; }, {"MSFlexGrid2", "MSFlexGrid3"});
        QObject::disconnect(shown);
        state.SetIterationTime(m.answerMs / 1e3);
        holdMs = std::max(holdMs, m.holdMs);
        second = !second;
    }
    if (w.failed(state))
        return;
    state.counters["hits"] = hits->rowCount();
    state.counters["hold_ms"] = holdMs;
}

// Args: mode, kind, positions (counted from 7 down).
void BM_WindowSearch(benchmark::State& state)
{
    Window& w = theWindow();
    const auto mode = static_cast<Mode>(state.range(0));
    const int kind = static_cast<int>(state.range(1));
    const int positions = static_cast<int>(state.range(2));
    for (int p = 1; p <= 7; ++p)
        w.set(indexed("Check1", p), p > 7 - positions);
    clickSearches(state, w, QStringLiteral("Command1"), [&](bool second) { setShared(w, mode, kind, second); });
}

// 自由位, 上期, 单双 and no position ticked: every draw is a hit.
void BM_WindowSearchAll(benchmark::State& state)
{
    Window& w = theWindow();
    for (int p = 1; p <= 7; ++p)
        w.set(indexed("Check1", p), false);
    const bool alternating = state.range(0) != 0;
    clickSearches(state, w, QStringLiteral("Command1"), [&](bool second) {
        w.choose("Option1", 1);
        w.choose("Option1", 3);
        w.choose("Option3", kParity);
        w.choose("Option4", kParity);
        w.choose("Option2", alternating && second ? 5 : 4);
    });
}

// Args: mode, k, pool (7 平特 or 6 平码); the search kind is 生肖.
void BM_WindowCombination(benchmark::State& state)
{
    Window& w = theWindow();
    const auto mode = static_cast<Mode>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    w.choose("Option6", state.range(2) == 7 ? 0 : 1);
    auto* combo = w.find<QComboBox>(QStringLiteral("Combo1"));
    Window::typeOver(combo->lineEdit(), QString::number(k));
    w.edit(indexed("Text3", 0))->setFocus(Qt::OtherFocusReason);
    Window::idle();
    clickSearches(state, w, QStringLiteral("Command2"), [&](bool second) { setShared(w, mode, kZodiac, second); });
}

// A result listing every one of 10,000 draws with its compared draw's seven
// numbers, as the core hands it to the window; `kind` is the result kind.
std::shared_ptr<const search::SearchResult> resultOfEveryDraw(Kind kind)
{
    const auto draws = testing::syntheticHistory(kDraws);
    std::vector<search::HitRow> hits;
    hits.reserve(draws.size());
    for (size_t i = 1; i < draws.size(); ++i) {
        search::HitRow hit;
        hit.issue = draws[i].issue;
        const ByPosition<int> numbers(draws[i].numbers);
        for (int p : kPositions)
            hit.values[p] = kind == kParity ? numbers[p] % 2 : numbers[p];
        for (int n : draws[i - 1].numbers)
            hit.list += twoDigits(n) + " ";
        hits.push_back(std::move(hit));
    }
    search::DisplayOptions options;
    options.firstIssue = static_cast<int32_t>(draws.front().issue);
    options.lastIssue = static_cast<int32_t>(draws.back().issue);
    options.intXianshiLei = kind;
    return std::make_shared<const search::SearchResult>(search::resultOf(std::move(hits), options));
}

// The result grids as the window has them, with the window's own class
// showing them, each result alternating with another of as many rows so
// that every show is a new one. Timed from the result handed over to both
// grids painted.
void BM_WindowShowResult(benchmark::State& state)
{
    application();
    QWidget frame;
    frame.resize(1270, 690);
    auto* layout = new QVBoxLayout(&frame);
    auto* grids = new app::ResultGrids(&frame);
    layout->addWidget(grids);
    auto* hits = grids->findChild<QTableView*>(QStringLiteral("MSFlexGrid2"));
    auto* tally = grids->findChild<QTableView*>(QStringLiteral("MSFlexGrid3"));
    frame.show();
    Window::idle();
    const std::array results = {resultOfEveryDraw(kNumber), resultOfEveryDraw(kParity)};
    size_t next = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        grids->showResult(results[next]);
        hits->viewport()->repaint();
        tally->viewport()->repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        next = 1 - next;
        state.PauseTiming();
        Window::idle();
        state.ResumeTiming();
    }
    state.counters["hits"] = hits->model()->rowCount();
}

void registerAll()
{
    for (int mode = 0; mode < 4; ++mode)
        for (int kind : {kNumber, kZodiac, kDigitSum, kParity})
            for (int positions : {1, 7})
                benchmark::RegisterBenchmark((std::string("WindowSearch/") + kModeNames[mode] + "/" +
                                              std::string(kKindCaptions[static_cast<size_t>(kind)]) + "/" +
                                              std::to_string(positions) + "pos")
                                                 .c_str(),
                                             BM_WindowSearch)
                    ->Args({mode, kind, positions})
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WindowSearchAll/repeated", BM_WindowSearchAll)
        ->Arg(0)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WindowSearchAll/alternating", BM_WindowSearchAll)
        ->Arg(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (int mode = 0; mode < 4; ++mode)
        for (int pool : {7, 6})
            for (int k = 1; k <= 6; ++k)
                benchmark::RegisterBenchmark((std::string("WindowCombination/") + kModeNames[mode] + "/" +
                                              (pool == 7 ? "平特" : "平码") + "/k" + std::to_string(k))
                                                 .c_str(),
                                             BM_WindowCombination)
                    ->Args({mode, k, pool})
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WindowShowResult", BM_WindowShowResult)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

const bool registered = (registerAll(), true);

}  // namespace
