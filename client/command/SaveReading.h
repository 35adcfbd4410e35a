#pragma once

#include "command/VelquorCommand.h"
#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"

#include <memory>

class ObservableFlag;
class ObservableText;

// The one reading of every command that sends a record to be kept (the master-data saves and
// edits, the callback save, update and feedback): the reply is either the success text, which
// closes the form (the top view), or a refusal, which leaves the form open with its entries.
// A command states only how it differs, in its Outcome:
//
//     ProductEditCommand::ProductEditCommand()
//         : RecordSave({.reloadEvent = VelquorEvent::LOAD_GROUP_PRODUCTS_DATA_EVENT, .refusalAlert = true})
//     {
//     }
//
// A command sending one record of an event field derives from RecordSave<...> (below) and
// has nothing else to write; one that sends more (the feedback and its follow-up) derives
// from SaveReading and writes only its execute.
class SaveReading : public VelquorCommand
{
public:
    struct Outcome
    {
        // The reply that says the record was kept, matched exactly.
        QString savedReply = SAVED;
        // The load dispatched (for the signed-in user's group) before the form closes; its
        // reply comes after the pop. Empty: nothing is reloaded.
        QString reloadEvent = {};
        // Shown after the form has closed, over the screen below. Empty: nothing.
        QString savedAlert = {};
        // Any other reply: its text as an alert (empty when it is not a plain text); when
        // false the form stays open without a word.
        bool refusalAlert = false;
        // A failed call: this alert, or this text written to faultMessage when that is set.
        QString faultAlert = CONNECTION_FAILED;
        ObservableText *faultMessage = nullptr;
        // The screen's busy flag, cleared after any reply and after a fault of a request sent
        // while it was raised; none: no busy display.
        ObservableFlag *busy = nullptr;
    };

    explicit SaveReading(Outcome outcome);

    void result(const ServiceReply &reply) final;
    void fault(const ServiceFault &info) final;

    const Outcome &outcome() const { return m_outcome; }

protected:
    // What a command does besides, once its record is kept: after the form has closed, before
    // the saved alert.
    virtual void kept() { }

private:
    void endWait();

    Outcome m_outcome;
    // Whether a form waits for this very request: it raises the flag as it sends. A request sent
    // without it (a delete from a management list, which has no busy display) must not end the
    // wait of a form that has sent meanwhile, whose Save would then send its record again.
    bool m_awaited = false;
};

// A save command that sends the record of one event field through one delegate operation.
template <class Record, std::shared_ptr<Record> VelquorEvent::*field,
    PendingCall *(VelquorDeligate::*send)(const std::shared_ptr<Record> &)>
class RecordSave : public SaveReading
{
public:
    using SaveReading::SaveReading;

    void execute(const VelquorEvent &event) override
    {
        m_record = event.*field;
        (VelquorDeligate(self()).*send)(m_record);
    }

protected:
    const std::shared_ptr<Record> &record() const { return m_record; }

private:
    std::shared_ptr<Record> m_record; // the record sent, kept for the command's lifetime
};
