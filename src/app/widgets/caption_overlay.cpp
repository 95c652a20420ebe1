/*
 * Lays a box widget over a stretch of a caption's text so the caption reads around it. The
 * constructor makes both widgets children of this one and fixes the box width once. It then widens
 * the caption's font until the blank span around `covered` holds the box plus kClearance on each
 * side. On every resize, place() centres the caption vertically and sets the box in the middle of
 * that span. freeSpan() measures the span from the caption's current text and font, so freeLeft()
 * and freeRight() follow any font change.
 */
#include "app/widgets/caption_overlay.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace qudrim::app {

namespace {

// Counts only U+0020 spaces at the start; an all-blank string gives its full length.
int leadingBlanks(const QString& s)
{
    int n = 0;
    while (n < s.size() && s[n] == QLatin1Char(' '))
        ++n;
    return n;
}

// Mirror of leadingBlanks from the end: "前  " gives 2.
int trailingBlanks(const QString& s)
{
    int n = 0;
    while (n < s.size() && s[s.size() - 1 - n] == QLatin1Char(' '))
        ++n;
    return n;
}

}  // namespace

CaptionOverlay::CaptionOverlay(QWidget* caption, QWidget* box, const QString& before, const QString& covered,
                               int minBoxWidth, QWidget* parent)
    : QWidget(parent), caption_(caption), box_(box), before_(before), covered_(covered),
      // The box keeps the width of the covered text in the caption's own font.
      boxWidth_(std::max(QFontMetrics(caption->font()).horizontalAdvance(covered), minBoxWidth))
{
    caption_->setParent(this);
    box_->setParent(this);
    // Both are now siblings under this widget; raising the box puts it above the caption, which it
    // overlaps.
    box_->raise();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Runs after boxWidth_ is set, which is the last member initialised.
    widenBlanks();
}

QString CaptionOverlay::captionText() const
{
    if (auto* button = qobject_cast<QAbstractButton*>(caption_))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(caption_))
        return label->text();
    // Any other widget counts as having no text, so freeSpan sees an empty remainder after
    // `covered`.
    return {};
}

int CaptionOverlay::textLeft() const
{
    // A radio button's text starts after its indicator, so the style is asked where the contents
    // begin.
    if (auto* radio = qobject_cast<QRadioButton*>(caption_)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        return radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio).left();
    }
    if (auto* label = qobject_cast<QLabel*>(caption_))
        return label->contentsRect().left() + label->margin();
    return 0;
}

int CaptionOverlay::freeLeft() const { return textLeft() + freeSpan(caption_->font()).first; }

int CaptionOverlay::freeRight() const { return textLeft() + freeSpan(caption_->font()).second; }

std::pair<int, int> CaptionOverlay::freeSpan(const QFont& font) const
{
    const QFontMetrics fm(font);
    // The caption's text past `before` and `covered`; empty when the text ends there.
    const QString after = captionText().mid(before_.size() + covered_.size());
    // Left edge: `before` without its trailing blanks; right edge: through `covered` plus the
    // blanks that follow it. With before "前 ", covered "  " and text "前    期", the span runs from
    // the end of "前" to the start of "期", across all four blanks.
    return {fm.horizontalAdvance(before_.left(before_.size() - trailingBlanks(before_))),
            fm.horizontalAdvance(before_ + covered_ + after.left(leadingBlanks(after)))};
}

void CaptionOverlay::widenBlanks()
{
    // With a box 30 wide this is 34, leaving 2 pixels clear on each side.
    const int needed = boxWidth_ + 2 * kClearance;
    auto freeWidth = [this](const QFont& f) {
        const auto [left, right] = freeSpan(f);
        return right - left;
    };
    QFont font = caption_->font();
    const int free = freeWidth(font);
    if (free >= needed)
        return;
    // Wider blanks where the font allows it; blanks among Chinese characters
    // do not take word spacing, so there the characters are spaced out a
    // little instead, as little as gives the box its room.
    QFont wider = font;
    // Raises the word spacing by the whole shortfall: free 20 and needed 34 add 14 pixels to each
    // blank.
    wider.setWordSpacing(font.wordSpacing() + needed - free);
    if (freeWidth(wider) < needed) {
        wider = font;
        // Tries letter spacing from 1 pixel up and stops at the first value that fits. If none
        // fits within needed - free, the last value tried is kept.
        for (int spacing = 1; spacing <= needed - free && freeWidth(wider) < needed; ++spacing)
            wider.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    }
    caption_->setFont(wider);
}

QSize CaptionOverlay::sizeHint() const
{
    // Only the caption's width counts, since the box lies inside it.
    const QSize c = caption_->sizeHint();
    const QSize b = box_->sizeHint();
    return {c.width(), std::max(c.height(), b.height())};
}

void CaptionOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void CaptionOverlay::place()
{
    const QSize c = caption_->sizeHint();
    // The caption fills the width but never drops below its hint, and is centred vertically.
    caption_->setGeometry(0, (height() - c.height()) / 2, std::max(width(), c.width()), c.height());
    // The box stands in the middle of the blank space.
    const int w = boxWidth_;
    const int h = std::min(box_->sizeHint().height(), height());
    // Centres the box in the free span: freeLeft 20, freeRight 60 and w 30 give x = 25, with 5
    // pixels on each side.
    box_->setGeometry(freeLeft() + (freeRight() - freeLeft() - w) / 2, (height() - h) / 2, w, h);
}

}  // namespace qudrim::app
