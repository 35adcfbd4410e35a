#include "view/reporting/ReportSubject.h"

#include "toolkit/core/ObservableFlag.h"
#include "toolkit/core/ObservableText.h"
#include "view/reporting/Reporting.h"

#include <utility>

ReportSubject::Kept &ReportSubject::kept()
{
    static Kept state = [] {
        // The report command lowers the flag after the rows, or on a fault or a dropped answer:
        // either way nothing more will come for the request awaited.
        QObject::connect(&Reporting::isBusyVisible(), &ObservableFlag::valueChanged, [](bool busy) {
            if (!busy)
                kept().awaited.clear();
        });
        return Kept{};
    }();
    return state;
}

ObservableText &ReportSubject::shown()
{
    static ObservableText text;
    return text;
}

void ReportSubject::await(const QString &subject, ReportVoList *rows)
{
    Kept &state = kept();
    state.awaited = subject;
    if (rows && state.watched != rows) {
        state.watched = rows;
        QObject::connect(rows, &QAbstractItemModel::modelReset, rows, &ReportSubject::rowsChanged);
        QObject::connect(rows, &QAbstractItemModel::rowsInserted, rows, &ReportSubject::rowsChanged);
    }
}

void ReportSubject::rowsChanged()
{
    Kept &state = kept();
    if (!state.awaited.isEmpty())
        shown() = std::exchange(state.awaited, QString());
    else if (state.watched && state.watched->isEmpty())
        shown() = QString(); // emptied by a sign-out
}
