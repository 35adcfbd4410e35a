/*
 * Places a pop-up beside its anchor and paints it as a bubble with an arrow. Placement settles the
 * vertical side first, then the horizontal one, and derives the arrow from both. The arrow's
 * direction sets the contents margin, which affects the size, so the move comes after that, and
 * the tip is computed last from the final position. Painting then relies on the stored direction
 * and tip.
 */
#include "toolkit/Callout.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// Start of the callout along one axis for a placement relative to the anchor span
// [anchorStart, anchorStart + anchorLength).
int along(Callout::Position position, int anchorStart, int anchorLength, int length, int gap)
{
    switch (position) {
    case Callout::Before:
        return anchorStart - length - gap;
    case Callout::Start:
        return anchorStart;
    case Callout::End:
        return anchorStart + anchorLength - length;
    case Callout::After:
        return anchorStart + anchorLength + gap;
    case Callout::Auto:
    case Callout::Middle:
        break;
    }
    // An anchor at 100 with length 40 and a callout of length 100 give 100 + (40 - 100) / 2 = 70,
    // so the callout overhangs by 30 at both ends.
    return anchorStart + (anchorLength - length) / 2;
}
} // namespace

Callout::Callout(QWidget *parent) : PopUp(parent)
{
    setCloseOnFocusLoss(true);
    setProperty("callout", true);
    setProperty("popUp", false); // draws its own bubble, not the pop-up card
    setAttribute(Qt::WA_StyledBackground, false);
    // Lets the area around the rounded body and the arrow show what lies behind.
    setAttribute(Qt::WA_TranslucentBackground);
}

void Callout::openOn(QWidget *anchor, bool modal)
{
    open(anchor, modal);
}

void Callout::place()
{
    QWidget *window = host();
    QWidget *anchor = owner();
    if (!window || !anchor)
        return;
    fitWithinHost();
    // The anchor is mapped into the host's coordinates, since the fit tests compare it with the
    // host's width and height.
    const QRect a(anchor->mapTo(window, QPoint(0, 0)), anchor->size());
    QSize size = this->size();

    Position vertical = m_vertical;
    Position horizontal = m_horizontal;
    if (vertical == Auto) {
        // QRect::bottom() is the last row inside the rectangle, hence the 1. An anchor at y 100
        // with height 30 ends at 129, so a callout 80 high needs a host at least 210 high.
        if (a.bottom() + 1 + size.height() <= window->height())
            vertical = After;
        else if (a.top() - size.height() >= 0)
            vertical = Before;
        else
            vertical = Middle;
    }
    if (horizontal == Auto) {
        if (vertical == Before || vertical == After)
            horizontal = Middle;
        else
            horizontal = a.right() + 1 + size.width() <= window->width() ? After : Before;
    }

    // The arrow fills the gap between the callout's body and the anchor.
    ArrowDirection arrow = NoArrow;
    // The vertical side wins when both axes lie outside the anchor, so a callout below and to the
    // right still gets an upward arrow.
    if (vertical == After)
        arrow = ArrowUp;
    else if (vertical == Before)
        arrow = ArrowDown;
    else if (horizontal == After)
        arrow = ArrowLeft;
    else if (horizontal == Before)
        arrow = ArrowRight;
    // Must precede fitToContent, which has to see the new margin.
    setArrow(arrow);
    if (isAutoSized()) {
        // The arrow takes room from the content; grow to keep the content whole.
        fitToContent();
        size = this->size();
    }

    // The gap is 0 because the arrow's margin is part of the callout's own size.
    moveWithinHost({along(horizontal, a.x(), a.width(), size.width(), 0),
        along(vertical, a.y(), a.height(), size.height(), 0)});

    // Point the arrow at the anchor's centre, kept on the callout's edge.
    const QPoint centre = mapFrom(window, a.topLeft() + QPoint(a.width() / 2, a.height() / 2));
    // Twice the arrow size is 28, so at width 200 the tip stays between 28 and 172. The arrow's
    // base reaches 14 to either side and so clears the rounded corners of radius 10.
    const int inset = arrowSize * 2;
    switch (m_arrow) {
    case ArrowUp:
        m_tip = {qBound(inset, centre.x(), width() - inset), 0};
        break;
    case ArrowDown:
        m_tip = {qBound(inset, centre.x(), width() - inset), height() - 1};
        break;
    case ArrowLeft:
        m_tip = {0, qBound(inset, centre.y(), height() - inset)};
        break;
    case ArrowRight:
        m_tip = {width() - 1, qBound(inset, centre.y(), height() - inset)};
        break;
    case NoArrow:
        m_tip = {};
        break;
    }
    update();
}

// The margin goes on the side the arrow points to, reserving a strip there that paintEvent leaves
// outside the body.
void Callout::setArrow(ArrowDirection arrow)
{
    m_arrow = arrow;
    QMargins margins(0, 0, 0, 0);
    switch (arrow) {
    case ArrowUp:
        margins.setTop(arrowSize);
        break;
    case ArrowDown:
        margins.setBottom(arrowSize);
        break;
    case ArrowLeft:
        margins.setLeft(arrowSize);
        break;
    case ArrowRight:
        margins.setRight(arrowSize);
        break;
    case NoArrow:
        break;
    }
    setContentsMargins(margins);
}

void Callout::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(contentsRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(body, 10, 10);
    if (m_arrow != NoArrow) {
        const QPointF tip = m_tip;
        QPointF a;
        QPointF b;
        const qreal half = arrowSize;
        switch (m_arrow) {
        case ArrowUp:
            // The base sits one pixel inside the body so the two shapes overlap and unite into a
            // single outline, with no line across the joint.
            a = {tip.x() - half, body.top() + 1};
            b = {tip.x() + half, body.top() + 1};
            break;
        case ArrowDown:
            a = {tip.x() - half, body.bottom() - 1};
            b = {tip.x() + half, body.bottom() - 1};
            break;
        case ArrowLeft:
            a = {body.left() + 1, tip.y() - half};
            b = {body.left() + 1, tip.y() + half};
            break;
        // Only ArrowRight reaches this branch, as NoArrow was excluded above.
        default:
            a = {body.right() - 1, tip.y() - half};
            b = {body.right() - 1, tip.y() + half};
            break;
        }
        QPainterPath arrowPath;
        arrowPath.moveTo(a);
        arrowPath.lineTo(tip);
        arrowPath.lineTo(b);
        arrowPath.closeSubpath();
        path = path.united(arrowPath);
    }
    painter.setPen(QPen(palette().color(QPalette::Mid), 1.5));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawPath(path);
}
