#pragma once

#include "command/SaveReading.h"

class CompanyVo;

// Sends a new company; on success reloads the companies and closes the form.
class CompanySaveCommand
    : public RecordSave<CompanyVo, &VelquorEvent::newCompanyVo, &VelquorDeligate::saveCompany>
{
public:
    CompanySaveCommand();
};
