/*
 * Draws a ring of fading spokes and advances it by one step per timer tick. Showing the widget
 * starts the timer and hiding it stops the timer, so a bound flag controls the animation through
 * visibility alone.
 */
#include "toolkit/BusyIndicator.h"

#include "toolkit/core/ObservableFlag.h"

#include <QPainter>
#include <QTimerEvent>

namespace {
constexpr int spokes = 12;
// With twelve spokes, a full turn takes 12 × 80 = 960 ms.
constexpr int stepMsecs = 80;
} // namespace

BusyIndicator::BusyIndicator(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("busyIndicator"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(tr("Busy"));
}

void BusyIndicator::bindTo(ObservableFlag &flag)
{
    // Dropping the earlier connection first keeps two flags from driving the visibility at once.
    unbind();
    // The signal reports only later changes, so the current value is applied here.
    setVisible(flag.value());
    m_binding = connect(&flag, &ObservableFlag::valueChanged, this, &QWidget::setVisible);
}

void BusyIndicator::unbind()
{
    disconnect(m_binding);
}

void BusyIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer.start(stepMsecs, this);
}

void BusyIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void BusyIndicator::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    m_step = (m_step + 1) % spokes;
    update();
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QColor colour = palette().color(QPalette::Highlight);
    QPen pen(colour, side / 10.0, Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < spokes; ++i) {
        // The spoke at the current step is the brightest; the trail fades behind it.
        const int age = (m_step - i + spokes) % spokes;
        colour.setAlphaF(1.0 - age / qreal(spokes));
        pen.setColor(colour);
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 360.0 / spokes);
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
        painter.restore();
    }
}
