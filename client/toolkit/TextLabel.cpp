/*
 * Sizes and paints a plain-text label in one of two ways: with m_breakAnywhere off, QLabel does
 * both; with it on, the class measures and draws the lines itself. layOut() then serves
 * sizeHint(), heightForWidth() and paintEvent() alike, so the height asked for matches the lines
 * drawn. Nothing is cached: each of these calls lays the current text out anew.
 */
#include "toolkit/TextLabel.h"

#include "toolkit/TextDirection.h"

#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <limits>

TextLabel::TextLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TextLabel::setBreakAnywhere(bool on)
{
    if (m_breakAnywhere == on)
        return;
    m_breakAnywhere = on;
    if (on) {
        // The label paints its lines itself: a selection made in it would not show.
        setTextInteractionFlags(Qt::NoTextInteraction);
        setWordWrap(true);
    }
    updateGeometry();
    update();
}

QSizeF TextLabel::layOut(QTextLayout &layout, qreal width) const
{
    QString shown;
    shown.reserve(text().size() + 8);
    for (const QChar c : text()) {
        // QTextLayout ends a line at a line separator, not at a newline, so written breaks are
        // translated.
        shown += c == u'\n' ? QChar(QChar::LineSeparator) : c;
        // An address breaks best after its separators ("ann.lee@" / "example.com"); the
        // mark lets a line break there, and only the painted lines carry it.
        if (c == u'@' || c == u'.' || c == u'_' || c == u'/')
            shown += QChar(0x200B);
    }
    layout.setText(shown);
    layout.setFont(font());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(TextDirection::of(shown));
    layout.setTextOption(option);
    qreal height = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // At least one pixel: a label narrower than its frame passes zero or a negative width.
        line.setLineWidth(qMax<qreal>(1, width));
        line.setPosition({0, height});
        height += line.height();
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    // Even an empty text counts as one line high.
    return {widest, qMax(height, qreal(fontMetrics().height()))};
}

int TextLabel::frameWidth() const
{
    const QMargins m = contentsMargins();
    // margin() lies inside the contents margins on both sides: margins of 3 and 3 with a margin()
    // of 5 give 16.
    return m.left() + m.right() + 2 * margin();
}

int TextLabel::frameHeight() const
{
    const QMargins m = contentsMargins();
    return m.top() + m.bottom() + 2 * margin();
}

QSize TextLabel::sizeHint() const
{
    if (!m_breakAnywhere)
        return QLabel::sizeHint();
    QTextLayout layout;
    // So wide that only written breaks end a line, which makes the hint the widest written line.
    const QSizeF oneLine = layOut(layout, std::numeric_limits<int>::max() / 4);
    // Rounded up, as a width of 80.2 cut to 80 would wrap the text at its own hint.
    return {qCeil(oneLine.width()) + frameWidth(), qCeil(oneLine.height()) + frameHeight()};
}

QSize TextLabel::minimumSizeHint() const
{
    if (!m_breakAnywhere)
        return QLabel::minimumSizeHint();
    // Any width will do, the text takes the lines it needs; a few letters keep it legible.
    return {fontMetrics().averageCharWidth() * 4 + frameWidth(), fontMetrics().height() + frameHeight()};
}

bool TextLabel::hasHeightForWidth() const
{
    return m_breakAnywhere || QLabel::hasHeightForWidth();
}

int TextLabel::heightForWidth(int width) const
{
    if (!m_breakAnywhere)
        return QLabel::heightForWidth(width);
    QTextLayout layout;
    return qCeil(layOut(layout, width - frameWidth()).height()) + frameHeight();
}

void TextLabel::paintEvent(QPaintEvent *event)
{
    if (!m_breakAnywhere) {
        QLabel::paintEvent(event);
        return;
    }
    // Draws the frame alone; QLabel's painting would put its own text under these lines.
    QFrame::paintEvent(event);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QTextLayout layout;
    const QSizeF size = layOut(layout, room.width());
    QPointF at = room.topLeft();
    // A text taller than its room starts at the top: 60 in a room of 40 would centre at -10 and
    // lose its first line.
    if (alignment() & Qt::AlignVCenter)
        at.ry() += qMax<qreal>(0, (room.height() - size.height()) / 2);
    else if (alignment() & Qt::AlignBottom)
        at.ry() += qMax<qreal>(0, room.height() - size.height());
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    layout.draw(&painter, at);
}
