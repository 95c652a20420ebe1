/*
 * Reads one connection's handle, data and schema versions, and total change count into a stamp.
 */
#include "store/database_stamp.h"

#include <sqlite3.h>

namespace qudrim::store {

DatabaseStamp DatabaseStamp::of(Database& db)
{
    DatabaseStamp s;
    s.handle = db.handle();
    s.dataVersion = db.dataVersion();
    s.schemaVersion = db.pragmaInt("schema_version");
    s.totalChanges = sqlite3_total_changes64(db.handle());
    return s;
}

}  // namespace qudrim::store
