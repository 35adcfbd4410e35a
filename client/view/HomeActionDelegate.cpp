#include "view/HomeActionDelegate.h"

#include "model/HomeActionTable.h"
#include "model/ObservableListModel.h"
#include "resources/VelquorResources.h"
#include "toolkit/TextDirection.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int titleGap = 4;
// Room kept above and below a tile's texts, and around the tile within its cell.
constexpr int textPadding = 12;
constexpr int tileMarginX = 10;
constexpr int tileMarginY = 8;

// A tile shows its action's texts in the user's language.
HomeAction shownAction(const QModelIndex &index)
{
    return HomeActionTable::shown(index.data(ObservableListModel::RecordRole).value<HomeAction>());
}
} // namespace

HomeActionDelegate::TileLayout HomeActionDelegate::layOut(
    const HomeAction &action, const QRect &cell, const QFont &font)
{
    TileLayout layout;
    layout.tile = cell.adjusted(tileMarginX, tileMarginY, -tileMarginX, -tileMarginY);
    const QRect &tile = layout.tile;
    // A phone's narrow tile gives its texts the room a smaller icon and tighter gaps leave:
    // a title such as "Management" is one word that has to fit a line.
    const bool compact = tile.width() < compactTileWidth;
    const int icon = compact ? compactIconSize : iconSize;
    layout.icon = QRect(tile.left() + (compact ? 14 : 20), tile.center().y() - icon / 2, icon, icon);
    const int textLeft = layout.icon.right() + (compact ? 14 : 22);
    const int textWidth = tile.right() - (compact ? 12 : 18) - textLeft;

    layout.titleFont = font;
    layout.titleFont.setPixelSize(23);
    layout.titleFont.setWeight(QFont::DemiBold);
    layout.messageFont = font;
    layout.messageFont.setPixelSize(17);

    // Both texts wrap onto as many lines as they need: on a phone held upright a tile is
    // narrow, and a title cut to "My Call…" says nothing. The tile grows to hold them
    // (see heightFor); only a word wider than the whole text column is still cut.
    const auto wrap = [textWidth](const QFont &font, const QString &text, QString *shown) {
        const QFontMetrics metrics(font);
        const QRect wrapped = metrics.boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::TextWordWrap, text);
        const bool fits = wrapped.width() <= textWidth;
        *shown = fits ? text : metrics.elidedText(text, Qt::ElideRight, textWidth);
        return std::pair{fits, fits ? wrapped.height() : metrics.height()};
    };
    const QFontMetrics titleMetrics(layout.titleFont);
    layout.titleLines = titleMetrics.horizontalAdvance(action.label) > textWidth;
    // A title on one line is drawn in its line's height, as on a tablet's wide tiles.
    const auto [titleFits, wrappedTitleHeight] = wrap(layout.titleFont, action.label, &layout.titleText);
    const auto [messageFits, messageHeight] = wrap(layout.messageFont, action.message, &layout.messageText);
    const int titleHeight = layout.titleLines ? wrappedTitleHeight : titleMetrics.height();
    layout.whole = titleFits && messageFits;

    // Title and message as one block, centred on the icon.
    const int blockHeight = titleHeight + titleGap + messageHeight;
    layout.height = blockHeight + 2 * (textPadding + tileMarginY);
    const int top = tile.top() + (tile.height() - blockHeight) / 2;
    layout.title = QRect(textLeft, top, textWidth, titleHeight);
    layout.message = QRect(textLeft, layout.title.bottom() + 1 + titleGap, textWidth, messageHeight);
    return layout;
}

int HomeActionDelegate::heightFor(const HomeAction &action, int width, const QFont &font)
{
    return qMax(rowHeight, layOut(action, QRect(0, 0, width, rowHeight), font).height);
}

void HomeActionDelegate::setTileWidth(int width)
{
    if (width == m_tileWidth)
        return;
    m_tileWidth = width;
    // Each tile's height follows its wrapped texts at the new width.
    Q_EMIT sizeHintChanged(QModelIndex());
}

void HomeActionDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const HomeAction action = shownAction(index);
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
    painter->drawText(layout.title,
        TextDirection::lineFlags(
            layout.titleText, layout.titleLines ? Qt::AlignTop | Qt::TextWordWrap : Qt::AlignVCenter),
        layout.titleText);

    painter->setFont(layout.messageFont);
    painter->setPen(QColor(0x5a, 0x67, 0x76));
    painter->drawText(layout.message,
        TextDirection::lineFlags(layout.messageText, Qt::AlignTop | Qt::TextWordWrap), layout.messageText);
    painter->restore();
}

QSize HomeActionDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const HomeAction action = shownAction(index);
    return {m_tileWidth, heightFor(action, m_tileWidth, option.font)};
}
