/*
 * Draws the rows of the combo's list with the labels the combo itself would show, and keeps them
 * high enough for touch. Without a combo the text of the base delegate stays.
 */
#include "components/mobile/MobileComboItemDelegate.h"

#include "components/mobile/MobileComboBox.h"

MobileComboItemDelegate::MobileComboItemDelegate(QObject *parent) : QStyledItemDelegate(parent) { }

void MobileComboItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_combo)
        option->text = m_combo->itemLabel(m_combo->itemAt(index.row()));
}

QSize MobileComboItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Rows tall enough to hit with a finger.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A minimum, not a fixed height: a hint of 30 becomes 44, one of 60 stays 60.
    size.setHeight(qMax(size.height(), 44));
    return size;
}
