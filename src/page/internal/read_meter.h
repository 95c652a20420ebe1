// The budget of one read (read_budget.h) as the parse and the cell texts
// spend it.
#pragma once

#include "page/read_budget.h"

#include <atomic>
#include <chrono>
#include <cstddef>

namespace qudrim::page {

// The budget as it is spent, from the meter's construction on. The limit
// it came to stays.
class ReadMeter {
public:
    explicit ReadMeter(const ReadBudget& budget);

    // Whether the read must end: the time is spent or the read was stopped.
    bool exhausted();
    // Takes `bytes` of the memory; false once more was taken than there is.
    bool take(size_t bytes);
    ReadLimit limit() const { return limit_; }
    void reach(ReadLimit limit);

private:
    std::chrono::nanoseconds deadline_;
    size_t memoryLeft_;
    const std::atomic<bool>* stop_;
    ReadLimit limit_ = ReadLimit::None;
};

}  // namespace qudrim::page
