#include "components/mobile/MobileComboItemDelegate.h"

#include "components/mobile/MobileComboBox.h"
#include "toolkit/TextDirection.h"
#include "toolkit/Theme.h"

MobileComboItemDelegate::MobileComboItemDelegate(QObject *parent) : QStyledItemDelegate(parent) { }

void MobileComboItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_combo)
        option->text = m_combo->itemLabel(m_combo->itemAt(index.row()));
    // A name in Hebrew or Arabic starts at the row's right, laid out right to left.
    option->direction = TextDirection::of(option->text);
}

QSize MobileComboItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Rows tall enough to hit with a finger.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(qMax(size.height(), Theme::minimumTargetSize));
    return size;
}
