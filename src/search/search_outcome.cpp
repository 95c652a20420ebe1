/*
 * Runs a search's preparation; any std::exception it throws becomes a Refused outcome with its
 * message and Failure.
 */
#include "search/search_outcome.h"

#include <exception>

namespace qudrim::search {

SearchOutcome outcomeOf(const std::function<PreparedSearch()>& prepare)
{
    SearchOutcome outcome;
    try {
        outcome.prepared = prepare();
    } catch (const std::exception& e) {
        outcome.fault = SearchFault::Refused;
        outcome.detail = e.what();
        outcome.failure = store::failureOf(e);
    }
    return outcome;
}

}  // namespace qudrim::search
