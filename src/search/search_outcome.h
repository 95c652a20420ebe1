// What a search asked by the window came to: worked out from the history as
// it stands, with nothing written yet (its result to show, its marks to be
// written once the window is idle), or refused with nothing written.
#pragma once

#include "search/pending_marks.h"
#include "store/database.h"

#include <functional>
#include <string>

namespace qudrim::search {

enum class SearchFault {
    None,     // `prepared` holds the result and the marks
    Refused,  // an option out of its range, or a database that could not serve: nothing was written
};

struct SearchOutcome {
    SearchFault fault = SearchFault::None;
    PreparedSearch prepared;
    std::string detail;                              // Refused: the core's or the database's account
    store::Failure failure = store::Failure::Other;  // Refused: what it came down to
};

// Runs a search's preparation; what it throws becomes the outcome's fault.
SearchOutcome outcomeOf(const std::function<PreparedSearch()>& prepare);

}  // namespace qudrim::search
