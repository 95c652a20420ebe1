// The result grids of both searches, side by side: the matching draws
// MSFlexGrid2 and the tally MSFlexGrid3, their header rows, column widths
// and double clicks.
#pragma once

#include "history/workbook.h"
#include "search/result_display.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QTableView;

namespace qudrim::app {

class ResultModel;

class ResultGrids final : public QWidget {
    Q_OBJECT
public:
    explicit ResultGrids(QWidget* parent = nullptr);

    // Shows a search's result, laid out for the search that made it: after
    // the combination search the row-number column keeps its width,
    // growing only when its texts need more.
    void showResult(std::shared_ptr<const search::SearchResult> result);
    // A failed search never shows a partial result: both grids keep only
    // their header rows, laid out for `search`.
    void clear(search::Search search);
    // The same, after the search that filled them has failed.
    void clearAgain();
    // The tally grid has its column widths before the first search.
    void setTallyColumnWidths();
    // While the grids show no result, the hit list's header names the
    // compared draw a search would now show: "上期开奖" for 上期 (bolSq),
    // "前期开奖" for 前N期. A result's header stays as its search had it.
    void followComparedDraw(bool bolSq);

    // What the grids show, for their exports (ResultModel::shownTexts).
    std::function<history::TextTable()> hitsTexts() const;
    std::function<history::TextTable()> tallyTexts() const;
    // The matching draws, then the tally.
    QList<QWidget*> tabOrder() const;

signals:
    // A double click of the left button on a grid or its header row.
    void hitsDoubleClicked();
    void tallyDoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHitColumnWidths(search::Search search);
    // Every result starts at its first row.
    void showFirstRows();

    QTableView* MSFlexGrid2_;
    QTableView* MSFlexGrid3_;
    ResultModel* hitsModel_;
    ResultModel* tallyModel_;
    search::Search lastSearch_ = search::Search::Position;
};

}  // namespace qudrim::app
