/*
 * Shows one message in a wrapping label that fills the callout, and refits an open callout when
 * the message changes.
 */
#include "util/VelquorCallout.h"

#include "toolkit/TextLabel.h"

#include <QLabel>
#include <QVBoxLayout>

VelquorCallout::VelquorCallout(QWidget *parent) : Callout(parent), m_displayArea(new TextLabel(this))
{
    setObjectName(QStringLiteral("velquorCallout"));
    m_displayArea->setObjectName(QStringLiteral("displayArea"));
    m_displayArea->setWordWrap(true);
    m_displayArea->setMinimumWidth(240);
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
    // Resized before it is placed, so the position suits the new text's size; a closed callout is
    // left alone.
    if (isOpen()) {
        adjustSize();
        place();
    }
    Q_EMIT messageChanged(message);
}
