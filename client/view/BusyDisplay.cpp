/*
 * The busy flag drives visibility through its signal, and each showing or parent resize leads to
 * centre(), which places the display unless a layout does.
 */
#include "view/BusyDisplay.h"

#include "toolkit/BusyIndicator.h"
#include "toolkit/core/ObservableFlag.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>

BusyDisplay::BusyDisplay(ObservableFlag &flag, QWidget *parent)
    : QFrame(parent), m_indicator(new BusyIndicator(this))
{
    setObjectName(QStringLiteral("busyDisplay"));
    setAttribute(Qt::WA_StyledBackground);
    auto *text = new QLabel(tr("Please wait…"), this);
    text->setObjectName(QStringLiteral("busyText"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->setSpacing(12);
    layout->addWidget(m_indicator);
    layout->addWidget(text);
    if (parent)
        parent->installEventFilter(this);

    // The signal reports only later changes, so the current value is applied first, for a screen
    // built while a request is already running.
    setVisible(flag.value());
    connect(&flag, &ObservableFlag::valueChanged, this, &QWidget::setVisible);
}

void BusyDisplay::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    centre();
}

bool BusyDisplay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        centre();
    return QFrame::eventFilter(watched, event);
}

void BusyDisplay::centre()
{
    // A display held by the parent's own layout is left to that layout.
    QWidget *screen = parentWidget();
    if (!screen || (screen->layout() && screen->layout()->indexOf(this) >= 0))
        return;
    // Sized first, since the position depends on it: 200 x 60 in an 800 x 600 parent lands at 300,
    // 270.
    adjustSize();
    move((screen->width() - width()) / 2, (screen->height() - height()) / 2);
    raise();
}
