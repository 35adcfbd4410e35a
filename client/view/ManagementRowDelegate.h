#pragma once

#include <QStyledItemDelegate>

#include <functional>

// One row of a management list: the record's label (the list's display text) and, for
// kinds that have one, a quieter second line. Every row has the same height, so a list of
// 100,000 records lays out at once.
class ManagementRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int singleLineHeight = 60;
    static constexpr int twoLineHeight = 78;

    // The second line of the record at a row; none for a kind of one line.
    using SecondLine = std::function<QString(const QObject &record)>;

    explicit ManagementRowDelegate(SecondLine secondLine, QObject *parent = nullptr);

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    SecondLine m_secondLine;
};
