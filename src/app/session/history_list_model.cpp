/*
 * Shows the session's read view as an eight-column table and keeps its row count in step with the
 * session's change signals. aboutToFollow opens the matching begin call, measured from the count
 * the model last saw. follow then reads the new count and closes that call, so both must handle
 * each kind of change under the same conditions. shownTexts makes the export table from the shared
 * view, and the model itself is not involved.
 */
#include "app/session/history_list_model.h"

#include "app/session/history_session.h"

namespace qudrim::app {

HistoryListModel::HistoryListModel(const HistorySession& history, QObject* parent)
    : QAbstractTableModel(parent), history_(history), rows_(history.view().count())
{
    connect(&history, &HistorySession::historyAboutToChange, this, &HistoryListModel::aboutToFollow);
    connect(&history, &HistorySession::historyChanged, this, &HistoryListModel::follow);
}

void HistoryListModel::showWholeView()
{
    beginResetModel();
    rows_ = history_.view().count();
    endResetModel();
}

void HistoryListModel::aboutToFollow(const HistoryChange& change)
{
    switch (change.rows) {
    case HistoryChange::Rows::Unchanged: return;
    case HistoryChange::Rows::Appended:
        // With 10 rows and 3 appended, rows 10 to 12 are announced. An append of zero rows begins
        // nothing, and follow skips the end call under the same test.
        if (change.appended > 0)
            beginInsertRows({}, rows_, rows_ + change.appended - 1);
        return;
    case HistoryChange::Rows::LastRemoved:
        // Only the last row, rows_ - 1, is announced; an empty list announces nothing.
        if (rows_ > 0)
            beginRemoveRows({}, rows_ - 1, rows_ - 1);
        return;
    case HistoryChange::Rows::Replaced:
    case HistoryChange::Rows::Emptied: beginResetModel(); return;
    }
}

void HistoryListModel::follow(const HistoryChange& change)
{
    switch (change.rows) {
    case HistoryChange::Rows::Unchanged: return;
    case HistoryChange::Rows::Appended:
        if (change.appended > 0) {
            // The count is read between the begin and end calls, so rowCount already gives the new
            // size when the views react to endInsertRows.
            rows_ = history_.view().count();
            endInsertRows();
        }
        return;
    case HistoryChange::Rows::LastRemoved:
        if (rows_ > 0) {
            rows_ = history_.view().count();
            endRemoveRows();
        }
        return;
    case HistoryChange::Rows::Replaced:
    case HistoryChange::Rows::Emptied:
        rows_ = history_.view().count();
        endResetModel();
        return;
    }
}

int HistoryListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int HistoryListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 8; }

QVariant HistoryListModel::data(const QModelIndex& index, int role) const
{
    const store::Snapshot& view = history_.view();
    // Rows the view does not hold give no data, even if they are within rows_.
    if (!index.isValid() || index.row() >= rows_ || index.row() >= view.count())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    // Only the display role gives text; every cell is centred.
    return QString::fromStdString(cellText(view.row(index.row()), index.column()));
}

std::string HistoryListModel::cellText(const DrawRow& row, int column)
{
    if (column == 0)
        return std::to_string(row.issue);
    // Columns 1..7 are the positions.
    return std::to_string(row.L[column].A);
}

std::string HistoryListModel::headerText(int column)
{
    if (column == 0)
        return "期号";
    if (column == 7)
        return "特码";
    // For example, column 3 gives "落3码".
    return "落" + std::to_string(column) + "码";
}

std::function<history::TextTable()> HistoryListModel::shownTexts() const
{
    // The lambda holds the shared view and only static helpers, with no pointer to the model. The
    // table it builds is the view as it was when shownTexts was called.
    return [view = history_.sharedView()] {
        constexpr int kColumns = 8;
        history::TextTable table;
        table.reserve(view->rows().size() + 1);
        auto& header = table.emplace_back();
        for (int c = 0; c < kColumns; ++c)
            header.push_back(headerText(c));
        for (const DrawRow& row : view->rows()) {
            auto& texts = table.emplace_back();
            texts.reserve(kColumns);
            for (int c = 0; c < kColumns; ++c)
                texts.push_back(cellText(row, c));
        }
        return table;
    };
}

QVariant HistoryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    return QString::fromStdString(headerText(section));
}

}  // namespace qudrim::app
