/*
 * Settles the answer to a sent record: result and fault both end the wait first, then act on the
 * Outcome given at construction.
 */
#include "command/SaveReading.h"

#include "services/ReplyValue.h"
#include "services/ServiceReply.h"
#include "toolkit/core/ObservableFlag.h"
#include "toolkit/core/ObservableText.h"

// The flag is read once, here, so a form must raise it before the command is built.
SaveReading::SaveReading(Outcome outcome)
    : m_outcome(std::move(outcome)), m_awaited(m_outcome.busy && m_outcome.busy->value())
{ }

void SaveReading::endWait()
{
    if (m_awaited)
        *m_outcome.busy = false;
}

void SaveReading::result(const ServiceReply &reply)
{
    endWait();
    if (reply.result.isText() && reply.result.text() == m_outcome.savedReply) {
        if (!m_outcome.reloadEvent.isEmpty())
            reloadGroupList(m_outcome.reloadEvent);
        popTopView();
        // UserEditCommand may pop a further view here, so the form must already be gone.
        kept();
        if (!m_outcome.savedAlert.isEmpty())
            showAlert(m_outcome.savedAlert);
    } else if (m_outcome.refusalAlert) {
        showAlert(replyText(reply.result));
    }
}

void SaveReading::fault(const ServiceFault &)
{
    endWait();
    if (m_outcome.faultMessage)
        *m_outcome.faultMessage = m_outcome.faultAlert;
    else
        showAlert(m_outcome.faultAlert);
}
