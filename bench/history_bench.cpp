// The history commands on long histories: importing a history file (the real
// one and 10,000 synthetic draws), and trimming one draw off 10,000 (the
// kept draws chosen from a fresh read view, "lsbf.txt" written, the history
// rebuilt from it and read again, the file compacted). Targets: 0.5 s for
// the real import, 1 s for 10,000 draws, 1.5 s for the trim.
//
// And opening the history as the window does at start-up: the look at the
// file that leaves its log untouched (schema, SQLite's integrity check, the
// check of every draw), the connection of the window, and the read view
// checked again; SQLite's two checks of a file on their own, and the read
// view with and without the check of its draws, to compare. Target: the
// start stays under 0.1 s on 10,000 draws.
#include "draw/draw_check.h"
#include "history/history_connection.h"
#include "history/history_file.h"
#include "history/rebuild.h"
#include "history/trim.h"
#include "store/history_store.h"
#include "support/history_fixture.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace qudrim;

namespace {

constexpr CodeBases kBases{1, 1, 1};

// A program folder whose history holds `draws` already, as before a command.
struct Folder {
    explicit Folder(const std::vector<draw::DrawInput>& draws) : store(folder.path())
    {
        qudrim::testing::fillStore(store, draws, kBases);
    }
    qudrim::testing::TempFolder folder;
    store::HistoryStore store;
};

void importFile(benchmark::State& state, const std::filesystem::path& file, size_t expected)
{
    Folder f(qudrim::testing::syntheticHistory(200, 3));
    for (auto _ : state) {
        const auto r = history::RebuildLishi(f.store, file, 2026001, draw::PreListMode::Unwritten, kBases,
                                             history::EmptyFile::Refuse);
        if (r.fault != history::RebuildFault::None || r.draws != expected) {
            state.SkipWithError("the import failed");
            return;
        }
        // The window's read view of the new history.
        benchmark::DoNotOptimize(f.store.snapshot());
    }
}

void BM_ImportRealHistory(benchmark::State& state)
{
    const auto file = qudrim::testing::realHistoryFile();
    if (!std::filesystem::exists(file)) {
        state.SkipWithError("no real history in the shared data folder");
        return;
    }
    importFile(state, file, 4288);
}
BENCHMARK(BM_ImportRealHistory)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ImportSyntheticHistory(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    qudrim::testing::TempFolder source;
    const auto file = source.path() / "history.txt";
    history::writeHistoryFile(file, qudrim::testing::syntheticHistory(count, 21));
    importFile(state, file, static_cast<size_t>(count));
}
BENCHMARK(BM_ImportSyntheticHistory)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TrimOneDraw(benchmark::State& state)
{
    const auto draws = qudrim::testing::syntheticHistory(static_cast<int>(state.range(0)), 5);
    Folder f(draws);
    const auto backup = f.folder.path() / history::kBackupFileName;
    for (auto _ : state) {
        const store::Snapshot view = f.store.snapshot();
        const auto kept = history::drawsWithoutLast(view, 1);
        const history::TrimOutcome trim = history::trimHistory(f.store, kept, backup, 2026001, kBases);
        if (trim.fault != history::TrimFault::None || trim.compaction.fault != history::CompactionFault::None) {
            state.SkipWithError("the trim failed");
            return;
        }
        benchmark::DoNotOptimize(f.store.snapshot());

        // The dropped draw back, for the next round.
        state.PauseTiming();
        draw::AddLishi(f.store, std::span(&draws.back(), 1), kBases);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TrimOneDraw)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The draws of the real history (first argument 0) or that many synthetic
// ones; none, the benchmark skipped, when the real history is missing.
std::vector<draw::DrawInput> drawsOf(benchmark::State& state)
{
    if (state.range(0) != 0)
        return qudrim::testing::syntheticHistory(static_cast<int>(state.range(0)), 5);
    if (!std::filesystem::exists(qudrim::testing::realHistoryFile())) {
        state.SkipWithError("no real history in the shared data folder");
        return {};
    }
    return qudrim::testing::loadRealHistory();
}

void checkDraws(const store::Snapshot& view)
{
    if (draw::firstFaultyDraw(view.rows(), std::nullopt))
        throw store::damagedFile("a draw no draw can be", store::Damage::Draws);
}

void BM_OpenHistory(benchmark::State& state)
{
    const auto draws = drawsOf(state);
    if (draws.empty())
        return;
    Folder f(draws);
    f.store.close();
    // The program's own opening: the checks, the view read (the lock is
    // not part of it).
    history::HistoryConnection connection(f.folder.path());
    store::LockOutcome held;
    held.kind = store::LockOutcome::Kind::Taken;
    for (auto _ : state) {
        if (!connection.open(held, store::Access::ReadWrite))
            state.SkipWithError("the history did not open");
        benchmark::DoNotOptimize(connection.view().rows().data());
        state.PauseTiming();
        connection.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenHistory)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(20);

// SQLite's check of the whole file: argument 1 its integrity check, 0 the
// quick check (which leaves out the indexes).
void BM_FileCheck(benchmark::State& state)
{
    const auto draws = drawsOf(state);
    if (draws.empty())
        return;
    Folder f(draws);
    const char* check = state.range(1) ? "PRAGMA integrity_check" : "PRAGMA quick_check";
    for (auto _ : state) {
        auto st = f.store.db().prepare(check);
        while (st.step())
            benchmark::DoNotOptimize(st.columnText(0));
    }
}
BENCHMARK(BM_FileCheck)->ArgsProduct({{0, 10000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(20);

// The read view (argument 1: with the check of its draws).
void BM_ReadView(benchmark::State& state)
{
    const auto draws = drawsOf(state);
    if (draws.empty())
        return;
    Folder f(draws);
    for (auto _ : state) {
        store::ViewRead read = f.store.readView();
        if (state.range(1))
            checkDraws(read.view);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadView)->ArgsProduct({{0, 10000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
