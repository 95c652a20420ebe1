// Whole columns of Lishi as the searches read and rewrite them, and the
// tally Carcu they leave. Only columns of the catalogue go into a statement.
#pragma once

#include "store/database.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qudrim::store {

// Columns of every row of Lishi in storage (rowid) order.
struct StoredColumns {
    std::vector<int64_t> rowid;
    std::vector<std::vector<int64_t>> ints;
    std::vector<std::vector<std::string>> texts;
};
StoredColumns readStoredColumns(Database& db, const std::vector<std::string>& intNames,
                                const std::vector<std::string>& textNames);

// Rewrites the same columns of row after row, each row found by its rowid,
// through one statement, inside the caller's transaction: the values of a
// row are set by the place of their column in the names given, then the row
// is written.
class ColumnWriter {
public:
    ColumnWriter(Database& db, const std::vector<std::string>& intNames, const std::vector<std::string>& textNames);

    void setInt(int column, int64_t value);
    // A list is never NULL: an empty text is written as one.
    void setText(int column, std::string_view value);
    void write(int64_t rowid);

private:
    Statement update_;
    int intCount_;
    int textCount_;
};

// One row of Carcu: a value of the result kind and how often it was found.
struct CarcuRow {
    int64_t Nmb = 0;
    int64_t Count = 0;
};

// Empties Carcu and writes the rows into it, one a value in ascending order.
// Runs inside the caller's transaction.
void writeCarcu(Database& db, std::vector<CarcuRow> rows);

}  // namespace qudrim::store
