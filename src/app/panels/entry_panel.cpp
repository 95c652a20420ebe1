#include "app/panels/entry_panel.h"

#include "app/session/history_session.h"
#include "app/widgets/caption_overlay.h"
#include "app/widgets/controls.h"
#include "app/widgets/mask_edit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <limits>

namespace qudrim::app {

EntryPanel::EntryPanel(const HistorySession& history, Today today, QWidget* parent)
    : QWidget(parent), history_(history), today_(std::move(today))
{
    setObjectName(QStringLiteral("entryPanel"));
    createControls();
    for (int k : kPositions) {
        MaskEdit* box = c_.MaskEdBox1[k];
        connect(box, &MaskEdit::keyTyped, this, [this, k](QChar) { MaskEdBox1_KeyPress(k); });
        connect(box, &QLineEdit::textChanged, this, [this, k] { MaskEdBox1_Change(k); });
    }
    chainTabOrder(tabOrder());
}

void EntryPanel::createControls()
{
    QFont entryFont(QStringLiteral("SimSun"));
    entryFont.setFamilies(
        {QStringLiteral("SimSun"), QStringLiteral("NSimSun"), QStringLiteral("WenQuanYi Micro Hei Mono")});
    entryFont.setPointSizeF(21.75);
    for (int k : kPositions) {
        auto* box = named<MaskEdit>(indexed("MaskEdBox1", k), 2);
        box->setFont(entryFont);
        box->setToolTip(entryBoxTip());
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(QFontMetrics(entryFont).horizontalAdvance(QStringLiteral("00")) + 14);
        c_.MaskEdBox1[k] = box;
    }

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);

    // The issue box lies over the issue number in the caption.
    c_.Label12_1 = named<QLabel>(QStringLiteral("Label12_1"), QStringLiteral("在下面输入 2007001 期历史号码:"));
    c_.Text1 = named<QLineEdit>(QStringLiteral("Text1"), QStringLiteral("2007001"));
    c_.Text1->setAlignment(Qt::AlignCenter);
    c_.Text1->setTextMargins(0, 0, 0, 0);
    v->addWidget(new CaptionOverlay(c_.Label12_1, c_.Text1, QStringLiteral("在下面输入 "), QStringLiteral("2007001"),
                                    c_.Label12_1->fontMetrics().horizontalAdvance(QStringLiteral("2007001")) + 10),
                 0, Qt::AlignLeft);

    // Six regular numbers, "+" and the special number.
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(3);
    for (int k = 1; k <= 6; ++k)
        boxes->addWidget(c_.MaskEdBox1[k]);
    c_.Label2 = named<QLabel>(QStringLiteral("Label2"), QStringLiteral("+"));
    QFont plus = c_.Label2->font();
    plus.setPointSize(20);
    plus.setBold(true);
    c_.Label2->setFont(plus);
    boxes->addWidget(c_.Label2);
    boxes->addWidget(c_.MaskEdBox1[7]);
    boxes->addStretch(1);
    v->addLayout(boxes);
}

QList<QWidget*> EntryPanel::tabOrder() const
{
    QList<QWidget*> order;
    for (int k : kPositions)
        order << c_.MaskEdBox1[k];
    order << c_.Text1;
    return order;
}

void EntryPanel::showNextIssue()
{
    if (const DrawRow* last = history_.view().last()) {
        lngQihao_ = last->issue < std::numeric_limits<int32_t>::max() ? last->issue + 1 : last->issue;
    } else {
        // An empty history offers the first draw of the current year.
        lngQihao_ = today_().year() * 1000 + 1;
    }
    c_.Text1->setText(QString::number(lngQihao_));
}

void EntryPanel::focusFirstBox() { c_.MaskEdBox1[1]->setFocus(Qt::OtherFocusReason); }

void EntryPanel::MaskEdBox1_KeyPress(int)
{
    // Any key typed into an entry box arms the store again.
    bolQingkong_ = false;
}

void EntryPanel::MaskEdBox1_Change(int index)
{
    // While the boxes are being emptied after a store (and until the next
    // key), a change neither stores nor moves the focus.
    if (bolQingkong_)
        return;
    const MaskEdit* box = c_.MaskEdBox1[index];

    // The draw is complete when box 7 completes; after a refused draw, also
    // when the corrected box completes while every box holds two digits.
    bool complete = box->isComplete();
    if (complete && index != 7)
        for (int k : kPositions)
            complete = complete && c_.MaskEdBox1[k]->isComplete();
    if (complete) {
        // The draw goes under the issue the user saw while typing it, or
        // under none.
        emit drawTyped(c_.Text1->text());
        return;
    }

    // The focus moves on once the second position of a box 1..6 is typed.
    if (index <= 6 && box->text().size() == 2 && box->text()[1] != QChar(MaskEdit::kPrompt))
        c_.MaskEdBox1[index + 1]->setFocus(Qt::OtherFocusReason);
}

TypedEntry EntryPanel::typedEntry(const QString& shownIssue) const
{
    ByPosition<std::string> boxes;
    for (int k : kPositions)
        boxes[k] = c_.MaskEdBox1[k]->text().toStdString();
    return {shownIssue, c_.Text1->text(), boxes.values()};
}

void EntryPanel::followTypedDraw(const TypedDrawAnswer& answer)
{
    if (answer.stored) {
        clearEntryBoxes();
        focusFirstBox();
    } else if (answer.faultyBox) {
        focusFaultyBox(*answer.faultyBox);
    }
}

void EntryPanel::clearEntryBoxes()
{
    bolQingkong_ = true;
    for (int k : kPositions)
        c_.MaskEdBox1[k]->clearToPrompt();
}

void EntryPanel::focusFaultyBox(int box)
{
    QLineEdit* target = isPosition(box) ? static_cast<QLineEdit*>(c_.MaskEdBox1[box]) : c_.Text1;
    target->setFocus(Qt::OtherFocusReason);
    // Typing replaces the faulty text at once.
    target->selectAll();
}

}  // namespace qudrim::app
