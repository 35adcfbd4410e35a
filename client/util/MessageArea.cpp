/*
 * Sets up a scroll area around one label, which the area owns once setWidget has taken it.
 */
#include "util/MessageArea.h"

#include "toolkit/TextLabel.h"

#include <QLabel>

MessageArea::MessageArea(const QString &areaName, const QString &textName, QWidget *parent)
    : QScrollArea(parent), m_label(new TextLabel)
{
    setObjectName(areaName);
    m_label->setObjectName(textName);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
    // The label follows the viewport's width, so long text wraps and grows downwards.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(m_label);
}
