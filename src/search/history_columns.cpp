/*
 * Loads the registered columns of the history into memory in ascending issue order, either through
 * a cache or straight from the table, and gathers the new values a run works out for each
 * rewritten column. Rows hands out column indices by name before the load and reads through
 * pointers after it. RowWrites keeps one value vector per rewritten column and writes back only
 * the rows where some rewritten value differs from the loaded one. The hit helpers read a row's
 * value at each position and its list as the run leaves it.
 */
#include "search/history_columns.h"

#include "search/column_cache.h"
#include "store/lishi_columns.h"
#include "store/schema.h"

#include <algorithm>
#include <numeric>

namespace qudrim::search {

// Registering a name twice gives its first index, so users of one column share one vector:
// registering A, B, A gives 0, 1, 0. The name passes through checkedColumn before the lookup.
int Rows::indexOf(std::vector<std::string>& names, const std::string& name)
{
    store::checkedColumn(name);
    const auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end())
        return static_cast<int>(it - names.begin());
    names.push_back(name);
    return static_cast<int>(names.size()) - 1;
}

std::vector<size_t> issueOrder(const std::vector<int64_t>& issues)
{
    std::vector<size_t> order(issues.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Storage order is issue order whenever the draws were appended in order.
    if (!std::is_sorted(issues.begin(), issues.end()))
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return issues[a] < issues[b]; });
    return order;
}

void Rows::load(store::Database& db, ColumnCache* cache)
{
    if (cache) {
        cache->load(db, *this);
        return;
    }
    // SQQH is read first, so stored.ints[0] is the issue and registered int column c is
    // stored.ints[c + 1], which is why the loop below starts at 1.
    std::vector<std::string> ints = {std::string(store::kIssueColumn)};
    ints.insert(ints.end(), intNames_.begin(), intNames_.end());
    store::StoredColumns stored = store::readStoredColumns(db, ints, textNames_);
    // Every column is permuted by this one order, so index k names the same record in each vector.
    const std::vector<size_t> order = issueOrder(stored.ints[0]);
    ownRowid_ = inOrder(std::move(stored.rowid), order);
    ownSqqh_ = inOrder(std::move(stored.ints[0]), order);
    ownInts_.clear();
    for (size_t c = 1; c < stored.ints.size(); ++c)
        ownInts_.push_back(inOrder(std::move(stored.ints[c]), order));
    ownTexts_.clear();
    for (auto& column : stored.texts)
        ownTexts_.push_back(inOrder(std::move(column), order));
    std::vector<const std::vector<int64_t>*> intColumns;
    for (const auto& c : ownInts_)
        intColumns.push_back(&c);
    std::vector<const std::vector<std::string>*> textColumns;
    for (const auto& c : ownTexts_)
        textColumns.push_back(&c);
    // With the own vectors attached, a load from the table is read through the same pointers as a
    // load from the cache.
    attach(ownRowid_, ownSqqh_, std::move(intColumns), std::move(textColumns));
}

void Rows::attach(const std::vector<int64_t>& rowid, const std::vector<int64_t>& sqqh,
                  std::vector<const std::vector<int64_t>*> ints, std::vector<const std::vector<std::string>*> texts)
{
    rowid_ = &rowid;
    sqqh_ = &sqqh;
    ints_ = std::move(ints);
    texts_ = std::move(texts);
}

void RowWrites::setInts(int column, std::vector<int64_t> values)
{
    // A repeated column keeps its first slot, which also fixes its place among the writer's
    // columns.
    for (auto& w : ints_)
        if (w.column == column) {
            w.values = std::move(values);
            return;
        }
    ints_.push_back({column, std::move(values)});
}

void RowWrites::setTexts(int column, std::vector<std::string_view> values)
{
    for (auto& w : texts_)
        if (w.column == column) {
            w.values = std::move(values);
            return;
        }
    texts_.push_back({column, std::move(values)});
}

std::string_view RowWrites::text(const Rows& rows, int column, size_t k) const
{
    // A pending rewrite wins over the loaded text, so hits show lists as the run leaves them.
    for (const auto& w : texts_)
        if (w.column == column)
            return w.values[k];
    return rows.textsOf(column)[k];
}

void RowWrites::write(store::Database& db, const Rows& rows) const
{
    // With nothing rewritten, no writer is opened.
    if (ints_.empty() && texts_.empty())
        return;
    std::vector<std::string> intNames, textNames;
    for (const auto& w : ints_)
        intNames.push_back(rows.intName(w.column));
    for (const auto& w : texts_)
        textNames.push_back(rows.textName(w.column));
    store::ColumnWriter writer(db, intNames, textNames);
    for (size_t k = 0; k < rows.size(); ++k) {
        bool changed = false;
        // Rewritten values are compared with those loaded.
        for (const auto& w : ints_)
            changed = changed || rows.intsOf(w.column)[k] != w.values[k];
        for (const auto& w : texts_)
            changed = changed || rows.textsOf(w.column)[k] != w.values[k];
        if (!changed)
            continue;
        // A changed row gets every rewritten column, including ones equal to their old value. Int
        // and text slots are numbered from 0 separately, in the order of the names handed to the
        // writer.
        int c = 0;
        for (const auto& w : ints_)
            writer.setInt(c++, w.values[k]);
        c = 0;
        for (const auto& w : texts_)
            writer.setText(c++, w.values[k]);
        writer.write(rows.rowid()[k]);
    }
}

ValueColumns registerValueColumns(Rows& rows, Kind kind, NumberOrder order)
{
    ValueColumns v;
    v.kind = kind;
    for (int p : kPositions)
        for (char letter : valueLetters(kind))
            v.columns[p].push_back(rows.intColumn(store::attributeColumn(order, p, letter)));
    return v;
}

int64_t valueAt(const Rows& rows, const ValueColumns& v, int p, size_t k)
{
    const auto& c = v.columns[p];
    // The second own column is used only when the kind has two; otherwise 0 is passed.
    return valueFromColumns(v.kind, rows.intsOf(c[0])[k], c.size() > 1 ? rows.intsOf(c[1])[k] : 0);
}

HitColumns registerHitColumns(Rows& rows, const DisplayOptions& display)
{
    HitColumns h;
    h.values = registerValueColumns(rows, display.intXianshiLei, display.strQz);
    h.list = rows.textColumn(
        store::listColumn(kNumber, display.bolSq ? store::ListOf::DrawBefore : store::ListOf::DrawNBefore));
    return h;
}

HitRow hitOf(const Rows& rows, const HitColumns& columns, const RowWrites& writes, size_t k)
{
    HitRow hit;
    hit.issue = rows.sqqh()[k];
    for (int p : kPositions)
        hit.values[p] = valueAt(rows, columns.values, p, k);
    // Copied into an owned string, since the view points into texts held by the rows or the
    // writes.
    hit.list = std::string(writes.text(rows, columns.list, k));
    return hit;
}

}  // namespace qudrim::search
