#pragma once

#include "model/VelquorModel.h"

#include <QPointer>
#include <QString>

class ObservableText;

// Whose calls and which period the report rows count, as the reporting screen's caption
// names them. The rows outlive the screen and may arrive while it is gone, so what they were
// asked for is kept beside them, for the class: the text of the report awaited passes to the
// rows when they change during the wait, and is forgotten when the wait ends without them (a
// fault, a sign-out, an answer overtaken by a newer request).
class ReportSubject
{
public:
    // A report is asked for with this caption; `rows` is the list its answer will fill.
    static void await(const QString &subject, ReportVoList *rows);
    // What the rows now held were asked for; empty while they are none. It changes after the
    // rows do.
    static ObservableText &shown();

    ReportSubject() = delete;

private:
    struct Kept
    {
        QString awaited;
        QPointer<ReportVoList> watched;
    };
    static Kept &kept();
    static void rowsChanged();
};
