#pragma once

#include <QFrame>

class QLabel;
class QToolButton;
class ViewMenu;

// The bar across the top of a view: navigation controls on the left, the title in the
// middle, action controls on the right, and a menu button when the view has a menu. On a
// bar too narrow for them beside the title, the action controls go under it.
class ActionBar : public QFrame
{
    Q_OBJECT

public:
    explicit ActionBar(QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);

    // Containers with a horizontal layout; add buttons to them.
    QWidget *navigationContent() const { return m_navigationContent; }
    QWidget *actionContent() const { return m_actionContent; }

    // The menu that the menu button opens; the button shows only while it has entries.
    void setViewMenu(ViewMenu *menu);

    // The bar's controls in the order they are seen: the navigation controls, the action
    // controls, the menu button (which the keyboard's Tab follows).
    QList<QWidget *> controls() const;

    // Whether the action controls are on lines of their own under the title.
    bool isWrapped() const { return m_wrapped; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateMenuButton();
    void arrangeRows();
    // Centres the title on the whole bar, not just on the room the controls leave, as far
    // as the text still fits.
    void balanceTitle();

    QString m_title;
    QWidget *m_navigationContent;
    QLabel *m_titleLabel;
    QWidget *m_actionContent;
    QToolButton *m_menuButton;
    ViewMenu *m_menu = nullptr;
    bool m_wrapped = false;
};
