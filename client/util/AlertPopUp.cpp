#include "util/AlertPopUp.h"

#include "toolkit/AccessibleAs.h"
#include "util/MessageArea.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A screen reader tells an alert from any other panel by its role.
struct AlertInterface : QAccessibleWidget
{
    explicit AlertInterface(AlertPopUp *alert) : QAccessibleWidget(alert, QAccessible::AlertMessage) { }
};
} // namespace

AlertPopUp::AlertPopUp(QWidget *parent) : PopUp(parent)
{
    accessibleAs<AlertPopUp, AlertInterface>();
    setObjectName(QStringLiteral("alertPopUp"));
    // Only one alert shows at a time: covered by a pop-up opened after it, it could not be
    // closed and would swallow every later message unseen.
    setKeepsAbove(true);

    auto *titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("alertTitleBar"));
    auto *title = new QLabel(tr("Velquor"), titleBar);
    title->setObjectName(QStringLiteral("alertTitle"));
    auto *close = new QToolButton(titleBar);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setText(QStringLiteral("\u2715"));
    close->setAccessibleName(tr("Close"));
    auto *titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(12, 0, 2, 0);
    titleLayout->addWidget(title, 1);
    titleLayout->addWidget(close);

    // The alert keeps its size; a message longer than it scrolls rather than being cut off.
    auto *textArea = new MessageArea(QStringLiteral("alertTextArea"), QStringLiteral("alertText"), this);
    m_text = textArea->label();
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Keep the sentence off the rounded frame.
    m_text->setContentsMargins(12, 0, 12, 0);

    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    // Tight: the finger-sized close and OK buttons leave five lines of message between them.
    layout->setSpacing(2);
    layout->addWidget(titleBar);
    layout->addWidget(textArea, 1);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    // Opened, the alert is announced with its message, as a system alert would be.
    setAccessibleName(title->text());
    connect(this, &PopUp::opened, this, [this] {
        QAccessibleEvent announced(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&announced);
    });
    connect(close, &QToolButton::clicked, this, [this] { closePopUp(); });
    connect(ok, &QPushButton::clicked, this, [this] { closePopUp(true); });
}

void AlertPopUp::setAlertMessage(const QString &message)
{
    if (message == m_alertMessage)
        return;
    m_alertMessage = message;
    m_text->setText(message);
    setAccessibleDescription(message);
    Q_EMIT alertMessageChanged(message);
}
