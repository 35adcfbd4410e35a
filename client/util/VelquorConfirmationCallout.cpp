#include "util/VelquorConfirmationCallout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VelquorConfirmationCallout::VelquorConfirmationCallout(QWidget *parent)
    : Callout(parent), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("confirmationCallout"));
    resize(300, 200);
    setHorizontalPosition(Middle);
    setVerticalPosition(Auto);

    m_text->setObjectName(QStringLiteral("confirmationText"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    auto *yes = new QPushButton(yesLabel, this);
    yes->setObjectName(QStringLiteral("yesButton"));
    auto *no = new QPushButton(noLabel, this);
    no->setObjectName(QStringLiteral("noButton"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(yes);
    buttons->addWidget(no);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);

    connect(yes, &QPushButton::clicked, this, [this, yes] { answer(yes->text()); });
    connect(no, &QPushButton::clicked, this, [this, no] { answer(no->text()); });
}

void VelquorConfirmationCallout::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    m_text->setText(message);
    Q_EMIT messageChanged(message);
}

void VelquorConfirmationCallout::openOn(QWidget *control, bool modal)
{
    // An answer belongs to one question.
    m_isConfirmed = QString();
    resize(300, 200);
    Callout::openOn(control, modal);
}

void VelquorConfirmationCallout::answer(const QString &label)
{
    if (!isOpen())
        return;
    m_isConfirmed = label;
    closePopUp(true, label);
}
