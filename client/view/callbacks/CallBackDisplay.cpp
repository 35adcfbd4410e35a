#include "view/callbacks/CallBackDisplay.h"

#include "VelquorUtility.h"
#include "events/CallBackSelectionChangeEvent.h"
#include "toolkit/DateFormatter.h"
#include "toolkit/core/Clock.h"
#include "view/callbacks/CallBackLines.h"

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QScroller>

CallBackDisplay::CallBackDisplay(QObject *parent) : QStyledItemDelegate(parent) { }

QString CallBackDisplay::message(const CallBackVo &callback)
{
    static const DateFormatter formatter(datePattern);
    const QString due = formatter.format(callback.callbackdate());
    const auto contact = VelquorUtility::getEmployeeByID(callback.employee_id());
    if (!contact)
        return due;
    return contact->name() + u'\t' + due;
}

QString CallBackDisplay::colorCode(const CallBackVo &callback)
{
    return VelquorUtility::getDateColorCode(callback.callbackdate());
}

QString CallBackDisplay::urgencyDescription(const CallBackVo &callback)
{
    const QDateTime due = callback.callbackdate();
    if (!due.isValid())
        return u"No due time"_qs;
    const QString color = colorCode(callback);
    if (color == VelquorUtility::DUE_SOON_COLOR)
        return VelquorUtility::isValidCallBack(due) ? u"Due within two hours"_qs : u"Overdue"_qs;
    if (color == VelquorUtility::DUE_TODAY_COLOR)
        return u"Due today"_qs;
    return u"Due later"_qs;
}

void CallBackDisplay::install(QListView *list, CallBackVoList *callbacks)
{
    auto *lines = new CallBackLines(callbacks, list);
    QItemSelectionModel *previous = list->selectionModel();
    list->setModel(lines);
    delete previous;
    if (!qobject_cast<CallBackDisplay *>(list->itemDelegate()))
        list->setItemDelegate(new CallBackDisplay(list));
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!QScroller::hasScroller(list->viewport()))
        QScroller::grabGesture(list->viewport(), QScroller::LeftMouseButtonGesture);
    QObject::connect(list, &QAbstractItemView::clicked, lines, [list, lines](const QModelIndex &index) {
        CallBackSelectionChangeEvent event(lines->callbackAt(index.row()), true);
        event.raise(list);
    });
}

void CallBackDisplay::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    painter->save();
    const QVariant foreground = index.data(Qt::ForegroundRole);
    QColor color
        = foreground.isValid() ? foreground.value<QBrush>().color() : opt.palette.color(QPalette::Text);
    painter->setPen(color);
    QFont font = opt.font;
    font.setPixelSize(20);
    painter->setFont(font);
    const QRect area = opt.rect.adjusted(20, 0, -20, 0);
    // The name takes the left part of the line; the due time starts at one tab stop.
    const qsizetype tab = text.indexOf(u'\t');
    const int tabStop = area.width() / 2;
    if (tab < 0) {
        painter->drawText(area.adjusted(tabStop, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    } else {
        const QFontMetrics metrics(font);
        painter->drawText(area.adjusted(0, 0, -(area.width() - tabStop) - 12, 0),
            Qt::AlignVCenter | Qt::AlignLeft,
            metrics.elidedText(text.left(tab), Qt::ElideRight, tabStop - 12));
        painter->drawText(
            area.adjusted(tabStop, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text.mid(tab + 1));
    }
    painter->setPen(opt.palette.color(QPalette::Mid));
    painter->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
    painter->restore();
}

QSize CallBackDisplay::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width() > 0 ? option.rect.width() : 400, lineHeight};
}
