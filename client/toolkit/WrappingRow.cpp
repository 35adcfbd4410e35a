/*
 * Breaks a row of controls into right-aligned lines that fit the width. arrange() does this for
 * both heightForWidth(), which only measures, and setGeometry(), which also places, so the height
 * reported matches the lines drawn. Items that report themselves empty, such as hidden widgets,
 * take neither width nor gap.
 */
#include "toolkit/WrappingRow.h"

#include <QWidget>

WrappingRow::WrappingRow(QWidget *parent) : QLayout(parent) { }

WrappingRow::~WrappingRow()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void WrappingRow::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *WrappingRow::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

QSize WrappingRow::sizeHint() const
{
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += hint.width();
        height = qMax(height, hint.height());
        ++shown;
    }
    const QMargins margins = contentsMargins();
    // Gaps lie only between shown controls: three of width 40 with spacing 8 need 120 + 16 = 136,
    // plus margins.
    width += qMax(0, shown - 1) * spacing() + margins.left() + margins.right();
    return {width, height + margins.top() + margins.bottom()};
}

QSize WrappingRow::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size.grownBy(margins);
}

int WrappingRow::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void WrappingRow::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrappingRow::arrange(const QRect &rect, bool place) const
{
    const QRect room = rect.marginsRemoved(contentsMargins());
    const int gap = spacing();
    // Lines of controls in order, each as many as fit its width.
    QList<QList<QLayoutItem *>> lines(1);
    int lineWidth = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const int width = qMin(item->sizeHint().width(), room.width());
        // In a room of 100 with gap 8, widths 40 and 40 fill 88; a further 30 would reach 126 and
        // starts a new line. The first control of a line is never wrapped, as its width is capped
        // to the room.
        if (!lines.last().isEmpty() && lineWidth + gap + width > room.width()) {
            lines.append(QList<QLayoutItem *>());
            lineWidth = 0;
        }
        lineWidth += (lines.last().isEmpty() ? 0 : gap) + width;
        lines.last().append(item);
    }
    int top = room.top();
    for (const QList<QLayoutItem *> &line : std::as_const(lines)) {
        if (line.isEmpty())
            continue;
        // Starting at minus one gap cancels the gap added before the first control.
        int width = -gap;
        int height = 0;
        for (const QLayoutItem *item : line) {
            width += gap + qMin(item->sizeHint().width(), room.width());
            height = qMax(height, item->sizeHint().height());
        }
        if (place) {
            // QRect::right() is the last column inside, hence the + 1: a line of 88 in columns 0
            // to 99 starts at 12.
            int left = room.right() + 1 - width;
            for (QLayoutItem *item : line) {
                const QSize hint = item->sizeHint();
                const int itemWidth = qMin(hint.width(), room.width());
                item->setGeometry(QRect(left, top + (height - hint.height()) / 2, itemWidth, hint.height()));
                left += itemWidth + gap;
            }
        }
        top += height + gap;
    }
    // Takes off the gap after the last line; with no shown controls top has not moved and nothing
    // is subtracted.
    const int used = top - room.top() - (top > room.top() ? gap : 0);
    const QMargins margins = contentsMargins();
    return used + margins.top() + margins.bottom();
}
