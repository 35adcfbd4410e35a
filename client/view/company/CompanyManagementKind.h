/*
 * Supplies the company-specific parts that the generic management code takes as static members:
 * which list to show, how a record matches, what to ask before deleting and which event carries a
 * change.
 */
#pragma once

#include "view/ManagementKindOf.h"

#include <QCoreApplication>

// Declared rather than included: CompanyManagementCallout.h includes this header, so including it
// back would form a cycle.
class AddCompany;
class EditCompany;
class CompanyManagementCallout;
class ViewCompany;

// The customer companies' list: active companies found by name, letter case as typed.
struct CompanyManagementKind : ManagementKindOf<CompanyVo, CompanyManagementCallout, ViewCompany, EditCompany,
                                   AddCompany, &VelquorEvent::newCompanyVo>
{
    static ManagementList::Kind kind();
    // Asks the model at each call, so a replaced list is picked up. EmployeeForm offers the same
    // list in its company picker.
    static auto *modelList() { return VelquorModel::getInstance()->allGroupCompnies(); }
    static bool matches(const CompanyVo &record, const ManagementSearch &search);
    static QString questionName(const CompanyVo &record) { return record.companyName(); }
    static QString calloutQuestion()
    {
        // The context is spelled out because this struct has no Q_OBJECT and so no tr() of its
        // own. Context and text together are the lookup key for translations.
        return QCoreApplication::translate("CompanyManagementKind", "Are you sure want to delete comapny-");
    }
    // The same event type that EditCompany::saveNewUser() sends.
    static const QString &editEvent() { return VelquorEvent::EDIT_COMPANY_EVENT; }
};
