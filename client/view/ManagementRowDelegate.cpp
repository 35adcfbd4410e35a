#include "view/ManagementRowDelegate.h"

#include "model/ObservableListModel.h"
#include "toolkit/TextDirection.h"
#include "view/ManagementFilterModel.h"

#include <QFontMetrics>
#include <QPainter>

ManagementRowDelegate::ManagementRowDelegate(SecondLine secondLine, QObject *parent)
    : QStyledItemDelegate(parent), m_secondLine(std::move(secondLine))
{ }

void ManagementRowDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect row = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(row, selected ? QColor(0xdb, 0xe8, 0xf3) : QColor(0xff, 0xff, 0xff));
    painter->setPen(QColor(0xec, 0xef, 0xf1));
    painter->drawLine(row.bottomLeft(), row.bottomRight());

    QRect text = row.adjusted(24, 8, -24, -8);
    QFont title = option.font;
    title.setPixelSize(21);
    const QString label = index.data(Qt::DisplayRole).toString();
    // A deleted record is listed too: muted, with a tag at the row's end.
    const bool deleted = index.data(ManagementFilterModel::DeletedRole).toBool();
    if (deleted) {
        QFont tagFont = option.font;
        tagFont.setPixelSize(15);
        tagFont.setBold(true);
        const QString tag = tr("Deleted");
        const int tagWidth = QFontMetrics(tagFont).horizontalAdvance(tag);
        painter->setFont(tagFont);
        painter->setPen(QColor(0xb7, 0x1c, 0x1c));
        painter->drawText(QRect(text.right() - tagWidth, text.top(), tagWidth, text.height()),
            Qt::AlignRight | Qt::AlignVCenter, tag);
        text.setRight(text.right() - tagWidth - 16);
    }
    const QColor titleColour = deleted ? QColor(0x7a, 0x86, 0x93)
        : selected                     ? QColor(0x0d, 0x47, 0xa1)
                                       : QColor(0x1d, 0x27, 0x33);
    QString second;
    if (m_secondLine) {
        if (const QObject *record = index.data(ObservableListModel::RecordRole).value<QObject *>())
            second = m_secondLine(*record);
    }
    painter->setFont(title);
    painter->setPen(titleColour);
    const QFontMetrics titleMetrics(title);
    if (!m_secondLine) {
        painter->drawText(text, TextDirection::lineFlags(label),
            titleMetrics.elidedText(label, Qt::ElideRight, text.width()));
    } else {
        const QRect top(text.left(), text.top(), text.width(), text.height() / 2 + 4);
        painter->drawText(top, TextDirection::lineFlags(label),
            titleMetrics.elidedText(label, Qt::ElideRight, text.width()));
        QFont quiet = option.font;
        quiet.setPixelSize(16);
        painter->setFont(quiet);
        painter->setPen(QColor(0x5a, 0x67, 0x76));
        const QRect bottom(text.left(), top.bottom() + 1, text.width(), text.bottom() - top.bottom());
        painter->drawText(bottom, TextDirection::lineFlags(second),
            QFontMetrics(quiet).elidedText(second, Qt::ElideRight, text.width()));
    }
    painter->restore();
}

QSize ManagementRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), m_secondLine ? twoLineHeight : singleLineHeight};
}
