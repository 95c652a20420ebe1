// What the user feels of each interaction with the real window (offscreen)
// at 10,000 draws: the time from the click (the key, the close) until its
// answer shows, and the longest time the window's thread then ran the
// program's work, until the history has settled (hold_ms: the longest
// single event delivery on the window's thread, the click itself included,
// timed by the application; a frame is 16 ms). A stall of the machine
// between two deliveries is not the program's and is not counted.
//
// The answers: a search's result in the grids; the history list one draw
// shorter (删除最后历史), five shorter (a trim), one longer (a typed draw), or
// holding the imported file's draws; an export's file opened; the window
// gone (closing).
#include "bench_window.h"
#include "store/history_file_lock.h"
#include "support/history_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include <array>
#include <functional>
#include <numeric>
#include <random>
#include <string>

namespace {

using namespace qudrim;
using bench::BenchWindow;
using bench::indexed;

constexpr int kDraws = 10000;

using bench::measure;
using bench::Measured;
using bench::settled;
// The counters of a benchmark: the longest hold of all its runs, and the
// mean and the longest answer.
struct Tally {
    double longestHold = 0;
    double longestAnswer = 0;
    double answers = 0;
    int runs = 0;

    void add(benchmark::State& state, const Measured& m)
    {
        longestHold = std::max(longestHold, m.holdMs);
        longestAnswer = std::max(longestAnswer, m.answerMs);
        answers += m.answerMs;
        ++runs;
        state.SetIterationTime(m.answerMs / 1e3);
    }
    void report(benchmark::State& state) const
    {
        state.counters["hold_ms"] = longestHold;
        state.counters["answer_max_ms"] = longestAnswer;
        state.counters["answer_mean_ms"] = runs ? answers / runs : 0;
    }
};

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// A window that the searches, the exports and the typed draws share.
struct SharedWindow : BenchWindow {
    SharedWindow() : BenchWindow(kDraws) {}
};

// A search clicked, its result shown in both grids painted.
Measured searchOnce(BenchWindow& w, const QString& button)
{
    auto* hits = w.grid("MSFlexGrid2");
    int resets = 0;
    const auto connection = QObject::connect(hits->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    const Measured m = measure([&] { click(w.find<QPushButton>(button)); }, [&] { return resets > 0; },
                               [&] { return settled(*w.window); },
                               [&] {
                                   hits->viewport()->repaint();
                                   w.grid("MSFlexGrid3")->viewport()->repaint();
                               });
    QObject::disconnect(connection);
    return m;
}

// Args: mode, kind; every position ticked.
void BM_PositionSearch(benchmark::State& state)
{
    auto& w = bench::keptForTheRun<SharedWindow>();
    const auto mode = static_cast<bench::Mode>(state.range(0));
    const int kind = static_cast<int>(state.range(1));
    for (int p = 1; p <= 7; ++p)
        w.set(indexed("Check1", p), true);
    Tally tally;
    bool second = false;
    for (auto _ : state) {
        bench::setShared(w, mode, kind, second);
        BenchWindow::idle();
        tally.add(state, searchOnce(w, QStringLiteral("Command1")));
        second = !second;
    }
    if (!w.failed(state))
        tally.report(state);
}

// Args: k; 生肖 over the pool 平特.
void BM_CombinationSearch(benchmark::State& state)
{
    auto& w = bench::keptForTheRun<SharedWindow>();
    w.choose("Option6", 0);
    auto* combo = w.find<QComboBox>(QStringLiteral("Combo1"));
    BenchWindow::typeOver(combo->lineEdit(), QString::number(state.range(0)));
    w.edit(indexed("Text3", 0))->setFocus(Qt::OtherFocusReason);
    BenchWindow::idle();
    Tally tally;
    bool second = false;
    for (auto _ : state) {
        bench::setShared(w, bench::FreePrevious, kZodiac, second);
        BenchWindow::idle();
        tally.add(state, searchOnce(w, QStringLiteral("Command2")));
        second = !second;
    }
    if (!w.failed(state))
        tally.report(state);
}

// An export: `act`, answered once the file is opened.
Measured exportOnce(BenchWindow& w, const std::function<void()>& act)
{
    const size_t opened = w.prompter.opened.size();
    return measure(
        act, [&] { return w.prompter.opened.size() > opened; }, [&] { return settled(*w.window); });
}

void doubleClick(QTableView* grid) { QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 20)); }

