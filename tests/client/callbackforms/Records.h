/*
 * Each function makes a new record, fills in the ids and names the tests compare, and returns it
 * in a shared_ptr, so a model list and a test can hold the same object. Records are linked by
 * plain ids: a callback names its contact and product, a contact its company. Nothing here checks
 * those ids, so a test can build a record that points outside the model.
 */
#pragma once

// Small builders of the model's records for the callback form tests.

#include "model/VelquorModel.h"
#include "security/vo/UserVO.h"
#include "vo/CallBackVo.h"
#include "vo/CompanyVo.h"
#include "vo/EmployeeVo.h"
#include "vo/ProductVo.h"

#include <memory>

namespace records {

inline std::shared_ptr<UserVO> user(int id, const QString &name, int manager = 0, bool active = true)
{
    auto u = std::make_shared<UserVO>();
    u->setUserID(id);
    u->setName(name);
    // The role follows from the manager id: manager 0 gives a MANAGER, while user(3, name, 2)
    // gives a TEAM MEMBER.
    u->setRole(manager ? QStringLiteral("TEAM MEMBER") : QStringLiteral("MANAGER"));
    u->setReportManger(manager);
    u->setIsActive(active);
    return u;
}

inline std::shared_ptr<CompanyVo> company(int id, const QString &name)
{
    auto c = std::make_shared<CompanyVo>();
    c->setCompanyID(id);
    c->setCompanyName(name);
    c->setIsActive(true);
    return c;
}

inline std::shared_ptr<EmployeeVo> contact(int id, const QString &name, int company, bool dnd = false)
{
    auto e = std::make_shared<EmployeeVo>();
    e->setEmployeeID(id);
    e->setName(name);
    e->setCompany_id(company);
    e->setIsDND_Active(dnd);
    e->setIsActive(true);
    return e;
}

inline std::shared_ptr<ProductVo> product(int id, const QString &name)
{
    auto p = std::make_shared<ProductVo>();
    p->setProductID(id);
    p->setProduct_name(name);
    p->setIsActive(true);
    return p;
}

inline std::shared_ptr<CallBackVo> callback(int id, int contact, int product, const QDateTime &due)
{
    auto c = std::make_shared<CallBackVo>();
    c->setCallBackID(id);
    c->setEmployee_id(contact);
    c->setProduct_id(product);
    c->setCallbackdate(due);
    c->setIsActive(true);
    return c;
}

} // namespace records
