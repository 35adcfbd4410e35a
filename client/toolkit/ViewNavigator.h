#pragma once

#include "toolkit/View.h"
#include "toolkit/ViewTransition.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <type_traits>

// The stack of views. Only the top view exists as a widget: the stack keeps, for every
// view below it, its class and data, and builds it anew (createChildren() runs again)
// when it comes back to the top. With them it keeps what the view gave as it was covered
// (View::saveState), and hands that to the rebuilt view once; popping a view drops what
// was kept for it, and popToFirstView() drops everything kept, the first view's too.
//
// The stack changes at once: right after pushView/popView returns, activeView() is the
// new top. A transition only animates that change; while one that suspends background
// processing plays, input to the views is ignored. A covered or popped view is hidden
// and destroyed (deleteLater) once its transition is over. (One exception to "at once":
// a view that navigates from its own createChildren() is built first; its navigation
// follows from the event loop.)
class ViewNavigator : public QWidget
{
    Q_OBJECT

public:
    explicit ViewNavigator(QWidget *parent = nullptr);
    ~ViewNavigator() override;

    // Puts a new view of class V, built with `data`, on top of the stack.
    // nullptr as transition means defaultTransition().
    template <class V> void pushView(const QVariant &data = {}, ViewTransition *transition = nullptr)
    {
        static_assert(std::is_base_of_v<View, V>, "pushView needs a View subclass");
        static_assert(std::is_default_constructible_v<V>, "views are built from their class alone");
        pushFactory([] { return new V; }, V::staticMetaObject.className(), data, transition);
    }

    // Views known by their class name, for code that must not include a view's header (a
    // command pushing a screen above its layer). Registering a class again is harmless.
    template <class V> static void registerView()
    {
        static_assert(std::is_base_of_v<View, V>, "registerView needs a View subclass");
        static_assert(std::is_default_constructible_v<V>, "views are built from their class alone");
        registerFactory(QString::fromLatin1(V::staticMetaObject.className()), [] { return new V; });
    }
    static bool isRegistered(const QString &className);
    // Pushes a registered view by class name, as pushView<V> does; false, and the stack
    // unchanged, for a name that is not registered.
    bool pushRegisteredView(
        const QString &className, const QVariant &data = {}, ViewTransition *transition = nullptr);

    // Removes the top view and rebuilds the one below. Does nothing on the first view:
    // the stack never empties itself.
    void popView(ViewTransition *transition = nullptr);
    // Removes every view above the first and rebuilds the first, in one step, from its class
    // and data alone: a start over (a sign-out) keeps nothing any screen held.
    void popToFirstView(ViewTransition *transition = nullptr);

    View *activeView() const { return m_active; }
    // Names the top entry of the stack: the same for as long as that entry stays in the stack,
    // covered and rebuilt or not, and never again for another (0 for none).
    quint64 activeEntry() const { return m_entries.isEmpty() ? 0 : m_entries.last().id; }
    // Closes the entry `entry` names: pops it when it is the top one, and removes it, with
    // what it kept, when it is covered, so that popping the views above it leads past it.
    // False, and the stack unchanged, for an entry no longer in it and for the first view.
    bool closeEntry(quint64 entry, ViewTransition *transition = nullptr);
    int length() const { return int(m_entries.size()); }
    // Class names of the stacked views, bottom first (for diagnostics and tests).
    QStringList viewClassNames() const;

    // Used by pops and by pushes that pass no transition: a short slide from the right.
    ViewTransition *defaultTransition() const { return m_defaultTransition; }

    bool isTransitionPlaying() const { return m_transition != nullptr; }
    bool isInputSuspended() const { return m_inputSuspended; }
    // Cuts a playing transition short (the new view is shown at rest at once).
    void finishTransition();

    QSize sizeHint() const override;

Q_SIGNALS:
    void activeViewChanged(View *view);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        std::function<View *()> create;
        QString className;
        QVariant data;
        // What the view gave as a push covered it; handed back at its next build only.
        QVariantMap state;
        quint64 id = 0;
    };

    static void registerFactory(const QString &className, std::function<View *()> create);
    void pushFactory(std::function<View *()> create, const QString &className, const QVariant &data,
        ViewTransition *transition);
    View *build(Entry &entry);
    void change(View *incoming, ViewTransition *transition, ViewTransition::Navigation navigation);
    void transitionFinished();
    void focusActiveView();
    void discard(View *view);
    void setInputSuspended(bool suspended);
    bool deferWhileBuilding(std::function<void()> navigation);

    QList<Entry> m_entries;
    QPointer<View> m_active;
    QPointer<View> m_leaving;
    QPointer<ViewTransition> m_transition;
    QMetaObject::Connection m_transitionConnection;
    ViewTransition *m_defaultTransition;
    bool m_inputSuspended = false;
    bool m_building = false;
    quint64 m_lastEntry = 0;
};
