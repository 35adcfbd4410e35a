#pragma once

#include "toolkit/Callout.h"
#include "toolkit/core/ObservableFlag.h"

class BusyDisplay;
class HistoryRendrer;
class QLabel;
class QListView;
class QPushButton;

// Every callback the server holds for one contact, over the whole application: one
// painted row per callback in the order of the reply, with its product, the user who
// made the call and the customer's potential. 500 by 350, not modal, centred; a tap on
// its title or its button, or focus moving away, closes it, and a closed one is gone:
// each history reply opens a new one.
class EmployeeCallBackHistory : public Callout
{
    Q_OBJECT

public:
    explicit EmployeeCallBackHistory(QWidget *parent = nullptr);
    ~EmployeeCallBackHistory() override;

    // Raised when the program starts; the history load lowers it with its reply or fault.
    static ObservableFlag &isBusyVisible();

    // A new history callout for the model's history list, open and centred over `application`
    // (the window of the view stack when none is given). It deletes itself once closed.
    static EmployeeCallBackHistory *openOver(QWidget *application = nullptr);

    QListView *historyList() const { return m_historyList; }
    HistoryRendrer *rendrer() const { return m_rendrer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_title;
    QPushButton *m_closeButton;
    QListView *m_historyList;
    HistoryRendrer *m_rendrer;
    BusyDisplay *m_busyIndicator;
};
