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

    // Where a tile's parts go. A message too long for one line wraps onto a second; only
    // one that two lines cannot hold is cut short, and then `whole` is false.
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
    };
    static TileLayout layOut(const HomeAction &action, const QRect &cell, const QFont &font);

    using QStyledItemDelegate::QStyledItemDelegate;

    // The width of one tile; the home list sets it when its width changes.
    void setTileWidth(int width) { m_tileWidth = width; }

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_tileWidth = 560;
};
