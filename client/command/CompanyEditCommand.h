#pragma once

#include "command/SaveReading.h"

class CompanyVo;

// Sends a changed (or deleted) company; on success reloads the companies and pops the top view.
class CompanyEditCommand
    : public RecordSave<CompanyVo, &VelquorEvent::newCompanyVo, &VelquorDeligate::editCompany>
{
public:
    CompanyEditCommand();
};
