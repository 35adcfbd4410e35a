#include "toolkit/ActionBar.h"

#include "toolkit/ViewMenu.h"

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
    return m_titleLabel->text();
}

void ActionBar::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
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
