// Whole rows of Lishi written: the columns a new row is written with, their
// values, and the one statement that appends row after row.
#pragma once

#include "store/database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qudrim::store {

// The columns of a new row: SQQH, every attribute column and D7A (whole
// numbers), then the sixteen lists (texts). The searches' own columns keep
// the table's defaults.
const std::vector<std::string>& rowIntColumnNames();
const std::vector<std::string>& rowTextColumnNames();

// The values of one new row, in the order of rowIntColumnNames() and
// rowTextColumnNames().
struct RowValues {
    std::vector<int64_t> ints;
    std::vector<std::string> texts;
};

// Appends rows to Lishi inside the caller's transaction.
class RowWriter {
public:
    explicit RowWriter(Database& db);
    void append(const RowValues& values);

private:
    Statement insert_;
};

// Deletes every row of Lishi inside the caller's transaction.
void deleteAllRows(Database& db);

}  // namespace qudrim::store