// Arg: the grid (0 the history list, 1 the matching draws after a search of every draw).
void BM_GridWorkbook(benchmark::State& state)
{
    auto& w = bench::keptForTheRun<SharedWindow>();
    const char* grid = state.range(0) == 0 ? "MSFlexGrid1" : "MSFlexGrid2";
    if (state.range(0) == 1) {
        // 自由位, 上期, 单双 and no position ticked: every draw is a hit.
        for (int p = 1; p <= 7; ++p)
            w.set(indexed("Check1", p), false);
        w.choose("Option1", 1);
        w.choose("Option1", 3);
        w.choose("Option3", kParity);
        w.choose("Option4", kParity);
        searchOnce(w, QStringLiteral("Command1"));
    }
    Tally tally;
    for (auto _ : state)
        tally.add(state, exportOnce(w, [&] { doubleClick(w.grid(grid)); }));
    state.counters["rows"] = w.grid(grid)->model()->rowCount();
    if (!w.failed(state))
        tally.report(state);
}

void BM_TextExport(benchmark::State& state)
{
    auto& w = bench::keptForTheRun<SharedWindow>();
    Tally tally;
    for (auto _ : state)
        tally.add(state, exportOnce(w, [&] { click(w.find<QPushButton>(QStringLiteral("Command4"))); }));
    if (!w.failed(state))
        tally.report(state);
}

int listRows(BenchWindow& w) { return w.grid("MSFlexGrid1")->model()->rowCount(); }

// One draw typed into the seven boxes; timed from the last key (the second
// digit of the special number, which stores the draw) until the history
// list shows the new draw.
void BM_TypedDraw(benchmark::State& state)
{
    auto& w = bench::keptForTheRun<SharedWindow>();
    std::mt19937 rng(11);
    std::array<int, 49> pool{};
    std::iota(pool.begin(), pool.end(), 1);
    Tally tally;
    for (auto _ : state) {
        std::shuffle(pool.begin(), pool.end(), rng);
        w.edit(indexed("MaskEdBox1", 1))->setFocus(Qt::OtherFocusReason);
        BenchWindow::idle();
        QString keys;
        for (size_t i = 0; i < 7; ++i)
            keys += QStringLiteral("%1").arg(pool[i], 2, 10, QLatin1Char('0'));
        // Every key but the last goes to whichever box holds the focus.
        for (qsizetype i = 0; i + 1 < keys.size(); ++i)
            QTest::keyClick(QApplication::focusWidget(), keys[i].toLatin1());
        QWidget* last = QApplication::focusWidget();
        BenchWindow::idle();
        const int before = listRows(w);
        tally.add(state,
                  measure([&] { QTest::keyClick(last, keys.back().toLatin1()); },
                          [&] { return listRows(w) == before + 1; }, [&] { return settled(*w.window); },
                          [&] { w.grid("MSFlexGrid1")->viewport()->repaint(); }));
    }
    if (!w.failed(state))
        tally.report(state);
}

struct DeleteWindow : BenchWindow {
    DeleteWindow() : BenchWindow(kDraws) {}
};

void BM_DeleteLast(benchmark::State& state)
{
    auto& w = bench::keptForTheRun<DeleteWindow>();
    Tally tally;
    for (auto _ : state) {
        const int before = listRows(w);
        tally.add(state,
                  measure([&] { click(w.find<QPushButton>(QStringLiteral("Command3"))); },
                          [&] { return listRows(w) == before - 1; }, [&] { return settled(*w.window); },
                          [&] { w.grid("MSFlexGrid1")->viewport()->repaint(); }));
    }
    if (!w.failed(state))
        tally.report(state);
}

struct TrimWindow : BenchWindow {
    TrimWindow() : BenchWindow(kDraws) { prompter.textAnswer = QStringLiteral("5"); }
};

// "删除最后指定数量期历史" answered with 5: timed from the click on the menu
// entry (the question answered at once) until the list is five draws shorter.
void BM_TrimFive(benchmark::State& state)
{
    auto& w = bench::keptForTheRun<TrimWindow>();
    auto* list = w.grid("MSFlexGrid1");
    auto* menu = w.find<QMenu>(QStringLiteral("mnuLsgl"));
    auto* entry = w.find<QAction>(QStringLiteral("mnuEszhzd"));
    Tally tally;
    for (auto _ : state) {
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(20, 20));
        BenchWindow::idle();
        if (!menu->isVisible())
            qFatal("the history menu did not pop up");
        const QPoint at = menu->actionGeometry(entry).center();
        const int before = listRows(w);
        tally.add(state,
                  measure([&] { QTest::mouseClick(menu, Qt::LeftButton, {}, at); },
                          [&] { return listRows(w) == before - 5; }, [&] { return settled(*w.window); },
                          [&] { list->viewport()->repaint(); }));
    }
    if (!w.failed(state))
        tally.report(state);
}

