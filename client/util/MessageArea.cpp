#include "util/MessageArea.h"

#include <QLabel>

MessageArea::MessageArea(const QString &areaName, const QString &textName, QWidget *parent)
    : QScrollArea(parent), m_label(new QLabel)
{
    setObjectName(areaName);
    m_label->setObjectName(textName);
    // Messages carry names and server texts as typed: never read as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(m_label);
}
