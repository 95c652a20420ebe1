// Compacting the history file after draws were deleted. The history itself
// is whole whether it succeeds or not: a failure only leaves the file its
// size, and the next compaction tries again; only a file that fails its
// check after the compaction is damaged.
#pragma once

#include "store/history_store.h"

#include <string>

namespace qudrim::history {

enum class CompactionFault {
    None,     // compacted and checked
    Failed,   // not compacted: the file keeps its size, the history is whole
    Damaged,  // the file failed its check afterwards and must not be written
};

struct Compaction {
    CompactionFault fault = CompactionFault::None;
    std::string detail;                              // Failed, Damaged: the store's account
    store::Failure failure = store::Failure::Other;  // Failed, Damaged: what it came down to
};

// Compacts the file in place; the database stays open.
Compaction CompactDb(store::HistoryStore& store);

}  // namespace qudrim::history