// Once an iteration, in a window of 10,000 draws of its own: `prepare`
// outside the timed part, then `step` measured.
void inWindowsOfTheirOwn(benchmark::State& state, const std::function<void(BenchWindow&)>& prepare,
                         const std::function<Measured(BenchWindow&)>& step)
{
    Tally tally;
    for (auto _ : state) {
        state.PauseTiming();
        BenchWindow w(kDraws);
        prepare(w);
        state.ResumeTiming();
        tally.add(state, step(w));
        state.PauseTiming();
        if (w.failed(state))
            return;
        w.window.reset();
        state.ResumeTiming();
    }
    tally.report(state);
}

// "读取历史号文本(&W)" on the real history file (4,288 draws).
void BM_Import(benchmark::State& state)
{
    const QString file = QString::fromStdString(testing::realHistoryFile().string());
    const int drawsInFile = static_cast<int>(testing::loadRealHistory().size());
    inWindowsOfTheirOwn(
        state, [&file](BenchWindow& w) { w.prompter.fileAnswer = file; },
        [drawsInFile](BenchWindow& w) {
            return measure([&w] { click(w.find<QPushButton>(QStringLiteral("cmdRdLst"))); },
                           [&w, drawsInFile] { return listRows(w) == drawsInFile; },
                           [&w] { return settled(*w.window); }, [&w] { w.grid("MSFlexGrid1")->viewport()->repaint(); });
        });
}

// Whether the program has given the history up: its lock can be taken.
bool lockGivenUp(const std::filesystem::path& folder)
{
    store::HistoryFileLock lock(folder / store::kDatabaseFileName);
    return lock.take().taken();
}

// Closing the window after a search: timed until the window is gone; held
// until the history is given up.
void BM_Closing(benchmark::State& state)
{
    inWindowsOfTheirOwn(
        state,
        [](BenchWindow& w) {
            for (int p = 1; p <= 7; ++p)
                w.set(indexed("Check1", p), true);
            bench::setShared(w, bench::FixedBack, kNumber, false);
            searchOnce(w, QStringLiteral("Command1"));
        },
        [](BenchWindow& w) {
            return measure([&w] { w.window->close(); }, [&w] { return !w.window->isVisible(); },
                           [&w] { return lockGivenUp(w.folder.path()); });
        });
}

void registerAll()
{
    const auto timed = [](benchmark::internal::Benchmark* b, int iterations) {
        b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(iterations);
    };
    for (int mode : {bench::FreePrevious, bench::FixedBack})
        for (int kind : kAllKinds)
            timed(benchmark::RegisterBenchmark((std::string("Interaction/PositionSearch/") + bench::kModeNames[mode] +
                                                "/" + std::string(kKindCaptions[static_cast<size_t>(kind)]))
                                                   .c_str(),
                                               BM_PositionSearch)
                      ->Args({mode, kind}),
                  4);
    for (int k = 2; k <= 5; ++k)
        timed(benchmark::RegisterBenchmark(("Interaction/CombinationSearch/k" + std::to_string(k)).c_str(),
                                           BM_CombinationSearch)
                  ->Arg(k),
              4);
    timed(benchmark::RegisterBenchmark("Interaction/TypedDraw", BM_TypedDraw), 8);
    timed(benchmark::RegisterBenchmark("Interaction/TextExport", BM_TextExport), 4);
    timed(benchmark::RegisterBenchmark("Interaction/GridWorkbook/HistoryList", BM_GridWorkbook)->Arg(0), 3);
    timed(benchmark::RegisterBenchmark("Interaction/GridWorkbook/Hits", BM_GridWorkbook)->Arg(1), 3);
    timed(benchmark::RegisterBenchmark("Interaction/DeleteLast", BM_DeleteLast), 8);
    timed(benchmark::RegisterBenchmark("Interaction/TrimFive", BM_TrimFive), 4);
    timed(benchmark::RegisterBenchmark("Interaction/Import", BM_Import), 3);
    timed(benchmark::RegisterBenchmark("Interaction/Closing", BM_Closing), 3);
}

const bool registered = (registerAll(), true);

}  // namespace
