#include "util/VelquorConfirmationCallout.h"

#include "util/MessageArea.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

VelquorConfirmationCallout::VelquorConfirmationCallout(QWidget *parent) : Callout(parent)
{
    setObjectName(QStringLiteral("confirmationCallout"));
    resize(300, 200);
    setHorizontalPosition(Middle);
    setVerticalPosition(Auto);

    // The callout keeps its size; a question longer than its room scrolls rather than being cut.
    auto *textArea
        = new MessageArea(QStringLiteral("confirmationTextArea"), QStringLiteral("confirmationText"), this);
    m_text = textArea->label();

    auto *yes = new QPushButton(tr("Yes"), this);
    yes->setObjectName(QStringLiteral("yesButton"));
    auto *no = new QPushButton(tr("No"), this);
    no->setObjectName(QStringLiteral("noButton"));

    // Two equal buttons share the row with a gap between them, so neither can push the other
    // over the callout's edge whatever their labels' natural width.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(buttonGap);
    for (QPushButton *button : {yes, no}) {
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        button->setMinimumHeight(minimumButtonHeight);
        buttons->addWidget(button, 1);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(textArea, 1);
    layout->addLayout(buttons);

    // The answer is the untranslated label, so that consent reads the same in every language.
    connect(yes, &QPushButton::clicked, this, [this] { answer(yesLabel); });
    connect(no, &QPushButton::clicked, this, [this] { answer(noLabel); });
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
