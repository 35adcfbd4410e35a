#pragma once

#include "VelquorUtility.h"
#include "events/VelquorEvent.h"
#include "toolkit/SlideViewTransition.h"
#include "toolkit/ViewNavigator.h"
#include "view/FormScreen.h"
#include "view/ManagementList.h"

#include <QVariant>

#include <memory>

// A management list screen of one kind. The kind is a traits type (ManagementKindOf gives
// it the types, the payload and the defaults of the two switches):
//
//   using Record = EmployeeVo;             // the record type of the list
//   using Callout = EmployeeManagementCallout;
//   using ViewForm, EditForm, AddForm;     // the screens the list opens
//   static ManagementList::Kind kind();    // title, long press, question, ...
//   static RecordListModel<Record> *modelList();
//   static bool searchesInactive;          // whether inactive records can be found
//   static bool matches(const Record &, const ManagementSearch &);
//   static QString questionName(const Record &);
//   static QString secondLine(const Record &);  // optional, with hasSecondLine = true
//   static std::shared_ptr<Record> VelquorEvent::*payload;   // where the edit event
//   static const QString &editEvent();                       // carries the record
template <class Traits> class ManagementScreen : public ManagementList
{
public:
    using Record = typename Traits::Record;

    ManagementScreen() : ManagementList(Traits::kind()) { }

    // The list's selected record, typed.
    std::shared_ptr<Record> selected() const { return std::static_pointer_cast<Record>(selectedRecord()); }

protected:
    ObservableListModel *modelList() const override { return Traits::modelList(); }

    std::shared_ptr<QObject> recordAt(int sourceRow) const override
    {
        auto *list = Traits::modelList();
        if (sourceRow < 0 || sourceRow >= list->size())
            return {};
        return list->at(sourceRow);
    }

    bool passes(int sourceRow, const ManagementSearch &search) const override
    {
        const auto &record = Traits::modelList()->at(sourceRow);
        if (!record || (!Traits::searchesInactive && !record->isActive()))
            return false;
        return Traits::matches(*record, search);
    }

    QString menuQuestionName(const QObject &record) const override
    {
        return Traits::questionName(static_cast<const Record &>(record));
    }

    ManagementCallout *createCallout() override { return new typename Traits::Callout(this); }

    bool hasSecondLine() const override { return Traits::hasSecondLine; }
    QString secondLine(const QObject &record) const override
    {
        if constexpr (Traits::hasSecondLine)
            return Traits::secondLine(static_cast<const Record &>(record));
        else
            return {};
    }

    void pushViewForm(const std::shared_ptr<QObject> &record) override
    {
        navigator()->template pushView<typename Traits::ViewForm>(
            QVariant::fromValue(std::static_pointer_cast<Record>(record)),
            VelquorUtility::getSlideViewTransition());
    }
    void pushEditForm(const std::shared_ptr<QObject> &record) override
    {
        navigator()->template pushView<typename Traits::EditForm>(
            QVariant::fromValue(std::static_pointer_cast<Record>(record)),
            VelquorUtility::getSlideViewTransition());
    }
    void pushAddForm() override
    {
        navigator()->template pushView<typename Traits::AddForm>(
            {}, VelquorUtility::getSlideViewTransition());
    }

    void retire(const std::shared_ptr<QObject> &record) override
    {
        // A copy goes, as from the edit forms: the model's record stays as loaded until the
        // server has kept the delete and the list is reloaded. Marked on the model's record, a
        // refused or failed delete would leave it inactive in memory, and the next edit of it,
        // which sends the flag as loaded, would delete it after all. Nothing else of it
        // changes; its modification stamp travels as it was loaded.
        const auto retired = FormScreen::workingCopy(*std::static_pointer_cast<Record>(record));
        retired->setIsActive(false);
        VelquorEvent event(Traits::editEvent());
        event.*Traits::payload = retired;
        event.dispatch();
    }
};
