#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

class ComoboxSkin;
class MobileComboEvent;
class MobileComboPopUp;
class QAbstractItemModel;

// A pick list for touch forms: a one-line box showing the label of the chosen item;
// a tap drops the list of all items just below it (MobileComboPopUp, not modal). The
// box never raises the on-screen keyboard.
//
// Items are read from `dataProvider` (the record role of the model's lists, else the
// display text): records (QObject *) or strings. A pick is announced by a bubbling
// "mobileComboChangeEvent" (MobileComboEvent), sent to the combo and its containers and
// to the signal mobileComboChangeEvent(), before the box shows the label and the list
// closes; by then selectedItem holds the pick.
class MobileComboBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(
        QVariant selectedItem READ selectedItem WRITE setSelectedItem NOTIFY selectedItemChanged USER true)
    Q_PROPERTY(QString labelField READ labelField WRITE setLabelField)
    Q_PROPERTY(QString prompt READ prompt WRITE setPrompt)

public:
    explicit MobileComboBox(QWidget *parent = nullptr);
    ~MobileComboBox() override;

    // The items offered, in order; shared with the list, not copied. Not owned (the
    // combo starts with an empty list of its own). nullptr means an empty list.
    QAbstractItemModel *dataProvider() const;
    void setDataProvider(QAbstractItemModel *items);

    // The item property that labels a record; empty for lists of strings.
    QString labelField() const { return m_labelField; }
    void setLabelField(const QString &field);

    // The current choice: a QObject * for a record, a QString, or none (invalid).
    QVariant selectedItem() const { return m_selectedItem; }
    void setSelectedItem(const QVariant &item);
    void setSelectedItem(QObject *record);
    // The choice as a record of type T, or nullptr.
    template <class T> T *selectedRecord() const
    {
        return qobject_cast<T *>(m_selectedItem.value<QObject *>());
    }

    // Shown in the empty box.
    QString prompt() const;
    void setPrompt(const QString &prompt);
    // A style of the box's look (see ComoboxSkin).
    void setStyle(const QString &name, const QVariant &value);

    ComoboxSkin *inputBox() const { return m_inputBox; }
    MobileComboPopUp *displayComboPopup() const { return m_displayComboPopup; }

    // The item at a row of dataProvider (invalid outside it).
    QVariant itemAt(int row) const;
    // The label of an item by the rules of labelField.
    QString itemLabel(const QVariant &item) const;
    static QString itemLabel(const QVariant &item, const QString &labelField);

    // Opens the list below the box (what a tap on the box does).
    void displayDropDown();
    // Shows the label of selectedItem in the box.
    void changeSelectedValue();

Q_SIGNALS:
    void selectedItemChanged(const QVariant &item);
    // A pick from the list, while the event is dispatched (listeners run synchronously).
    void mobileComboChangeEvent(MobileComboEvent *event);

protected:
    bool event(QEvent *event) override;

private:
    friend class MobileComboPopUp;
    // Called by the pop-up when the user picks an item.
    void picked(int oldIndex, int newIndex);

    ComoboxSkin *m_inputBox;
    MobileComboPopUp *m_displayComboPopup;
    QAbstractItemModel *m_ownList;
    QPointer<QAbstractItemModel> m_dataProvider;
    QString m_labelField;
    QVariant m_selectedItem;
    // Lets go of a selected record when it is destroyed.
    QMetaObject::Connection m_selectedWatch;
    // Whether the choice came from a pick in the list rather than from the form.
    bool m_choicePicked = false;
};
