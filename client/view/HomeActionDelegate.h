#pragma once

#include "model/HomeAction.h"

#include <QFont>
#include <QRect>
#include <QStyledItemDelegate>

// Draws one home action as a touch-sized tile: its icon, its label as the title and its
// message beneath.
class HomeActionDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 112;
    static constexpr int iconSize = 64;
    // Tiles narrower than this, a phone's held upright, draw a smaller icon.
    static constexpr int compactTileWidth = 400;
    static constexpr int compactIconSize = 48;

    // Where a tile's parts go. Title and message wrap onto as many lines as they need; only
    // a word wider than the text column is cut short, and then `whole` is false. `height`
    // is the cell height that holds both texts whole.
    struct TileLayout
    {
        QRect tile;
        QRect icon;
        QRect title;
        QRect message;
        QFont titleFont;
        QFont messageFont;
        QString titleText;
        QString messageText;
        bool whole = true;
        bool titleLines = false; // the title takes more than one line
        int height = 0;
    };
    static TileLayout layOut(const HomeAction &action, const QRect &cell, const QFont &font);
    // The height of a tile `width` wide: at least rowHeight, more when its texts wrap.
    static int heightFor(const HomeAction &action, int width, const QFont &font);

    using QStyledItemDelegate::QStyledItemDelegate;

    // The width of one tile; the home list sets it when its width changes.
    void setTileWidth(int width);

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_tileWidth = 560;
};
