/*
 * Compacts through the store and maps exceptions onto the outcome: a StoreError reporting damage
 * becomes Damaged, any other failure Failed.
 */
#include "history/compaction.h"

#include <exception>

namespace qudrim::history {

Compaction CompactDb(store::HistoryStore& store)
{
    Compaction result;
    try {
        store.compact();
    } catch (const store::StoreError& e) {
        result.fault = e.damaged() ? CompactionFault::Damaged : CompactionFault::Failed;
        result.detail = e.what();
        result.failure = e.failure();
    } catch (const std::exception& e) {
        result.fault = CompactionFault::Failed;
        result.detail = e.what();
    }
    return result;
}

}  // namespace qudrim::history
