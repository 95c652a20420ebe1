/*
 * Empties the history through the store and turns any exception into a StoreRefused outcome with
 * the database's message and failure kind.
 */
#include "history/clear_history.h"

#include <exception>

namespace qudrim::history {

ClearOutcome clearHistory(store::HistoryStore& store)
{
    ClearOutcome outcome;
    try {
        store.deleteAll();
    } catch (const std::exception& e) {
        outcome.fault = ClearFault::StoreRefused;
        outcome.detail = e.what();
        outcome.failure = store::failureOf(e);
    }
    return outcome;
}

}  // namespace qudrim::history
