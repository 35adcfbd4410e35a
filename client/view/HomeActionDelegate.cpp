#include "view/HomeActionDelegate.h"

#include "model/ObservableListModel.h"
#include "resources/VelquorResources.h"
#include "toolkit/TextDirection.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int messageLines = 2;
constexpr int titleGap = 4;
} // namespace

HomeActionDelegate::TileLayout HomeActionDelegate::layOut(
    const HomeAction &action, const QRect &cell, const QFont &font)
{
    TileLayout layout;
    layout.tile = cell.adjusted(10, 8, -10, -8);
    const QRect &tile = layout.tile;
    layout.icon = QRect(tile.left() + 20, tile.center().y() - iconSize / 2, iconSize, iconSize);
    const int textLeft = layout.icon.right() + 22;
    const int textWidth = tile.right() - 18 - textLeft;

    layout.titleFont = font;
    layout.titleFont.setPixelSize(23);
    layout.titleFont.setWeight(QFont::DemiBold);
    layout.messageFont = font;
    layout.messageFont.setPixelSize(17);
    const QFontMetrics titleMetrics(layout.titleFont);
    const QFontMetrics messageMetrics(layout.messageFont);

    layout.titleText = titleMetrics.elidedText(action.label, Qt::ElideRight, textWidth);
    const QRect wrapped
        = messageMetrics.boundingRect(QRect(0, 0, textWidth, messageLines * 4 * messageMetrics.lineSpacing()),
            Qt::TextWordWrap, action.message);
    const bool messageFits
        = wrapped.width() <= textWidth && wrapped.height() <= messageLines * messageMetrics.lineSpacing();
    layout.whole = messageFits && layout.titleText == action.label;
    layout.messageText
        = messageFits ? action.message : messageMetrics.elidedText(action.message, Qt::ElideRight, textWidth);
    const int messageHeight = messageFits ? wrapped.height() : messageMetrics.height();

    // Title and message as one block, centred on the icon.
    const int blockHeight = titleMetrics.height() + titleGap + messageHeight;
    const int top = tile.top() + (tile.height() - blockHeight) / 2;
    layout.title = QRect(textLeft, top, textWidth, titleMetrics.height());
    layout.message = QRect(textLeft, layout.title.bottom() + 1 + titleGap, textWidth, messageHeight);
    return layout;
}

void HomeActionDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const HomeAction action = index.data(ObservableListModel::RecordRole).value<HomeAction>();
    const TileLayout layout = layOut(action, option.rect, option.font);
    const bool pressed = option.state & (QStyle::State_Selected | QStyle::State_Sunken);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(layout.tile).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter->fillPath(shape, pressed ? QColor(0xdb, 0xe8, 0xf3) : QColor(0xff, 0xff, 0xff));
    painter->setPen(QPen(QColor(0xd6, 0xde, 0xe7), 1));
    painter->drawPath(shape);

    VelquorResources::icon(action.icon).paint(painter, layout.icon);

    painter->setFont(layout.titleFont);
    painter->setPen(QColor(0x1d, 0x27, 0x33));
    painter->drawText(layout.title, TextDirection::lineFlags(layout.titleText), layout.titleText);

    painter->setFont(layout.messageFont);
    painter->setPen(QColor(0x5a, 0x67, 0x76));
    painter->drawText(layout.message,
        TextDirection::lineFlags(layout.messageText, Qt::AlignTop | Qt::TextWordWrap), layout.messageText);
    painter->restore();
}

QSize HomeActionDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {m_tileWidth, rowHeight};
}
