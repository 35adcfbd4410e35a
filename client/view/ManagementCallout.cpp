/*
 * Builds the three-icon menu and turns each tap into a signal that carries the current record.
 * View and edit report at once. Delete takes a detour: askDelete() parks the record in m_asked and
 * opens the confirmation, whose closing takes the record out again and reports it only on consent.
 */
#include "view/ManagementCallout.h"

#include "util/VelquorConfirmationCallout.h"

#include <QFormLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

ManagementCallout::ManagementCallout(QWidget *parent)
    : Callout(parent), m_callOut(new VelquorConfirmationCallout(this))
{
    setObjectName(QStringLiteral("managementCallout"));
    QToolButton *view = icon("viewIcon", QStringLiteral(":/Velquor/icons/viewIcon.svg"), tr("View"));
    QToolButton *edit = icon("editIcon", QStringLiteral(":/Velquor/icons/editIcon.svg"), tr("Edit"));
    QToolButton *remove = icon("deleteIcon", QStringLiteral(":/Velquor/icons/deleteIcon.svg"), tr("Delete"));

    auto *layout = new QFormLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setHorizontalSpacing(0);
    layout->setVerticalSpacing(8);
    layout->addRow(view);
    layout->addRow(edit);
    layout->addRow(remove);

    connect(view, &QToolButton::clicked, this, [this] {
        closePopUp();
        if (m_current)
            Q_EMIT viewRequested(m_current);
    });
    connect(edit, &QToolButton::clicked, this, [this] {
        closePopUp();
        if (m_current)
            Q_EMIT editRequested(m_current);
    });
    connect(remove, &QToolButton::clicked, this, &ManagementCallout::askDelete);
    connect(m_callOut, &PopUp::closed, this, [this] {
        // Only the answer to this question counts, and only once.
        const std::shared_ptr<QObject> record = std::exchange(m_asked, nullptr);
        // A closing without consent has emptied m_asked as well, so a refused record cannot be
        // reported by a later closing.
        if (record && m_callOut->isConsent())
            Q_EMIT deleteConfirmed(record);
    });
}

ManagementCallout::~ManagementCallout() = default;

QToolButton *ManagementCallout::iconButton(
    const char *name, const QString &image, const QString &label, int size)
{
    // Created without a parent; the layout or bar the caller puts it in has to take it over.
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(image));
    button->setIconSize({size, size});
    button->setText(label);
    button->setToolTip(label);
    button->setAutoRaise(true);
    return button;
}

QToolButton *ManagementCallout::icon(const char *name, const QString &image, const QString &label)
{
    constexpr int size = 48;
    constexpr int gap = 14;
    QToolButton *button = iconButton(name, image, label, size);
    // The label stands apart from its image: the image sits at the left of a wider, clear icon.
    QPixmap padded(size + gap, size);
    // A new pixmap holds undefined pixels until it is filled.
    padded.fill(Qt::transparent);
    // The temporary painter ends with this statement, so the pixmap is no longer being painted on
    // when the icon is made from it.
    QPainter(&padded).drawPixmap(0, 0, QIcon(image).pixmap(size));
    button->setIcon(QIcon(padded));
    // The padded image is 62 by 48 pixels; left at 48 by 48, the button would shrink it to fit.
    button->setIconSize(padded.size());
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setMinimumSize(180, 64);
    return button;
}

void ManagementCallout::askDelete()
{
    // The question hangs where this callout hung, on the list it was opened on.
    QWidget *anchor = owner();
    // The anchor is fetched before this, so the question does not depend on what closing does to
    // the owner.
    closePopUp();
    if (!m_current || !anchor)
        return;
    // A copy of its own: setting another current record while the question is open does not change
    // which one is deleted.
    m_asked = m_current;
    m_callOut->setMessage(deleteQuestion(*m_current));
    m_callOut->openOn(anchor, false);
}
