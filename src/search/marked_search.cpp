/*
 * Checks a search's options, then works the search out inside one read transaction and hands its
 * pending writes to PendingMarks for a later commit. The stamp of the state it read travels with
 * those writes.
 */
#include "search/marked_search.h"

#include <string>

namespace qudrim::search {

DisplayOptions checkedDisplay(const SearchOptions& o)
{
    if (!isKnownKind(o.intLei))
        throw store::StoreError("search kind out of range");
    DisplayOptions display = o.display;
    // The display takes the search's own compared draw, so the list registered for hits matches
    // the one the search rewrites.
    display.bolSq = o.bolSq;
    checkDisplayOptions(display);
    return display;
}

SearchResult Evaluation::evaluate(store::Database& db, ColumnCache* cache)
{
    rows_.load(db, cache);
    mark(rows_, writes_);
    auto listed = [&](size_t k) {
        // A row is listed when its issue lies within firstIssue..lastIssue, both ends included,
        // and the marking calls it a hit. The rows are counted first so that hits is reserved
        // once.
        return rows_.sqqh()[k] >= display_.firstIssue && rows_.sqqh()[k] <= display_.lastIssue && isHit(k);
    };
    size_t count = 0;
    for (size_t k = 0; k < rows_.size(); ++k)
        count += listed(k);
    std::vector<HitRow> hits;
    hits.reserve(count);
    for (size_t k = 0; k < rows_.size(); ++k)
        if (listed(k))
            hits.push_back(hitOf(rows_, hitColumns_, writes_, k));
    return resultOf(std::move(hits), display_);
}

PreparedSearch prepareSearch(store::Database& db, const std::function<std::unique_ptr<Evaluation>()>& make,
                             ColumnCache* cache, const char* what)
{
    // A cache still holding unwritten marks would serve rows that do not match the table once
    // those marks land.
    if (cache && cache->marksPending())
        throw store::StoreError(std::string(what) + " refused: the marks of the last search are not written yet");
    try {
        std::unique_ptr<Evaluation> evaluation = make();
        try {
            // Only reads: one state of the database for the whole search, and no
            // lock that keeps another connection from writing.
            store::ReadTransaction read(db);
            SearchResult result = evaluation->evaluate(db, cache);
            // Taken before the read ends, the stamp describes exactly the state the evaluation
            // saw.
            const store::DatabaseStamp stamp = store::DatabaseStamp::of(db);
            read.end();
            PendingMarks marks(db, std::move(evaluation), cache, stamp, result.tally, what);
            return {std::move(result), std::move(marks)};
        } catch (...) {
            // What it read may be only part of what it asked for.
            if (cache)
                cache->invalidate();
            throw;
        }
    } catch (const store::StoreError&) {
        throw;
    } catch (const std::exception& e) {
        throw store::StoreError(std::string(what) + " failed: " + e.what());
    }
}

}  // namespace qudrim::search
