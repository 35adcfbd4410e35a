#include "view/callbacks/CallBackDisplay.h"

#include "VelquorUtility.h"
#include "events/CallBackSelectionChangeEvent.h"
#include "toolkit/DateFormatter.h"
#include "toolkit/TextDirection.h"
#include "toolkit/core/Clock.h"
#include "view/callbacks/CallBackLines.h"

#include <QApplication>
#include <QHash>
#include <QListView>
#include <QPainter>
#include <QScroller>

#include <algorithm>

CallBackDisplay::CallBackDisplay(QObject *parent) : QStyledItemDelegate(parent) { }

QString CallBackDisplay::contactName(const CallBackVo &callback)
{
    // An unknown contact gives a null string, which message() tells apart from a name that is
    // merely empty.
    const auto contact = VelquorUtility::getEmployeeByID(callback.employee_id());
    return contact ? contact->name() : QString();
}

QString CallBackDisplay::dueText(const CallBackVo &callback)
{
    // Built at the first call and shared by later ones.
    static const DateFormatter formatter(datePattern);
    return formatter.format(callback.callbackdate());
}

QString CallBackDisplay::message(const CallBackVo &callback)
{
    const QString name = contactName(callback);
    const QString due = dueText(callback);
    // A contact named Ann gives "Ann", a tab and the due text; an unknown contact gives the due
    // text alone, with no leading tab.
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
    // The soon colour covers both overdue and nearly due callbacks, so isValidCallBack() has to
    // split them. The today colour is split by local date: at 15:00, a callback due at 10:00 the
    // next morning is 19 hours off and, if it has that colour, reads "Due tomorrow".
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
    // Fetched before setModel(), which gives the view a new selection model and does not delete
    // the old one.
    QItemSelectionModel *previous = list->selectionModel();
    auto *previousLines = qobject_cast<CallBackLines *>(list->model());
    list->setModel(lines);
    delete previous;
    // Lines over a list the model has replaced go with it.
    if (previousLines && previousLines->parent() == list)
        previousLines->deleteLater();
    // The view does not own its delegate, so the list is made its parent; a repeated install finds
    // it and adds no second one.
    if (!qobject_cast<CallBackDisplay *>(list->itemDelegate()))
        list->setItemDelegate(new CallBackDisplay(list));
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!QScroller::hasScroller(list->viewport()))
        QScroller::grabGesture(list->viewport(), QScroller::LeftMouseButtonGesture);
    // The lines are the connection's context, so the handler ends when they are deleted and does
    // not go on raising events from replaced callbacks.
    QObject::connect(list, &QAbstractItemView::clicked, lines, [list, lines](const QModelIndex &index) {
        CallBackSelectionChangeEvent event(lines->callbackAt(index.row()), true);
        event.raise(list);
    });
}

QFont CallBackDisplay::lineFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(20);
    return font;
}

CallBackDisplay::Columns CallBackDisplay::columnsOf(const QRect &line, const QFont &font)
{
    // The widest due time the pattern makes in this font: the months differ in width.
    static QHash<QString, int> widest;
    auto found = widest.find(font.key());
    if (found == widest.end()) {
        static const DateFormatter formatter(datePattern);
        const QFontMetrics metrics(font);
        int width = 0;
        for (int month = 1; month <= 12; ++month)
            width = qMax(width,
                metrics.horizontalAdvance(
                    formatter.format(QDateTime(QDate(2000, month, 28), QTime(23, 58)))));
        found = widest.insert(font.key(), width);
    }
    const QRect area = line.adjusted(20, 0, -20, 0);
    // The name takes the left part of the line; the due time starts at one tab stop, near
    // enough to the name to stay clear of the details beside the list. On a narrow line (a
    // phone held upright) the tab stop moves left so that the due time shows whole: the name
    // gives way, shortened with an ellipsis, rather than the time losing its minutes.
    const int tabStop = qMax(0, std::min({area.width() / 2, 380, area.width() - *found}));
    return {QRect(area.left(), area.top(), qMax(0, tabStop - 16), area.height()),
        area.adjusted(tabStop, 0, 0, 0)};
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
    const QFont font = lineFont(opt.font);
    painter->setFont(font);
    const Columns columns = columnsOf(opt.rect, font);
    if (name.isValid()) {
        // One line, whatever the name holds: its tabs and line breaks show as spaces.
        QString shown = name.toString();
        for (QChar &c : shown) {
            if (c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator
                || c == QChar::ParagraphSeparator)
                c = u' ';
        }
        const QFontMetrics metrics(font);
        painter->drawText(columns.name,
            TextDirection::lineFlags(shown, Qt::AlignVCenter | Qt::TextSingleLine),
            metrics.elidedText(shown, Qt::ElideRight, columns.name.width()));
    }
    painter->drawText(columns.due, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, due);
    painter->setPen(opt.palette.color(QPalette::Mid));
    painter->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
    painter->restore();
}

QSize CallBackDisplay::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The width falls back to 400 while the option has no rectangle yet. The height does not
    // depend on the index, as the uniform item sizes set in install() require.
    return {option.rect.width() > 0 ? option.rect.width() : 400, lineHeight};
}
