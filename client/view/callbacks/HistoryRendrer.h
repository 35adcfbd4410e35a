#pragma once

#include "toolkit/DateFormatter.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

class CallBackVo;

// One row of a contact's callback history, painted for whichever record the row shows at
// the moment: the product, the user who made the call, the customer's potential as that
// many potential images, when the call was due, its outcome with the comment, and the
// callback's details. Rows are painted, never built as widgets, so scrolling a long
// history reuses nothing that could carry one record's images into another's row.
class HistoryRendrer : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 112;
    static constexpr int potentialImageSize = 18;
    static constexpr int potentialImageGap = 4;

    // What one row shows and where: the same for painting and for anyone who asks.
    struct RowLayout
    {
        QRect card;
        QString productName;
        QRect productNameRect;
        QString calledBy;
        QRect calledByRect;
        QString dueTime;
        QRect dueTimeRect;
        QString outcome;
        QRect outcomeRect;
        QString details;
        QRect detailsRect;
        // One place per copy of the potential image, left to right.
        QList<QRect> potentialGroup;
        QFont titleFont;
        QFont textFont;
        QFont smallFont;
    };

    explicit HistoryRendrer(QObject *parent = nullptr);

    // The row of `callback` in a cell of the list; a row without a record shows nothing.
    RowLayout layOut(const CallBackVo *callback, const QRect &cell, const QFont &font) const;

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Writes the due time of the row.
    DateFormatter dateFormater{QStringLiteral("d MMM yyyy, H:mm")};
};
