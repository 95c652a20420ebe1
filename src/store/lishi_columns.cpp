/*
 * Builds SQL over Lishi from name lists passed through checkedColumn. readStoredColumns reads
 * those columns of every row into parallel vectors in rowid order. ColumnWriter prepares one
 * UPDATE whose parameters are the ints, then the texts, then the rowid, and writeCarcu replaces
 * the whole of Carcu.
 */
#include "store/lishi_columns.h"

#include "store/schema.h"

#include <algorithm>

namespace qudrim::store {

StoredColumns readStoredColumns(Database& db, const std::vector<std::string>& intNames,
                                const std::vector<std::string>& textNames)
{
    std::string sql = "SELECT rowid";
    for (const auto& n : intNames)
        sql += ", " + checkedColumn(n);
    for (const auto& n : textNames)
        sql += ", " + checkedColumn(n);
    sql += " FROM Lishi ORDER BY rowid";
    StoredColumns stored;
    // One inner vector per name, so ints[i] holds column intNames[i] of each row, index-aligned
    // with rowid.
    stored.ints.assign(intNames.size(), {});
    stored.texts.assign(textNames.size(), {});
    auto st = db.prepare(sql);
    while (st.step()) {
        stored.rowid.push_back(st.columnInt(0));
        // Column 0 is the rowid; the int columns follow from 1, then the texts, as in the SELECT.
        int c = 1;
        for (auto& column : stored.ints)
            column.push_back(st.columnInt(c++));
        for (auto& column : stored.texts)
            column.push_back(st.columnText(c++));
    }
    return stored;
}

namespace {

std::string updateSql(const std::vector<std::string>& intNames, const std::vector<std::string>& textNames)
{
    std::string sql = "UPDATE Lishi SET ";
    int p = 0;
    for (const auto* names : {&intNames, &textNames})
        for (const auto& name : *names) {
            // p counts placeholders, so only the first assignment goes without a comma; columns a
            // (int) and b (text) give "SET a = ?1, b = ?2 WHERE rowid = ?3".
            if (p++)
                sql += ", ";
            sql += checkedColumn(name) + " = ?" + std::to_string(p);
        }
    return sql + " WHERE rowid = ?" + std::to_string(p + 1);
}

}  // namespace

ColumnWriter::ColumnWriter(Database& db, const std::vector<std::string>& intNames,
                           const std::vector<std::string>& textNames)
    : update_(db.prepare(updateSql(intNames, textNames))), intCount_(static_cast<int>(intNames.size())),
      textCount_(static_cast<int>(textNames.size()))
{
}

// Parameters count from 1 and the ints come first, so int column 0 binds ?1.
void ColumnWriter::setInt(int column, int64_t value) { update_.bind(1 + column, value); }

void ColumnWriter::setText(int column, std::string_view value)
{
    // An empty view may have no data at all, which SQLite would take for NULL.
    update_.bind(1 + intCount_ + column, value.data() ? value : std::string_view(""));
}

void ColumnWriter::write(int64_t rowid)
{
    // The rowid is the last parameter, after every int and text.
    update_.bind(1 + intCount_ + textCount_, rowid);
    update_.run();
}

void writeCarcu(Database& db, std::vector<CarcuRow> rows)
{
    // Sorting first makes the inserts run in ascending Nmb.
    std::sort(rows.begin(), rows.end(), [](const CarcuRow& a, const CarcuRow& b) { return a.Nmb < b.Nmb; });
    db.exec("DELETE FROM Carcu");
    auto insert = db.prepare("INSERT INTO Carcu (Nmb, Count) VALUES (?1, ?2)");
    for (const CarcuRow& row : rows) {
        insert.bind(1, row.Nmb).bind(2, row.Count);
        insert.run();
    }
}

}  // namespace qudrim::store
