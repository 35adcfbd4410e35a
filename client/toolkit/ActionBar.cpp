#include "toolkit/ActionBar.h"

#include "toolkit/ViewMenu.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
QWidget *controlArea(const QString &name, QWidget *parent)
{
    auto *area = new QWidget(parent);
    area->setObjectName(name);
    auto *layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return area;
}
} // namespace

ActionBar::ActionBar(QWidget *parent)
    : QFrame(parent),
      m_navigationContent(controlArea(QStringLiteral("navigationContent"), this)),
      m_titleLabel(new QLabel(this)),
      m_actionContent(controlArea(QStringLiteral("actionContent"), this)),
      m_menuButton(new QToolButton(this))
{
    setObjectName(QStringLiteral("actionBar"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_titleLabel->installEventFilter(this);

    m_menuButton->setObjectName(QStringLiteral("viewMenuButton"));
    m_menuButton->setText(QStringLiteral("\u22EE"));
    m_menuButton->setAccessibleName(tr("Menu"));
    m_menuButton->hide();
    connect(m_menuButton, &QToolButton::clicked, this, [this] {
        if (m_menu && !m_menu->isEmpty())
            m_menu->popup(m_menuButton->mapToGlobal(QPoint(m_menuButton->width(), m_menuButton->height()))
                - QPoint(m_menu->sizeHint().width(), 0));
    });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(12);
    layout->addWidget(m_navigationContent);
    layout->addWidget(m_titleLabel, 1);
    layout->addWidget(m_actionContent);
    layout->addWidget(m_menuButton);
}

QString ActionBar::title() const
{
    return m_title;
}

void ActionBar::setTitle(const QString &title)
{
    m_title = title;
    m_titleLabel->setAccessibleName(title);
    balanceTitle();
}

bool ActionBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_titleLabel
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move
            || event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        balanceTitle();
    return QFrame::eventFilter(watched, event);
}

void ActionBar::balanceTitle()
{
    const QRect room = m_titleLabel->geometry();
    // How far the middle of the title's room lies left of the bar's middle (negative: right of it).
    const int shift = width() - room.left() - room.right() - 1;
    const QFontMetrics metrics = m_titleLabel->fontMetrics();
    const int textWidth = metrics.horizontalAdvance(m_title);
    // A title wider than its room (a phone's narrow bar) ends in an ellipsis rather than losing
    // its first and last letters to the bar's controls.
    const QString shown
        = textWidth <= room.width() ? m_title : metrics.elidedText(m_title, Qt::ElideRight, room.width());
    if (m_titleLabel->text() != shown)
        m_titleLabel->setText(shown);
    m_titleLabel->setToolTip(shown == m_title ? QString() : m_title);
    int left = 0;
    int right = 0;
    if (room.width() - std::abs(shift) >= textWidth) {
        left = std::max(shift, 0);
        right = std::max(-shift, 0);
    }
    const QMargins margins(left, 0, right, 0);
    if (m_titleLabel->contentsMargins() != margins)
        m_titleLabel->setContentsMargins(margins);
}

void ActionBar::setViewMenu(ViewMenu *menu)
{
    if (m_menu)
        disconnect(m_menu, nullptr, this, nullptr);
    m_menu = menu;
    if (m_menu)
        connect(m_menu, &ViewMenu::itemsChanged, this, &ActionBar::updateMenuButton);
    updateMenuButton();
}

void ActionBar::updateMenuButton()
{
    m_menuButton->setVisible(m_menu && !m_menu->isEmpty());
}
