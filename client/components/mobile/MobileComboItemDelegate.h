#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class MobileComboBox;

// Draws the rows of a combo's list with the combo's item labels, so the list can show
// the combo's own items without a copy of them.
class MobileComboItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit MobileComboItemDelegate(QObject *parent = nullptr);

    void setCombo(MobileComboBox *combo) { m_combo = combo; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QPointer<MobileComboBox> m_combo;
};
