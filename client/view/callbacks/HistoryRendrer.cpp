#include "view/callbacks/HistoryRendrer.h"

#include "VelquorUtility.h"
#include "model/ObservableListModel.h"
#include "resources/VelquorResources.h"
#include "security/vo/UserVO.h"
#include "toolkit/TextDirection.h"
#include "vo/CallBackVo.h"
#include "vo/ProductVo.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int padding = 12;
constexpr int lineGap = 4;

// The caller's name set apart, so that a right-to-left name neither turns the sentence around
// nor carries the words beside it.
QString calledByLine(const HistoryRendrer::RowLayout &row)
{
    return HistoryRendrer::tr("Called by %1").arg(TextDirection::isolated(row.calledBy));
}

// Gives null when the index holds no callback record; layOut accepts that.
const CallBackVo *recordAt(const QModelIndex &index)
{
    return qobject_cast<const CallBackVo *>(index.data(ObservableListModel::RecordRole).value<QObject *>());
}
} // namespace

HistoryRendrer::HistoryRendrer(QObject *parent) : QStyledItemDelegate(parent) { }

HistoryRendrer::RowLayout HistoryRendrer::layOut(
    const CallBackVo *callback, const QRect &cell, const QFont &font) const
{
    RowLayout row;
    row.card = cell.adjusted(6, 4, -6, -4);
    row.titleFont = font;
    row.titleFont.setPixelSize(17);
    row.titleFont.setWeight(QFont::DemiBold);
    row.textFont = font;
    row.textFont.setPixelSize(15);
    row.smallFont = font;
    row.smallFont.setPixelSize(14);
    if (!callback)
        return row;

    if (const auto product = VelquorUtility::getProductByID(callback->product_id()))
        row.productName = product->product_name();
    if (const auto caller = VelquorUtility::getUserByID(callback->user_id()))
        row.calledBy = caller->name();
    row.dueTime = dateFormater.format(callback->callbackdate());
    row.outcome = callback->action().isEmpty() ? tr("No outcome yet") : callback->action();
    // The comment, typed by whoever made the call, in its own direction after the outcome.
    if (!callback->comment().isEmpty())
        row.outcome += QStringLiteral(" \u2014 ") + TextDirection::isolated(callback->comment());
    row.details = callback->details().simplified();

    const QFontMetrics title(row.titleFont);
    const QFontMetrics text(row.textFont);
    const QFontMetrics small(row.smallFont);
    const int left = row.card.left() + padding;
    const int width = row.card.width() - 2 * padding;
    int top = row.card.top() + 8;

    // The due time keeps its room; the product's name takes what is left of the line.
    // A little room to spare, so the text never comes out elided.
    const int dueWidth = text.horizontalAdvance(row.dueTime) + 4;
    row.dueTimeRect = QRect(left + width - dueWidth, top, dueWidth, title.height());
    row.productNameRect = QRect(left, top, qMax(0, width - dueWidth - 12), title.height());
    top += title.height() + lineGap;

    const int callerWidth = qMin(width / 2, text.horizontalAdvance(calledByLine(row)));
    row.calledByRect = QRect(left + width - callerWidth, top, callerWidth, potentialImageSize);
    // As many images as the potential counts, while they fit beside the caller.
    const int room = width - callerWidth - 12;
    const int fitting = qMax(0, (room + potentialImageGap) / (potentialImageSize + potentialImageGap));
    const int images = qMin(callback->potential(), fitting);
    for (int i = 0; i < images; ++i)
        row.potentialGroup.append(QRect(left + i * (potentialImageSize + potentialImageGap), top,
            potentialImageSize, potentialImageSize));
    top += potentialImageSize + lineGap + 2;

    row.outcomeRect = QRect(left, top, width, text.height());
    top += text.height() + 2;
    row.detailsRect = QRect(left, top, width, qMax(0, row.card.bottom() - 6 - top));
    return row;
}

void HistoryRendrer::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const RowLayout row = layOut(recordAt(index), option.rect, option.font);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(row.card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter->fillPath(card, QColor(0xff, 0xff, 0xff));
    painter->setPen(QPen(QColor(0xd6, 0xde, 0xe7), 1));
    painter->drawPath(card);

    // Names and notes typed by users start where their script starts (a Hebrew product name at
    // the right of its room); the due time and the caller keep their places at the right.
    auto line = [painter](const QFont &font, const QColor &colour, const QRect &rect, const QString &text,
                    int align = -1) {
        painter->setFont(font);
        painter->setPen(colour);
        painter->drawText(rect, align < 0 ? TextDirection::lineFlags(text) : align,
            QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width()));
    };
    line(row.titleFont, QColor(0x1d, 0x27, 0x33), row.productNameRect, row.productName);
    line(row.textFont, QColor(0x1d, 0x27, 0x33), row.dueTimeRect, row.dueTime,
        Qt::AlignRight | Qt::AlignVCenter);
    if (!row.calledBy.isEmpty())
        line(row.textFont, QColor(0x3a, 0x47, 0x56), row.calledByRect, calledByLine(row),
            Qt::AlignRight | Qt::AlignVCenter);
    if (!row.potentialGroup.isEmpty()) {
        const QIcon image = VelquorResources::icon(QStringLiteral("potentialImage"));
        for (const QRect &place : row.potentialGroup)
            image.paint(painter, place);
    }
    line(row.textFont, QColor(0x1d, 0x27, 0x33), row.outcomeRect, row.outcome);
    // The details may run over several lines; as many as the row has room for.
    painter->setFont(row.smallFont);
    painter->setPen(QColor(0x5a, 0x67, 0x76));
    const QFontMetrics small(row.smallFont);
    const int lines = qMax(1, row.detailsRect.height() / small.lineSpacing());
    QString shown = row.details;
    if (small.boundingRect(row.detailsRect, Qt::TextWordWrap, shown).height() > lines * small.lineSpacing())
        shown = small.elidedText(
            shown, Qt::ElideRight, row.detailsRect.width() * lines - small.averageCharWidth());
    painter->drawText(
        row.detailsRect, TextDirection::lineFlags(shown, Qt::AlignTop | Qt::TextWordWrap), shown);
    painter->restore();
}

QSize HistoryRendrer::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The width is the one the view offers; the height is the same for every record, which the
    // list's uniform sizes depend on.
    return {option.rect.width(), rowHeight};
}
