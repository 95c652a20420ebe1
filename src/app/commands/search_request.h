// What the window hands to a search command, and what it gets back. The
// option frames build the request (SearchOptionsPanel), the command runs
// it, and the window shows the answer in the grids.
#pragma once

#include "combination/combination_search.h"
#include "search/result_display.h"
#include "store/database.h"

#include <QString>

#include <memory>

namespace qudrim::app {

// A search as the option frames, the base-draw panel and the settings menu
// ask it, or why it cannot be asked: the issue range the user typed is not
// two whole numbers.
struct SearchRequest {
    search::Search search = search::Search::Position;
    // The position search asks the SearchOptions part; the combination
    // search the whole, with the positions of the last position search.
    combination::CombinationOptions options;
    // Set when the range is refused: the user's words, and which box of the
    // range is to be corrected (0 the first issue, 1 the last).
    QString rangeFault;
    int faultyRangeBox = 0;
};

// What became of a search.
struct SearchAnswer {
    enum class End {
        NotRun,        // the history is not open: the user has been told
        RangeRefused,  // the user has been told; the range box is to be corrected
        Shown,         // `result` for both grids; its marks are kept to be written when the window is idle
        Failed,        // nothing to show: `detail` and `failure` say why, for the message
    };
    End end = End::NotRun;
    std::shared_ptr<const search::SearchResult> result;
    QString detail;
    store::Failure failure = store::Failure::Other;
    // Whether the search got as far as the history: shown or failed.
    bool ran() const { return end == End::Shown || end == End::Failed; }
};

}  // namespace qudrim::app
