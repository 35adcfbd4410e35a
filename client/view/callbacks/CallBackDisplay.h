#pragma once

#include "model/VelquorModel.h"

#include <QStyledItemDelegate>

class QListView;

// The one line of every callback list: the contact's name, a tab and the due time, in
// the colour of its urgency. Lines are painted only while visible, so a list of any
// length opens as fast as a short one.
class CallBackDisplay : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int lineHeight = 56;
    // The pattern of the due time on a line.
    static inline const QString datePattern = QStringLiteral("d MMM yyyy, H:mm");

    explicit CallBackDisplay(QObject *parent = nullptr);

    // The line text: the contact's name, a tab and the due time; the due time alone for
    // a contact not in the model; the name alone without a due time.
    static QString message(const CallBackVo &callback);
    // The two parts of the line: the contact's name (none for a contact not in the model)
    // and the due time (empty without one). They are drawn from these, not split out of the
    // line text again: a name may hold a tab of its own.
    static QString contactName(const CallBackVo &callback);
    static QString dueText(const CallBackVo &callback);
    // The urgency colour of the due time; none without one (the line stays in the
    // default colour rather than guess).
    static QString colorCode(const CallBackVo &callback);
    // The urgency in words, so it does not rest on colour alone: "Overdue", "Due within
    // two hours", "Due today" or "Due tomorrow" (within a day, by the date), "Due later", or
    // "No due time".
    static QString urgencyDescription(const CallBackVo &callback);

    // Shows `callbacks` in `list` with these lines: uniform line heights, one tap raising
    // a bubbling CallBackSelectionChangeEvent on the list with that line's callback.
    static void install(QListView *list, CallBackVoList *callbacks);

    // Where a line draws its two parts: the contact's name and, beside it, the due time.
    struct Columns
    {
        QRect name;
        QRect due;
    };
    static QFont lineFont(const QFont &base);
    static Columns columnsOf(const QRect &line, const QFont &font);

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
