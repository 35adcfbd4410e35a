#pragma once

#include "toolkit/ViewMenu.h"

#include <QVariant>
#include <QWidget>

class ActionBar;
class ViewNavigator;

// One screen of the view stack. A screen is a default-constructible subclass that
// builds its widgets in createChildren(), which the navigator calls after construction
// and setData(). A screen that another covers is destroyed; when it comes back to the
// top it is built anew from its class and data, so createChildren() runs again. What the
// user had done on it that its data does not hold (a form's entries) it hands over in
// saveState() as it is covered, and gets back in restoreState() once rebuilt.
//
// Layout: the action bar across the top (title, navigationContent() on its left,
// actionContent() on its right, the view menu button), and content() below it, an
// empty widget that the screen gives a layout and fills.
class View : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QVariant data READ data WRITE setData NOTIFY dataChanged)

public:
    explicit View(QWidget *parent = nullptr);
    ~View() override;

    QString title() const;
    void setTitle(const QString &title);

    // The data object the view was pushed with; the stack keeps it for rebuilding.
    QVariant data() const { return m_data; }
    void setData(const QVariant &data);

    ActionBar *actionBar() const { return m_actionBar; }
    QWidget *navigationContent() const;
    QWidget *actionContent() const;
    // Convenience: appends a control to navigationContent() / actionContent().
    void addNavigationControl(QWidget *control);
    void addActionControl(QWidget *control);
    // The view's own area below the action bar.
    QWidget *content() const { return m_content; }

    ViewMenu *viewMenu() const { return m_viewMenu; }

    // The object name of the view menu's entry that leaves the screen (Back): the Escape key
    // of a keyboard triggers it, as the entry would.
    static inline const QString backItemName = QStringLiteral("backItem");

    // Hides the action bar for screens that have none.
    void setActionBarVisible(bool visible);

    // The stack that holds the view; nullptr outside a stack.
    ViewNavigator *navigator() const { return m_navigator; }

    // Whether createChildren() has run for this instance.
    bool isCreated() const { return m_created; }

    // What the screen wants back when a push covers it and it is built again: the navigator
    // asks as the push discards it, keeps the map with the screen's class and data, and hands
    // it to restoreState() of the new instance right after its createChildren(). Nothing is
    // kept for a screen that is popped, nor over popToFirstView(): a screen opened again
    // starts from its data alone. Empty by default: most screens are their data.
    virtual QVariantMap saveState() const;
    virtual void restoreState(const QVariantMap &state);

Q_SIGNALS:
    void titleChanged(const QString &title);
    void dataChanged(const QVariant &data);

protected:
    // The view's creation steps: build its widgets, bind them, load what it shows.
    virtual void createChildren();
    // Escape: the view menu's Back entry, where the screen has one.
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class ViewNavigator;
    // Runs createChildren() once for this instance.
    void create(ViewNavigator *navigator);

    QVariant m_data;
    ActionBar *m_actionBar;
    QWidget *m_content;
    ViewMenu *m_viewMenu;
    ViewNavigator *m_navigator = nullptr;
    bool m_created = false;
};
