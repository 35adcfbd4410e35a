/*
 * Assembles the frame of a screen in the constructor and leaves its filling to create(), which
 * runs createChildren() a single time per instance. The title lives in the action bar alone, and
 * the bar's accessors and helpers forward to it.
 */
#include "toolkit/View.h"

#include "toolkit/ActionBar.h"
#include "toolkit/ViewMenu.h"

#include <QKeyEvent>
#include <QLayout>
#include <QVBoxLayout>

View::View(QWidget *parent)
    : QWidget(parent),
      m_actionBar(new ActionBar(this)),
      m_content(new QWidget(this)),
      m_viewMenu(new ViewMenu(this))
{
    // Without this attribute a QWidget subclass does not paint the background a style sheet gives
    // it.
    setAttribute(Qt::WA_StyledBackground);
    m_content->setObjectName(QStringLiteral("viewContent"));
    m_actionBar->setViewMenu(m_viewMenu);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_actionBar);
    // The stretch gives the content all the height the bar leaves, the whole of it when the bar is
    // hidden.
    layout->addWidget(m_content, 1);
}

View::~View() = default;

QString View::title() const
{
    return m_actionBar->title();
}

void View::setTitle(const QString &title)
{
    if (title == m_actionBar->title())
        return;
    m_actionBar->setTitle(title);
    Q_EMIT titleChanged(title);
}

void View::setData(const QVariant &data)
{
    // Unlike setTitle(), this signals even when the data is equal to the old.
    m_data = data;
    Q_EMIT dataChanged(m_data);
}

QWidget *View::navigationContent() const
{
    return m_actionBar->navigationContent();
}

QWidget *View::actionContent() const
{
    return m_actionBar->actionContent();
}

void View::addNavigationControl(QWidget *control)
{
    navigationContent()->layout()->addWidget(control);
}

void View::addActionControl(QWidget *control)
{
    actionContent()->layout()->addWidget(control);
}

void View::setActionBarVisible(bool visible)
{
    m_actionBar->setVisible(visible);
}

void View::createChildren() { }

QVariantMap View::saveState() const
{
    return {};
}

void View::restoreState(const QVariantMap &) { }

void View::create(ViewNavigator *navigator)
{
    // Set before createChildren(), so that a screen can already use navigator() while it builds.
    m_navigator = navigator;
    if (m_created)
        return;
    m_created = true;
    createChildren();
    // Tab goes through the bar as it is seen, the menu button last, before the content:
    // controls added to the bar by the screen would otherwise come after the menu button.
    const QList<QWidget *> bar = m_actionBar->controls();
    // Each control is chained to the one before it; a bar with fewer than two needs no order.
    for (qsizetype i = 1; i < bar.size(); ++i)
        setTabOrder(bar.at(i - 1), bar.at(i));
}

void View::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Looked up at each press, so the entry may come, go or be disabled at any time; without
        // an enabled one, Escape goes on to QWidget like other keys.
        if (auto *back = m_viewMenu->findChild<QAction *>(backItemName); back && back->isEnabled()) {
            back->trigger();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
