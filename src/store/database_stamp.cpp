#include "store/database_stamp.h"

#include <sqlite3.h>

#include <string>

namespace qudrim::store {

namespace {

int64_t pragmaValue(Database& db, const char* pragma)
{
    auto st = db.prepare(pragma);
    if (!st.step())
        throw StoreError(std::string("no value for ") + pragma);
    return st.columnInt(0);
}

}  // namespace

DatabaseStamp DatabaseStamp::of(Database& db)
{
    DatabaseStamp s;
    s.handle = db.handle();
    s.dataVersion = db.dataVersion();
    s.schemaVersion = pragmaValue(db, "PRAGMA schema_version");
    s.totalChanges = sqlite3_total_changes64(db.handle());
    return s;
}

}  // namespace qudrim::store
