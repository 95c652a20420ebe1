/*
 * Deletes the newest draw, then compacts the file; a refused deletion returns at once and skips
 * the compaction.
 */
#include "history/delete_last.h"

#include <exception>

namespace qudrim::history {

bool deleteLastDraw(store::HistoryStore& store) { return store.deleteLast(); }

DeleteOutcome deleteLastAndCompact(store::HistoryStore& store)
{
    DeleteOutcome outcome;
    try {
        outcome.deleted = deleteLastDraw(store);
    } catch (const std::exception& e) {
        outcome.fault = DeleteFault::StoreRefused;
        outcome.detail = e.what();
        outcome.failure = store::failureOf(e);
        return outcome;
    }
    // Runs even when an empty history lost nothing; its fault stays in outcome.compaction, leaving
    // fault None.
    outcome.compaction = CompactDb(store);
    return outcome;
}

}  // namespace qudrim::history
