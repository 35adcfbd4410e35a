#pragma once

#include <QMenu>

#include <functional>

// The menu of a view: ordered entries, each a label and what it does. The view's
// action bar shows a menu button while the menu has entries.
class ViewMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ViewMenu(QWidget *parent = nullptr);

    // Appends an entry; entries keep the order in which they were added.
    QAction *addItem(const QString &label, std::function<void()> onTriggered);

    // The labels of the entries, in order.
    QStringList labels() const;

    // Runs the entry with this label (as a tap on it would); false when there is none.
    bool trigger(const QString &label);

Q_SIGNALS:
    void itemsChanged();

protected:
    void actionEvent(QActionEvent *event) override;
};
