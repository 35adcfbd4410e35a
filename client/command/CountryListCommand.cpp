/*
 * Swaps the model's country list for one built from the reply; a failed call leaves the list alone
 * and is told through the login message, not an alert.
 */
#include "command/CountryListCommand.h"

#include "deligate/VelquorDeligate.h"
#include "model/ScreenState.h"
#include "model/StringListModel.h"
#include "model/VelquorModel.h"
#include "toolkit/core/ObservableText.h"

void CountryListCommand::execute(const VelquorEvent &)
{
    VelquorDeligate(self()).loadCountriesList();
}

void CountryListCommand::result(const ServiceReply &reply)
{
    VelquorModel *model = VelquorModel::getInstance();
    // Emptied first, so a reply without countries leaves an empty list and not the old names.
    if (StringListModel *countries = model->allCountriesList())
        countries->clear();
    const ReplyValue &countries = reply.result[u"countries"];
    if (!countries)
        return;
    QStringList names;
    for (const ReplyValue &country : countries[u"country"].items())
        names << country.text();
    model->setAllCountriesList(new StringListModel(names));
}

void CountryListCommand::fault(const ServiceFault &)
{
    // Shown on the login screen, so it is seen after signing out.
    ScreenState::loginMessage() = CONNECTION_FAILED;
}
