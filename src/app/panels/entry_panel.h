// Draw entry: the issue box and the seven boxes of the newest draw. The
// moment the special number's box is complete the panel says so; the
// window has the draw stored under the issue shown, and the boxes are then
// emptied for the next one.
#pragma once

#include "app/commands/typed_entry.h"
#include "app/window/today.h"
#include "domain/by_position.h"

#include <QList>
#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;

namespace qudrim::app {

class HistorySession;
class MaskEdit;

class EntryPanel final : public QWidget {
    Q_OBJECT
public:
    // `today` gives the year of an empty history's first issue.
    EntryPanel(const HistorySession& history, Today today, QWidget* parent = nullptr);

    // The issue the next typed draw is offered under.
    int32_t nextIssue() const { return lngQihao_; }
    // Shows the issue after the last stored draw (the current year's first
    // issue for an empty history) and offers it.
    void showNextIssue();
    void focusFirstBox();
    // The seven boxes of the draw, then the issue box.
    QList<QWidget*> tabOrder() const;

    // The draw as the boxes hold it now, for its command; `shownIssue` is
    // what the issue box showed as the draw was completed.
    TypedEntry typedEntry(const QString& shownIssue) const;
    // What the command of a typed draw came to: the boxes emptied for the
    // next draw, or the box to correct in the focus, its text selected.
    void followTypedDraw(const TypedDrawAnswer& answer);

    void MaskEdBox1_KeyPress(int index);
    void MaskEdBox1_Change(int index);

signals:
    // A draw is complete in the boxes, `shownIssue` the issue box's text as
    // it was completed.
    void drawTyped(const QString& shownIssue);

private:
    struct Controls {
        QLabel* Label12_1 = nullptr;
        QLineEdit* Text1 = nullptr;
        ByPosition<MaskEdit*> MaskEdBox1;
        QLabel* Label2 = nullptr;
    };

    void createControls();
    void focusFaultyBox(int box);
    void clearEntryBoxes();

    Controls c_;
    const HistorySession& history_;
    Today today_;
    // Set while the boxes are emptied after a store, until the next key.
    bool bolQingkong_ = false;
    int32_t lngQihao_ = 0;
};

}  // namespace qudrim::app
