#include "toolkit/ActionBar.h"

#include "toolkit/ViewMenu.h"
#include "toolkit/WrappingRow.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
QWidget *controlArea(const QString &name, QWidget *parent, QLayout *layout)
{
    auto *area = new QWidget(parent);
    area->setObjectName(name);
    area->setLayout(layout);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return area;
}

// Beside the controls a title keeps at least this much room, or the controls go under it.
constexpr int titleRoom = 96;
} // namespace

ActionBar::ActionBar(QWidget *parent)
    : QFrame(parent),
      m_navigationContent(controlArea(QStringLiteral("navigationContent"), this, new QHBoxLayout)),
      m_titleLabel(new QLabel(this)),
      m_actionContent(controlArea(QStringLiteral("actionContent"), this, new WrappingRow)),
      m_menuButton(new QToolButton(this))
{
    setObjectName(QStringLiteral("actionBar"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_titleLabel->installEventFilter(this);
    // Controls added, shown or hidden change what the bar needs room for.
    m_navigationContent->installEventFilter(this);
    m_actionContent->installEventFilter(this);

    m_menuButton->setObjectName(QStringLiteral("viewMenuButton"));
    m_menuButton->setText(QStringLiteral("\u22EE"));
    m_menuButton->setAccessibleName(tr("Menu"));
    m_menuButton->hide();
    connect(m_menuButton, &QToolButton::clicked, this, [this] {
        if (m_menu && !m_menu->isEmpty())
            m_menu->popup(m_menuButton->mapToGlobal(QPoint(m_menuButton->width(), m_menuButton->height()))
                - QPoint(m_menu->sizeHint().width(), 0));
    });

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(6);
    layout->addWidget(m_navigationContent, 0, 0);
    layout->addWidget(m_titleLabel, 0, 1);
    layout->addWidget(m_actionContent, 0, 2);
    layout->addWidget(m_menuButton, 0, 3);
    layout->setColumnStretch(1, 1);
}

void ActionBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    arrangeRows();
}

bool ActionBar::event(QEvent *event)
{
    // A control that took its final size (its style polished, its text changed) asks the bar
    // to lay out again: the room it needs may no longer fit beside the title.
    if (event->type() == QEvent::LayoutRequest)
        arrangeRows();
    return QFrame::event(event);
}

void ActionBar::arrangeRows()
{
    auto *grid = static_cast<QGridLayout *>(layout());
    const QMargins margins = grid->contentsMargins();
    int needed = margins.left() + margins.right() + titleRoom;
    for (QWidget *part : {m_navigationContent, static_cast<QWidget *>(m_actionContent),
             static_cast<QWidget *>(m_menuButton)}) {
        if (!part->isHidden())
            needed += part->sizeHint().width() + grid->horizontalSpacing();
    }
    // A bar too narrow for its controls beside the title (a phone held upright) puts them on
    // lines of their own under it, rather than over one another.
    const bool wrapped = width() < needed;
    if (wrapped == m_wrapped)
        return;
    m_wrapped = wrapped;
    grid->removeWidget(m_actionContent);
    if (wrapped)
        grid->addWidget(m_actionContent, 1, 0, 1, 4);
    else
        grid->addWidget(m_actionContent, 0, 2);
}

QList<QWidget *> ActionBar::controls() const
{
    QList<QWidget *> controls;
    for (const QWidget *area : {m_navigationContent, m_actionContent}) {
        for (int i = 0; i < area->layout()->count(); ++i) {
            if (QWidget *control = area->layout()->itemAt(i)->widget())
                controls << control;
        }
    }
    controls << m_menuButton;
    return controls;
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
    if ((watched == m_navigationContent || watched == m_actionContent)
        && event->type() == QEvent::LayoutRequest)
        arrangeRows();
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
    arrangeRows();
}
