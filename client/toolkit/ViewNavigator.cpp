#include "toolkit/ViewNavigator.h"

#include "toolkit/SlideViewTransition.h"
#include "toolkit/UserInput.h"

#include <QApplication>
#include <QEvent>
#include <QHash>

#include <algorithm>
#include <utility>

ViewNavigator::ViewNavigator(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("viewNavigator"));
    auto *slide = new SlideViewTransition(this);
    slide->setDirection(SlideViewTransition::Left);
    slide->setMode(SlideViewTransition::Push);
    slide->setDuration(250);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setSuspendBackgroundProcessing(true);
    m_defaultTransition = slide;
}

ViewNavigator::~ViewNavigator()
{
    // Disconnected before end(), so the finished() it emits no longer reaches transitionFinished()
    // on an object being destroyed. The application-wide filter is then lifted by hand.
    disconnect(m_transitionConnection);
    if (m_transition)
        m_transition->end();
    setInputSuspended(false);
}

// True means the call has been queued and the caller must return at once; the lambda runs the same
// method again from the event loop, when m_building is normally clear.
bool ViewNavigator::deferWhileBuilding(std::function<void()> navigation)
{
    if (!m_building)
        return false;
    // A screen that navigates while it is being built: let its build finish first.
    QMetaObject::invokeMethod(this, std::move(navigation), Qt::QueuedConnection);
    return true;
}

namespace {
QHash<QString, std::function<View *()>> &registeredViews()
{
    // Created on first use, so classes can register during static initialisation whatever the
    // order.
    static QHash<QString, std::function<View *()>> views;
    return views;
}
} // namespace

void ViewNavigator::registerFactory(const QString &className, std::function<View *()> create)
{
    registeredViews().insert(className, std::move(create));
}

bool ViewNavigator::isRegistered(const QString &className)
{
    return registeredViews().contains(className);
}

bool ViewNavigator::pushRegisteredView(
    const QString &className, const QVariant &data, ViewTransition *transition)
{
    const auto found = registeredViews().constFind(className);
    if (found == registeredViews().cend()) {
        qWarning("ViewNavigator: no view is registered as %s", qPrintable(className));
        return false;
    }
    pushFactory(*found, className, data, transition);
    return true;
}

void ViewNavigator::pushFactory(std::function<View *()> create, const QString &className,
    const QVariant &data, ViewTransition *transition)
{
    // The queued call may run after the caller's transition is gone. The QPointer is then null,
    // which change() replaces with the default transition.
    QPointer<ViewTransition> t(transition);
    if (deferWhileBuilding([=, this] { pushFactory(create, className, data, t); }))
        return;
    // change() overwrites m_leaving, so a view still on its way out has to be discarded first.
    finishTransition();
    if (m_active && !m_entries.isEmpty()) {
        Entry &covered = m_entries.last();
        covered.data = m_active->data(); // the view may have changed its data
        covered.state = m_active->saveState();
    }
    // Incremented before use: the first entry gets 1, and 0 stays free to mean no entry.
    m_entries.append({std::move(create), className, data, {}, ++m_lastEntry});
    change(build(m_entries.last()), transition, ViewTransition::Push);
}

void ViewNavigator::popView(ViewTransition *transition)
{
    QPointer<ViewTransition> t(transition);
    if (deferWhileBuilding([=, this] { popView(t); }))
        return;
    if (m_entries.size() < 2)
        return;
    finishTransition();
    m_entries.removeLast();
    change(build(m_entries.last()), transition, ViewTransition::Pop);
}

bool ViewNavigator::closeEntry(quint64 entry, ViewTransition *transition)
{
    const auto found = std::find_if(
        m_entries.cbegin(), m_entries.cend(), [entry](const Entry &e) { return e.id == entry; });
    if (entry == 0 || found == m_entries.cend() || found == m_entries.cbegin())
        return false;
    // With entries 1, 2 and 3, closing 3 pops and rebuilds 2, while closing 2 only drops its
    // record, so a later pop of 3 builds 1.
    if (found + 1 == m_entries.cend())
        popView(transition);
    else
        m_entries.erase(found);
    return true;
}

