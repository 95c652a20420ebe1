// What reading one results page may take, parse and cell texts together:
// the reading thread's time, the parser's memory, and a flag by which
// whoever waits for the read ends it at once.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>

namespace qudrim::page {

// A yearly page is read in a few milliseconds, a megabyte of plain rows in
// about a hundred: only a page made to keep a reader busy comes near these.
// Time is the reading thread's CPU time, so that a busy computer does not
// refuse a page that an idle one reads; the window reads off its own
// thread, so the time is a wait for the refusal, never a frozen window.
struct ReadBudget {
    std::chrono::nanoseconds cpuTime = std::chrono::seconds(1);
    size_t memory = 384u * 1024 * 1024;
    // Set from another thread: the read ends at its next look at the clock.
    const std::atomic<bool>* stop = nullptr;
};

// Why a read ended before the page was read whole.
enum class ReadLimit {
    None,
    Elements,  // more elements than any results page has
    Time,      // the budget's time was spent
    Memory,    // the parser needed more than the budget's memory
    Stopped,   // the stop flag was set
};

}  // namespace qudrim::page
