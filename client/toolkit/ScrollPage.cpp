/*
 * Builds a frameless area around a resizable empty widget and lets touch drags on the viewport
 * scroll it.
 */
#include "toolkit/ScrollPage.h"

#include <QScroller>

ScrollPage::ScrollPage(const QString &name, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(name);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(new QWidget);
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
}