void ViewNavigator::popToFirstView(ViewTransition *transition)
{
    QPointer<ViewTransition> t(transition);
    if (deferWhileBuilding([=, this] { popToFirstView(t); }))
        return;
    if (m_entries.size() < 2)
        return;
    finishTransition();
    m_entries.resize(1);
    // Cleared before build(), which would otherwise hand the kept state to the new view.
    m_entries.first().state.clear();
    change(build(m_entries.first()), transition, ViewTransition::Pop);
}

QStringList ViewNavigator::viewClassNames() const
{
    QStringList names;
    for (const Entry &entry : m_entries)
        names << entry.className;
    return names;
}

View *ViewNavigator::build(Entry &entry)
{
    View *view = entry.create();
    view->setParent(this);
    view->setGeometry(rect());
    view->setData(entry.data);
    // Handed over once: from now on the live view holds it, and gives it again if covered.
    const QVariantMap state = std::exchange(entry.state, {});
    // The flag covers both create() and restoreState(), so navigation from either one is queued
    // rather than changing m_entries under this call.
    m_building = true;
    view->create(this);
    if (!state.isEmpty())
        view->restoreState(state);
    m_building = false;
    return view;
}

void ViewNavigator::change(View *incoming, ViewTransition *transition, ViewTransition::Navigation navigation)
{
    View *outgoing = m_active;
    m_active = incoming;
    incoming->show();

    if (!transition)
        transition = m_defaultTransition;
    if (outgoing) {
        transition->end(); // still playing elsewhere: its end is not ours to hear
        m_leaving = outgoing;
        m_transition = transition;
        if (transition->suspendBackgroundProcessing() && transition->duration() > 0)
            setInputSuspended(true);
        m_transitionConnection
            = connect(transition, &ViewTransition::finished, this, &ViewNavigator::transitionFinished);
        transition->play(this, outgoing, incoming, navigation);
    } else
        focusActiveView();
    if (m_active == incoming)
        Q_EMIT activeViewChanged(incoming);
}

void ViewNavigator::finishTransition()
{
    if (m_transition)
        m_transition->end();
    // A transition deleted mid-play has already reported its end; this covers the rest.
    if (m_leaving || m_inputSuspended)
        transitionFinished();
}

void ViewNavigator::transitionFinished()
{
    disconnect(m_transitionConnection);
    m_transition = nullptr;
    const QWidget *focus = QApplication::focusWidget();
    const bool focusLeaves = !focus || (m_leaving && m_leaving->isAncestorOf(focus));
    discard(m_leaving);
    if (focusLeaves)
        focusActiveView();
    m_leaving = nullptr;
    if (m_active)
        m_active->setGeometry(rect());
    setInputSuspended(false);
}

void ViewNavigator::focusActiveView()
{
    // The keyboard goes with the screen: Escape reaches it and Tab starts from it. The screen
    // itself takes the focus, not its first field, whose soft keyboard would cover half of a
    // touch screen that the user has not asked to type on.
    if (m_active)
        m_active->setFocus(Qt::OtherFocusReason);
}

void ViewNavigator::discard(View *view)
{
    if (!view)
        return;
    view->hide();
    // Later, not now: the view may be the sender of the tap that navigated away.
    view->deleteLater();
}

void ViewNavigator::setInputSuspended(bool suspended)
{
    if (suspended == m_inputSuspended)
        return;
    m_inputSuspended = suspended;
    if (suspended)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool ViewNavigator::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_inputSuspended || !watched->isWidgetType())
        return false;
    if (!UserInput::isInput(event->type()))
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // isAncestorOf() stops at window borders, so a separate window opened from a view still gets
    // its input.
    return widget == this || isAncestorOf(widget);
}

QSize ViewNavigator::sizeHint() const
{
    return m_active ? m_active->sizeHint() : QWidget::sizeHint();
}

void ViewNavigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // An animation in flight would keep the old size; show the end state instead.
    finishTransition();
    if (m_active)
        m_active->setGeometry(rect());
}
