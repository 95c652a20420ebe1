/*
 * Builds one INSERT for Lishi from the catalogue's integer and text column names, then binds one
 * RowValues to it per row: the integers first, then the texts. Placeholders are numbered ?1 upward
 * in the order the columns are listed. The statement is prepared once in the constructor and
 * reused by every append.
 */
#include "store/row_writer.h"

#include "store/schema.h"

namespace qudrim::store {

namespace {

std::vector<std::string> intNames()
{
    std::vector<std::string> names{std::string(kIssueColumn)};
    for (const auto& c : attributeColumns())
        names.push_back(c.name);
    names.emplace_back(kSpecialRepeatColumn);
    return names;
}

std::string insertSql()
{
    std::string cols, params;
    int n = 0;
    for (const auto* names : {&rowIntColumnNames(), &rowTextColumnNames()})
        for (const auto& name : *names) {
            if (n++) {
                cols += ", ";
                params += ", ";
            }
            cols += name;
            // n is incremented before it is used, so the first column gets ?1, which matches
            // append's p starting at 1 and binding in the same order.
            params += "?" + std::to_string(n);
        }
    return "INSERT INTO Lishi (" + cols + ") VALUES (" + params + ")";
}

}  // namespace

const std::vector<std::string>& rowIntColumnNames()
{
    static const std::vector<std::string> names = intNames();
    return names;
}

const std::vector<std::string>& rowTextColumnNames() { return listColumns(); }

RowWriter::RowWriter(Database& db) : insert_(db.prepare(insertSql())) {}

void RowWriter::append(const RowValues& values)
{
    int p = 1;
    for (int64_t x : values.ints)
        insert_.bind(p++, x);
    for (const auto& t : values.texts)
        insert_.bind(p++, std::string_view(t));
    insert_.run();
}

void deleteAllRows(Database& db) { db.exec("DELETE FROM Lishi"); }

}  // namespace qudrim::store
