/*
 * Sets grid column widths to the largest of three values: a given minimum, the header's size hint,
 * and the style's width for chosen cell texts plus a grid line. fitColumnWidths measures only the
 * texts its caller names. fitColumnWidthsToCells reads each display text in the model. Both skip
 * columns beyond `minimum` or beyond the model. widestNumberText and widthForAllColumns help
 * callers pick texts and size the grid.
 */
#include "app/widgets/column_widths.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>

namespace qudrim::app {

namespace {

// The width a cell needs for `text`, as the grid's item delegate asks the
// style for it: the text, its margins and the focus frame.
int cellWidth(const QTableView* grid, const QString& text)
{
    // Fills the option the way an item delegate would: the grid's font, a display text and centred
    // alignment. The style can then add its text margins and focus frame.
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.font = grid->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.displayAlignment = Qt::AlignCenter;
    option.textElideMode = grid->textElideMode();
    return grid->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), grid).width();
}

// At least `minimum`, and as wide as the header needs.
int headedWidth(const QTableView* grid, int column, int minimum)
{
    // A hidden header needs no room, so only the minimum counts.
    if (grid->horizontalHeader()->isHidden())
        return minimum;
    return std::max(minimum, grid->horizontalHeader()->sectionSizeHint(column));
}

// One pixel per column for the grid line, when lines are shown.
int gridLine(const QTableView* grid) { return grid->showGrid() ? 1 : 0; }

}  // namespace

void fitColumnWidths(QTableView* grid, std::span<const int> minimum, std::span<const QStringList> widest)
{
    const QAbstractItemModel* model = grid->model();
    // With no model nothing is set. Otherwise only columns present both in the model and in
    // `minimum` are set.
    const int columns = model ? std::min(model->columnCount(), static_cast<int>(minimum.size())) : 0;
    for (int c = 0; c < columns; ++c) {
        int width = headedWidth(grid, c, minimum[static_cast<size_t>(c)]);
        // Columns past the end of `widest` get only the minimum or the header's width.
        if (static_cast<size_t>(c) < widest.size())
            for (const QString& text : widest[static_cast<size_t>(c)])
                width = std::max(width, cellWidth(grid, text) + gridLine(grid));
        grid->setColumnWidth(c, width);
    }
}

void fitColumnWidthsToCells(QTableView* grid, std::span<const int> minimum)
{
    const QAbstractItemModel* model = grid->model();
    const int columns = model ? std::min(model->columnCount(), static_cast<int>(minimum.size())) : 0;
    for (int c = 0; c < columns; ++c) {
        // Many cells of a column hold the same text: each is measured once.
        QHash<QString, bool> seen;
        int width = headedWidth(grid, c, minimum[static_cast<size_t>(c)]);
        // Reads the display role, the same text the grid shows.
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = model->index(r, c).data(Qt::DisplayRole).toString();
            if (seen.contains(text))
                continue;
            seen.insert(text, true);
            width = std::max(width, cellWidth(grid, text) + gridLine(grid));
        }
        grid->setColumnWidth(c, width);
    }
}

QString widestNumberText(const QFontMetrics& fm, int64_t largest)
{
    // Ties keep the lower digit, so a font with equal-width digits gives zeros.
    QChar widestDigit = QLatin1Char('0');
    for (char d = '1'; d <= '9'; ++d)
        if (fm.horizontalAdvance(QLatin1Char(d)) > fm.horizontalAdvance(widestDigit))
            widestDigit = QLatin1Char(d);
    const QString digits = QString::number(std::max<int64_t>(largest, 0));
    // 2007001 has seven digits, so this gives seven of the widest digit. A negative `largest` is
    // measured as 0 with a minus in front.
    return QString(digits.size(), widestDigit).prepend(largest < 0 ? QStringLiteral("-") : QString());
}

int widthForAllColumns(const QTableView* grid)
{
    int width = 0;
    for (int c = 0; c < grid->horizontalHeader()->count(); ++c)
        width += grid->columnWidth(c);
    // Adds the frame on both sides and one scroll bar's extent; no row-number header is counted.
    return width + grid->frameWidth() * 2 + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
}

}  // namespace qudrim::app
