#pragma once

// Drives a MobileComboBox as a finger does: open its list, tap the row with a label.

#include "components/mobile/MobileComboBox.h"
#include "components/mobile/MobileComboPopUp.h"
#include "components/mobile/skins/ComoboxSkin.h"

#include <QListView>
#include <QStringList>
#include <QTest>

namespace ComboPicking {

// The labels the combo offers, in order.
inline QStringList labelsOf(const MobileComboBox *combo)
{
    QStringList labels;
    const QAbstractItemModel *items = combo->dataProvider();
    for (int row = 0; items && row < items->rowCount(); ++row)
        labels << combo->itemLabel(combo->itemAt(row));
    return labels;
}

// Opens the list and taps the row labelled `label`, whatever the box shows; true when the
// list closed on that choice.
inline bool tap(MobileComboBox *combo, const QString &label)
{
    if (!combo)
        return false;
    const int row = int(labelsOf(combo).indexOf(label));
    if (row < 0)
        return false;
    QTest::mouseClick(combo->inputBox(), Qt::LeftButton);
    MobileComboPopUp *popUp = combo->displayComboPopup();
    if (!popUp->isOpen())
        return false;
    QListView *list = popUp->displayList();
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    return !popUp->isOpen() && combo->itemLabel(combo->selectedItem()) == label;
}

// Picks the item labelled `label`; true when the pick went through. Tapping a choice picked
// in the list already changes nothing, so a label that is chosen already counts as picked.
inline bool pick(MobileComboBox *combo, const QString &label)
{
    if (combo && combo->itemLabel(combo->selectedItem()) == label)
        return true;
    return tap(combo, label);
}

} // namespace ComboPicking
