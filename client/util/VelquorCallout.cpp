#include "util/VelquorCallout.h"

#include "toolkit/TextLabel.h"

#include <QLabel>
#include <QVBoxLayout>

VelquorCallout::VelquorCallout(QWidget *parent) : Callout(parent), m_displayArea(new TextLabel(this))
{
    setObjectName(QStringLiteral("velquorCallout"));
    m_displayArea->setObjectName(QStringLiteral("displayArea"));
    m_displayArea->setWordWrap(true);
    m_displayArea->setMinimumWidth(m_textWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(m_displayArea);
}

void VelquorCallout::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    m_displayArea->setText(message);
    // An open bubble takes the size of its new message (place() fits it to its content).
    if (isOpen())
        place();
    Q_EMIT messageChanged(message);
}

void VelquorCallout::setTextWidth(int width)
{
    m_textWidth = width;
    m_displayArea->setMinimumWidth(width);
    if (isOpen())
        place();
}

void VelquorCallout::place()
{
    if (const QWidget *window = host()) {
        // Room for the margins and for an arrow at either side.
        const QMargins margins = layout()->contentsMargins();
        const int room = window->width() - margins.left() - margins.right() - 2 * arrowSize;
        m_displayArea->setMinimumWidth(qMax(0, qMin(m_textWidth, room)));
        if (isAutoSized())
            fitToContent();
    }
    Callout::place();
}
