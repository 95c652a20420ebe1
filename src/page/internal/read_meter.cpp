/*
 * Spends one read's budget. The deadline is the thread's CPU clock at construction plus the
 * budget's time, take counts memory down, and the first limit reached is kept, so every later
 * exhausted() answers true without reading the clock or the flag.
 */
#include "page/internal/read_meter.h"

#include <ctime>

namespace qudrim::page {

namespace {

std::chrono::nanoseconds threadCpuTime()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

}  // namespace

ReadMeter::ReadMeter(const ReadBudget& budget)
    : deadline_(threadCpuTime() + budget.cpuTime), memoryLeft_(budget.memory), stop_(budget.stop)
{
}

void ReadMeter::reach(ReadLimit limit)
{
    if (limit_ == ReadLimit::None)
        limit_ = limit;
}

bool ReadMeter::exhausted()
{
    if (limit_ != ReadLimit::None)
        return true;
    if (stop_ && stop_->load(std::memory_order_relaxed))
        reach(ReadLimit::Stopped);
    else if (threadCpuTime() >= deadline_)
        reach(ReadLimit::Time);
    return limit_ != ReadLimit::None;
}

bool ReadMeter::take(size_t bytes)
{
    // A take that does not fit empties what is left, so every later nonzero take fails as well.
    if (bytes > memoryLeft_) {
        memoryLeft_ = 0;
        reach(ReadLimit::Memory);
        return false;
    }
    memoryLeft_ -= bytes;
    return true;
}

}  // namespace qudrim::page
