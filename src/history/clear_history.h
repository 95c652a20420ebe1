// Emptying the history: every draw goes in one transaction, or none does.
// The file is not compacted.
#pragma once

#include "store/history_store.h"

#include <string>

namespace qudrim::history {

enum class ClearFault {
    None,          // the history is empty
    StoreRefused,  // the database refused: the history is whole, as it was
};

struct ClearOutcome {
    ClearFault fault = ClearFault::None;
    std::string detail;                              // StoreRefused: the database's account
    store::Failure failure = store::Failure::Other;  // StoreRefused: what it came down to
};

// "清空历史号码".
ClearOutcome clearHistory(store::HistoryStore& store);

}  // namespace qudrim::history
