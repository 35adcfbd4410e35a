#include "view/callbacks/CallBackDisplay.h"

#include "VelquorUtility.h"
#include "events/CallBackSelectionChangeEvent.h"
#include "toolkit/DateFormatter.h"
#include "toolkit/TextDirection.h"
#include "toolkit/core/Clock.h"
#include "view/callbacks/CallBackLines.h"

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QScroller>

CallBackDisplay::CallBackDisplay(QObject *parent) : QStyledItemDelegate(parent) { }

QString CallBackDisplay::contactName(const CallBackVo &callback)
{
    const auto contact = VelquorUtility::getEmployeeByID(callback.employee_id());
    return contact ? contact->name() : QString();
}

QString CallBackDisplay::dueText(const CallBackVo &callback)
{
    static const DateFormatter formatter(datePattern);
    return formatter.format(callback.callbackdate());
}

QString CallBackDisplay::message(const CallBackVo &callback)
{
    const QString name = contactName(callback);
    const QString due = dueText(callback);
    return name.isNull() ? due : name + u'\t' + due;
}

QString CallBackDisplay::colorCode(const CallBackVo &callback)
{
    return VelquorUtility::getDateColorCode(callback.callbackdate());
}

QString CallBackDisplay::urgencyDescription(const CallBackVo &callback)
{
    const QDateTime due = callback.callbackdate();
    if (!due.isValid())
        return tr("No due time");
    const QString color = colorCode(callback);
    if (color == VelquorUtility::DUE_SOON_COLOR)
        return VelquorUtility::isValidCallBack(due) ? tr("Due within two hours") : tr("Overdue");
    // Within a day reaches into the next date from the afternoon on.
    if (color == VelquorUtility::DUE_TODAY_COLOR)
        return due.toLocalTime().date() == Clock::now().toLocalTime().date() ? tr("Due today")
                                                                             : tr("Due tomorrow");
    return tr("Due later");
}

void CallBackDisplay::install(QListView *list, CallBackVoList *callbacks)
{
    auto *lines = new CallBackLines(callbacks, list);
    QItemSelectionModel *previous = list->selectionModel();
    auto *previousLines = qobject_cast<CallBackLines *>(list->model());
    list->setModel(lines);
    delete previous;
    // Lines over a list the model has replaced go with it.
    if (previousLines && previousLines->parent() == list)
        previousLines->deleteLater();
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
    const QVariant name = index.data(CallBackLines::ContactNameRole);
    const QString due = index.data(CallBackLines::DueTextRole).toString();
    painter->save();
    // A pale mark for the chosen line, so its urgency colour stays readable on it.
    if (opt.state & QStyle::State_Selected) {
        painter->fillRect(opt.rect, QColor(0xdb, 0xea, 0xf7));
        painter->fillRect(
            QRect(opt.rect.topLeft(), QSize(6, opt.rect.height())), opt.palette.color(QPalette::Highlight));
    }
    const QVariant foreground = index.data(Qt::ForegroundRole);
    painter->setPen(
        foreground.isValid() ? foreground.value<QBrush>().color() : opt.palette.color(QPalette::Text));
    QFont font = opt.font;
    font.setPixelSize(20);
    painter->setFont(font);
    const QRect area = opt.rect.adjusted(20, 0, -20, 0);
    // The name takes the left part of the line; the due time starts at one tab stop, near
    // enough to the name to stay clear of the details beside the list.
    const int tabStop = qMin(area.width() / 2, 380);
    const QRect timeArea = area.adjusted(tabStop, 0, 0, 0);
    if (name.isValid()) {
        // One line, whatever the name holds: its tabs and line breaks show as spaces.
        QString shown = name.toString();
        for (QChar &c : shown) {
            if (c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator
                || c == QChar::ParagraphSeparator)
                c = u' ';
        }
        const QFontMetrics metrics(font);
        painter->drawText(QRect(area.left(), area.top(), tabStop - 16, area.height()),
            TextDirection::lineFlags(shown, Qt::AlignVCenter | Qt::TextSingleLine),
            metrics.elidedText(shown, Qt::ElideRight, tabStop - 16));
    }
    painter->drawText(timeArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, due);
    painter->setPen(opt.palette.color(QPalette::Mid));
    painter->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
    painter->restore();
}

QSize CallBackDisplay::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width() > 0 ? option.rect.width() : 400, lineHeight};
}
