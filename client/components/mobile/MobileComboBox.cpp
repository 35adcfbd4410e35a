/*
 * Shows the chosen item's label in a box and lets the user choose from a drop-down list. A tap
 * opens the pop-up, which reports the row through picked(); that announces the pick to listeners
 * and then stores it with setSelectedItem(). Storing emits selectedItemChanged, and the box
 * rewrites its text on that signal, so choices made by the form and by the user take the same path
 * to the display.
 */
#include "components/mobile/MobileComboBox.h"

#include "components/mobile/MobileComboPopUp.h"
#include "components/mobile/events/MobileComboEvent.h"
#include "components/mobile/skins/ComoboxSkin.h"
#include "model/ObservableListModel.h"
#include "model/StringListModel.h"

#include <QEvent>
#include <QHBoxLayout>

// m_dataProvider is initialised from m_ownList, so the class must keep declaring m_ownList before
// it.
MobileComboBox::MobileComboBox(QWidget *parent)
    : QWidget(parent),
      m_inputBox(new ComoboxSkin(this)),
      m_displayComboPopup(new MobileComboPopUp(this)),
      m_ownList(new StringListModel(this)),
      m_dataProvider(m_ownList)
{
    setObjectName(QStringLiteral("mobileComboBox"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_inputBox);
    setFocusProxy(m_inputBox);
    connect(m_inputBox, &ComoboxSkin::tapped, this, &MobileComboBox::displayDropDown);
    // The watch: the box follows selectedItem from the start.
    connect(this, &MobileComboBox::selectedItemChanged, this, &MobileComboBox::changeSelectedValue);
}

MobileComboBox::~MobileComboBox() = default;

QAbstractItemModel *MobileComboBox::dataProvider() const
{
    // The guarded pointer turns null when a provider is destroyed elsewhere; the combo then falls
    // back to its own list.
    return m_dataProvider ? m_dataProvider.data() : m_ownList;
}

void MobileComboBox::setDataProvider(QAbstractItemModel *items)
{
    m_dataProvider = items ? items : m_ownList;
}

void MobileComboBox::setLabelField(const QString &field)
{
    m_labelField = field;
    changeSelectedValue();
}

void MobileComboBox::setSelectedItem(const QVariant &item)
{
    // Cleared before the comparison, so that the form setting the very item the user picked also
    // counts as the form's choice.
    m_choicePicked = false;
    // Validity is compared as well, to keep "no choice" apart from a valid item even if the two
    // variants compare equal. An unchanged choice emits nothing.
    if (item == m_selectedItem && item.isValid() == m_selectedItem.isValid())
        return;
    m_selectedItem = item;
    // A record that goes away (its model list loaded again) is no choice any more: the box
    // never holds a record that no longer exists.
    disconnect(m_selectedWatch);
    // Only the current record is watched. If the old connection stayed, the end of a record chosen
    // earlier would wipe out the new choice.
    if (QObject *record = m_selectedItem.value<QObject *>())
        m_selectedWatch = connect(record, &QObject::destroyed, this, [this] { setSelectedItem(QVariant()); });
    Q_EMIT selectedItemChanged(m_selectedItem);
}

void MobileComboBox::setSelectedItem(QObject *record)
{
    setSelectedItem(record ? QVariant::fromValue(record) : QVariant());
}

QString MobileComboBox::prompt() const
{
    return m_inputBox->prompt();
}

void MobileComboBox::setPrompt(const QString &prompt)
{
    m_inputBox->setPrompt(prompt);
}

void MobileComboBox::setStyle(const QString &name, const QVariant &value)
{
    m_inputBox->setStyle(name, value);
}

QVariant MobileComboBox::itemAt(int row) const
{
    const QAbstractItemModel *items = dataProvider();
    // With three rows, 0 to 2 are read, while -1 and 3 give an invalid variant, whose label is
    // empty.
    if (row < 0 || row >= items->rowCount())
        return {};
    const QModelIndex index = items->index(row, 0);
    const QVariant record = items->data(index, ObservableListModel::RecordRole);
    return record.isValid() ? record : items->data(index, Qt::DisplayRole);
}

QString MobileComboBox::itemLabel(const QVariant &item) const
{
    return itemLabel(item, m_labelField);
}

QString MobileComboBox::itemLabel(const QVariant &item, const QString &labelField)
{
    if (!item.isValid())
        return {};
    const bool isText = item.typeId() == QMetaType::QString;
    // Without a label field only strings have a label; a record gives an empty one.
    if (labelField.isEmpty())
        return isText ? item.toString() : QString();
    if (QObject *record = item.value<QObject *>(); record && !isText) {
        const QVariant value = record->property(labelField.toUtf8().constData());
        // A QVariant holding a null QString does not itself report null in Qt 6, hence the
        // separate test. An empty string that is not null passes as a value and gives an empty
        // label, not the fallback below.
        const bool nothing = !value.isValid() || value.isNull()
            || (value.typeId() == QMetaType::QString && value.toString().isNull());
        if (!nothing)
            return value.toString();
        // No such field, or nothing in it: the record's own text form.
        return record->objectName().isEmpty() ? QString::fromLatin1(record->metaObject()->className())
                                              : record->objectName();
    }
    // Strings label themselves even when a label field is set.
    return item.toString();
}

void MobileComboBox::displayDropDown()
{
    m_displayComboPopup->openFor(this);
}

void MobileComboBox::changeSelectedValue()
{
    m_inputBox->setText(itemLabel(m_selectedItem));
}

bool MobileComboBox::event(QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "invalid") {
        // A validator's mark on the combo is drawn by its box.
        m_inputBox->setProperty("invalid", property("invalid"));
        // Setting a dynamic property does not repaint a widget, so the box is told to redraw.
        m_inputBox->update();
    }
    return QWidget::event(event);
}

void MobileComboBox::picked(int oldIndex, int newIndex)
{
    // Read before any listener runs: a listener may change the provider, and the event and the
    // stored choice must still be the same item.
    const QVariant item = itemAt(newIndex);
    MobileComboEvent event(MobileComboEvent::MobileComboChangeEvent, true);
    event.selectedItem = item;
    event.oldIndex = oldIndex;
    event.newIndex = newIndex;
    // The signal comes first, and a listener that stops propagation there prevents the dispatch to
    // the combo and its containers, but not the selection itself. While listeners run,
    // selectedItem() still returns the previous choice; the new one is in the event.
    Q_EMIT mobileComboChangeEvent(&event);
    if (!event.isPropagationStopped())
        MobileComboEvent::dispatch(this, event);
    setSelectedItem(item);
    // Set last, because setSelectedItem() clears it.
    m_choicePicked = true;
}
