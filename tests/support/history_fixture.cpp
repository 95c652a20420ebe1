/*
 * Helpers for tests. TempFolder gives each instance its own folder and removes it when destroyed.
 * parseHistoryLines reads whitespace-separated draw lines, and loadRealHistory feeds it the shared
 * data file. syntheticHistory makes reproducible draws from a seed. fillStore and
 * insertRowElsewhere write draws into a store; the second builds its own INSERT over the integer
 * columns.
 */
#include "support/history_fixture.h"

#include "draw/attributes.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace qudrim::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    static std::atomic<int> counter{0};
    // The pid keeps concurrent test processes apart, and the counter keeps instances within one
    // process apart. The remove_all clears anything left behind under the same name.
    path_ = fs::temp_directory_path() / ("qudrim-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

fs::path realHistoryFile() { return fs::path(QUDRIM_SHARED_DATA) / "mark-six-1993-2025.txt"; }

std::vector<draw::DrawInput> parseHistoryLines(const std::string& text)
{
    std::vector<draw::DrawInput> draws;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        draw::DrawInput d;
        // A line whose first field is not an integer, a blank line included, is skipped.
        if (!(fields >> d.issue))
            continue;
        for (int& n : d.numbers)
            fields >> n;
        d.zodiacIssue = d.issue;
        draws.push_back(d);
    }
    return draws;
}

std::vector<draw::DrawInput> loadRealHistory()
{
    std::ifstream in(realHistoryFile(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parseHistoryLines(buffer.str());
}

std::vector<draw::DrawInput> syntheticHistory(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<draw::DrawInput> draws;
    draws.reserve(static_cast<size_t>(count));
    std::array<int, 49> pool{};
    for (int i = 0; i < 49; ++i)
        pool[static_cast<size_t>(i)] = i + 1;
    for (int k = 0; k < count; ++k) {
        // Shuffling all 49 values and taking the first seven gives seven different numbers in the
        // range 1 to 49.
        std::shuffle(pool.begin(), pool.end(), rng);
        draw::DrawInput d;
        // k=0 gives 2000001, k=149 gives 2000150, and k=151 gives year 2001, draw 2, which is
        // 2001002.
        d.issue = (2000 + k / 150) * 1000 + (k % 150) + 1;
        d.zodiacIssue = d.issue;
        std::copy_n(pool.begin(), 7, d.numbers.begin());
        draws.push_back(d);
    }
    return draws;
}

void fillStore(store::HistoryStore& store, const std::vector<draw::DrawInput>& draws, const CodeBases& bases)
{
    if (!store.isOpen())
        store.open();
    draw::AddLishi(store, draws, bases);
}

void insertRowElsewhere(store::Database& db, const draw::DrawInput& draw, const CodeBases& bases)
{
    const DrawRow row = draw::deriveDraw(draw.issue, draw.numbers, draw::GetSxYear(draw.zodiacIssue), bases);
    const store::RowValues values =
        draw::buildRowValues(row, DrawRow{}, DrawRow{}, draw::ListTexts{}, draw::ListTexts{});
    std::string columns, parameters;
    // Builds "a, b, ..." and "?1, ?2, ..." together, so parameter i+1 matches column i and the
    // bind loop below follows the same order.
    for (size_t i = 0; i < store::rowIntColumnNames().size(); ++i) {
        columns += (i ? ", " : "") + store::rowIntColumnNames()[i];
        parameters += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    auto insert = db.prepare("INSERT INTO Lishi (" + columns + ") VALUES (" + parameters + ")");
    for (size_t i = 0; i < values.ints.size(); ++i)
        insert.bind(static_cast<int>(i + 1), values.ints[i]);
    insert.run();
}

}  // namespace qudrim::testing
