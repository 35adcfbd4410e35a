#pragma once

#include "toolkit/View.h"
#include "view/ManagementSearch.h"

#include <QPointer>
#include <QTimer>

#include <memory>

class ManagementCallout;
class ManagementFilterModel;
class ManagementRowDelegate;
class ObservableListModel;
class QLineEdit;
class QModelIndex;
class QListView;
class QTimer;
class QToolButton;
class VelquorConfirmationCallout;

// The body of the four master-data list screens. A kind (ManagementScreen<Kind>) tells it
// which model list it shows, how that list is searched, which forms it opens and how a
// record is retired; everything else is the same for all four:
//
// - the action bar: search field, search icon, (on one kind) an add icon, logout;
// - the list: a view over the model's list through the last search, one row per record,
//   never a widget per row;
// - the view menu: View, Edit, Delete, Back, Add, Help (the documentation), in that order;
// - a long press on the list (touch or a held mouse button) opens the management callout
//   for the list's selected record; so do Enter and the context-menu key on the current row;
// - delete asks a question and, on a "Yes" to that very question, marks the record
//   inactive and sends it through the kind's edit event.
class ManagementList : public View
{
    Q_OBJECT

public:
    // What differs between the kinds beyond their records.
    struct Kind
    {
        QString title;
        int longPressMs = 1000;
        bool addIcon = false;
        // Whether the management callout closes when it loses the focus; otherwise it stays
        // until one of its icons is used or the list is touched again.
        bool calloutClosesOnFocusLoss = true;
        Qt::CaseSensitivity searchCase = Qt::CaseInsensitive;
        // The question of the view menu's delete, before the record's name.
        QString menuQuestion;
    };

    ~ManagementList() override;

    // The list's selected record (the one every action works on); none without a selection.
    std::shared_ptr<QObject> selectedRecord() const;

    // The records on show: the model's list through the last search.
    ManagementFilterModel *shownRecords() const { return m_shown; }
    QListView *list() const { return m_list; }
    QLineEdit *searchCriteria() const { return m_searchCriteria; }
    // The long-press timer while a press is held; nullptr otherwise.
    QTimer *timer() const { return m_timer; }
    VelquorConfirmationCallout *callOut() const { return m_callOut; }
    ManagementCallout *managementCallout() const { return m_managementCallout; }
    // The search of the last run of the search handler.
    const ManagementSearch &lastSearch() const { return m_search; }

    // The four operations of the list, for the menu, the icons and the callout.
    void showViewForm();
    void showEditForm();
    void askDelete();

public Q_SLOTS:
    // Shows the records of the model's list that pass the search field's text.
    void searchHandler();
    // The first tick of the long-press timer.
    void onTimerComplete();

protected:
    explicit ManagementList(Kind kind);

    void createChildren() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // What a kind supplies.
    virtual ObservableListModel *modelList() const = 0;
    virtual std::shared_ptr<QObject> recordAt(int sourceRow) const = 0;
    virtual bool passes(int sourceRow, const ManagementSearch &search) const = 0;
    virtual QString menuQuestionName(const QObject &record) const = 0;
    virtual ManagementCallout *createCallout() = 0;
    // A second line under each row's label; none for one-line rows.
    virtual bool hasSecondLine() const { return false; }
    virtual QString secondLine(const QObject &) const { return {}; }
    virtual void pushViewForm(const std::shared_ptr<QObject> &record) = 0;
    virtual void pushEditForm(const std::shared_ptr<QObject> &record) = 0;
    virtual void pushAddForm() = 0;
    // Marks the record inactive and dispatches the kind's edit event with it.
    virtual void retire(const std::shared_ptr<QObject> &record) = 0;

private:
    // The management callout for the selected record, if there is one.
    void openRecordActions();
    // Selects a row and opens its actions: a held press, Enter, the menu key and a right
    // click all come here; an invalid row does nothing.
    void openRecordActionsOn(const QModelIndex &row);
    void startLongPress(const QPoint &at);
    void stopLongPress();

    Kind m_kind;
    QLineEdit *m_searchCriteria = nullptr;
    QListView *m_list = nullptr;
    ManagementFilterModel *m_shown = nullptr;
    ManagementSearch m_search;
    QPointer<QTimer> m_timer;
    QPoint m_pressedAt;
    VelquorConfirmationCallout *m_callOut = nullptr;
    ManagementCallout *m_managementCallout = nullptr;
    std::shared_ptr<QObject> m_asked;
};
