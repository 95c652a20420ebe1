/*
 * Serves one search result to a grid as a table model. setResult swaps the shared result under a
 * model reset and caches its header and row count, while data and headerData ask the result for
 * each cell's words only when the view needs them. clearRows drops the result but keeps the last
 * header. showHeaderOf changes the header only while no result is shown. shownTexts copies the
 * header and the result pointer into a closure for export.
 */
#include "app/panels/result_models.h"

namespace qudrim::app {

namespace {

template <size_t N> QStringList toStrings(const std::array<std::string, N>& texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(N));
    for (const std::string& t : texts)
        list << QString::fromStdString(t);
    return list;
}

}  // namespace

ResultModel::ResultModel(Grid grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), header_(headerOf(search::SearchResult()))
{
}

QStringList ResultModel::headerOf(const search::SearchResult& result) const
{
    return grid_ == Grid::Hits ? toStrings(result.hitHeader()) : toStrings(result.tallyHeader());
}

void ResultModel::setResult(std::shared_ptr<const search::SearchResult> result)
{
    beginResetModel();
    result_ = std::move(result);
    if (result_)
        header_ = headerOf(*result_);
    // The row count is cached so that rowCount never touches the result: it is 0 without a result,
    // otherwise the size of the hits or the tally, depending on the grid.
    rows_ = !result_ ? 0 : grid_ == Grid::Hits ? result_->hits.size() : result_->tally.size();
    endResetModel();
}

void ResultModel::clearRows() { setResult(nullptr); }

void ResultModel::showHeaderOf(const search::SearchResult& shape)
{
    // A shown result keeps the header its search made, so a shape is ignored while a result is
    // set.
    if (result_)
        return;
    const QStringList header = headerOf(shape);
    if (header == header_)
        return;
    // The same columns, other texts.
    header_ = header;
    emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(header_.size()) - 1);
}

int ResultModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(rows_); }

int ResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(header_.size());
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Row labels count from 1, so model row 0 is labelled 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < header_.size() ? header_[section] : QString();
}

QVariant ResultModel::data(const QModelIndex& index, int role) const
{
    // Rows are bounded by rows_, the size taken when the result was set, so the result's text
    // methods are only asked for rows it has.
    if (!index.isValid() || !result_ || index.row() < 0 || static_cast<size_t>(index.row()) >= rows_ ||
        index.column() >= static_cast<int>(header_.size()))
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    const auto row = static_cast<size_t>(index.row());
    return QString::fromStdString(grid_ == Grid::Hits ? result_->hitText(row, index.column())
                                                      : result_->tallyText(row, index.column()));
}

std::function<history::TextTable()> ResultModel::shownTexts() const
{
    std::vector<std::string> header;
    for (const QString& text : header_)
        header.push_back(text.toStdString());
    // The closure owns a copy of the header and a share of the result, so it still works after the
    // model moves on to another result.
    return [header = std::move(header), result = result_, hits = grid_ == Grid::Hits] {
        history::TextTable table;
        table.push_back(header);
        if (!result)
            return table;
        const size_t rows = hits ? result->hits.size() : result->tally.size();
        const int columns = static_cast<int>(header.size());
        // One row for the header plus one per entry: 12 hits make 13 rows.
        table.reserve(rows + 1);
        for (size_t r = 0; r < rows; ++r) {
            auto& texts = table.emplace_back();
            texts.reserve(header.size());
            for (int c = 0; c < columns; ++c)
                texts.push_back(hits ? result->hitText(r, c) : result->tallyText(r, c));
        }
        return table;
    };
}

}  // namespace qudrim::app
