#pragma once

#include "toolkit/PopUp.h"

#include <QPersistentModelIndex>
#include <QPointer>

class MobileComboBox;
class QListView;

// The list a MobileComboBox drops below itself. Each combo has one, made with it and
// reused for every opening.
class MobileComboPopUp : public PopUp
{
    Q_OBJECT

public:
    explicit MobileComboPopUp(QWidget *parent = nullptr);

    QListView *displayList() const { return m_displayList; }
    // The combo that opened the list last.
    MobileComboBox *mobileComboRef() const { return m_mobileComboRef; }

    // Opens under `combo`: its width, 200 high, showing its items and its choice.
    void openFor(MobileComboBox *combo);

    // Copies the label of the list's selected item into the box and closes the list.
    void userDisplayClickHandler();

protected:
    // Focus leaving the list closes it only when an item is selected in it.
    void focusLost() override;
    // Under the box and as wide as it, also after a turn of the device has moved the box.
    void place() override;
    // In the list, the arrow keys move the mark without picking; Enter or Space picks.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectionChanged();
    void displayList_changeHandler(int oldIndex, int newIndex);

    QListView *m_displayList;
    QPointer<MobileComboBox> m_mobileComboRef;
    QPersistentModelIndex m_selected;
};
