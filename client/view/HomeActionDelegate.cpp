#include "view/HomeActionDelegate.h"

#include "model/HomeAction.h"
#include "model/ObservableListModel.h"
#include "resources/VelquorResources.h"

#include <QPainter>
#include <QPainterPath>

namespace {
HomeAction actionAt(const QModelIndex &index)
{
    return index.data(ObservableListModel::RecordRole).value<HomeAction>();
}
} // namespace

void HomeActionDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const HomeAction action = actionAt(index);
    const QRect tile = option.rect.adjusted(10, 8, -10, -8);
    const bool pressed = option.state & (QStyle::State_Selected | QStyle::State_Sunken);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter->fillPath(shape, pressed ? QColor(0xdb, 0xe8, 0xf3) : QColor(0xff, 0xff, 0xff));
    painter->setPen(QPen(QColor(0xd6, 0xde, 0xe7), 1));
    painter->drawPath(shape);

    const QRect iconRect(tile.left() + 20, tile.center().y() - iconSize / 2, iconSize, iconSize);
    VelquorResources::icon(action.icon).paint(painter, iconRect);

    const int textLeft = iconRect.right() + 22;
    const QRect textArea(textLeft, tile.top() + 14, tile.right() - 18 - textLeft, tile.height() - 28);

    QFont titleFont = option.font;
    titleFont.setPixelSize(23);
    titleFont.setWeight(QFont::DemiBold);
    painter->setFont(titleFont);
    painter->setPen(QColor(0x1d, 0x27, 0x33));
    const QRect titleRect(textArea.left(), textArea.top(), textArea.width(), textArea.height() / 2);
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignBottom, action.label);

    QFont messageFont = option.font;
    messageFont.setPixelSize(17);
    painter->setFont(messageFont);
    painter->setPen(QColor(0x5a, 0x67, 0x76));
    const QRect messageRect(textArea.left(), titleRect.bottom() + 6, textArea.width(),
        textArea.bottom() - titleRect.bottom() - 6);
    const QString message
        = painter->fontMetrics().elidedText(action.message, Qt::ElideRight, messageRect.width());
    painter->drawText(messageRect, Qt::AlignLeft | Qt::AlignTop, message);
    painter->restore();
}

QSize HomeActionDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {m_tileWidth, rowHeight};
}
