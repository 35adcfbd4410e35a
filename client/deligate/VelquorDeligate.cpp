#include "deligate/VelquorDeligate.h"

#include "Constants.h"
#include "VelquorUtility.h"
#include "model/VelquorModel.h"
#include "security/vo/GroupVo.h"
#include "security/vo/UserVO.h"
#include "services/HTTPService.h"
#include "services/PendingCall.h"
#include "services/VelquorServiceLocator.h"
#include "toolkit/core/Clock.h"
#include "vo/CallBackVo.h"
#include "vo/CompanyVo.h"
#include "vo/EmployeeVo.h"
#include "vo/ProductVo.h"

#include <QLocale>

#include <cmath>

VelquorDeligate::VelquorDeligate(std::shared_ptr<Responder> responder) : m_responder(std::move(responder)) { }

QString VelquorDeligate::dateObjectText(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDateTime local = date.toLocalTime();
    const int offsetMinutes = local.offsetFromUtc() / 60;
    const int absMinutes = std::abs(offsetMinutes);
    const QString offset = QStringLiteral("%1%2%3")
                               .arg(offsetMinutes < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                               .arg(absMinutes / 60, 2, 10, QChar(u'0'))
                               .arg(absMinutes % 60, 2, 10, QChar(u'0'));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(local, QStringLiteral("ddd MMM d HH:mm:ss")) + QStringLiteral(" GMT") + offset
        + u' ' + QString::number(local.date().year());
}

void VelquorDeligate::begin(const QString &serviceName)
{
    m_service = VelquorServiceLocator::getInstance()->getHTTPService(serviceName);
    m_params = QUrlQuery();
}

PendingCall *VelquorDeligate::send()
{
    PendingCall *call = m_service->send(m_params);
    call->addResponder(m_responder);
    return call;
}

void VelquorDeligate::plain(const QString &key, const QString &text)
{
    if (!text.isNull())
        HTTPService::addParameter(m_params, key, text);
}

void VelquorDeligate::plain(const QString &key, int number)
{
    HTTPService::addParameter(m_params, key, QString::number(number));
}

void VelquorDeligate::plain(const QString &key, bool truth)
{
    HTTPService::addParameter(m_params, key, truth ? QStringLiteral("true") : QStringLiteral("false"));
}

void VelquorDeligate::plain(const QString &key, double real)
{
    if (std::isfinite(real))
        HTTPService::addParameter(m_params, key, QString::number(real, 'f', QLocale::FloatingPointShortest));
}

void VelquorDeligate::dateObject(const QString &key, const QDateTime &date)
{
    plain(key, dateObjectText(date));
}

void VelquorDeligate::wireText(const QString &key, const QDateTime &date)
{
    plain(key, VelquorUtility::getDateString(date));
}

void VelquorDeligate::split(const QDateTime &date)
{
    if (!date.isValid())
        return;
    const QDateTime local = date.toLocalTime();
    plain(QStringLiteral("DATE"), local.date().day());
    plain(QStringLiteral("MONTH"), local.date().month());
    plain(QStringLiteral("YEAR"), local.date().year());
    plain(QStringLiteral("HOUR"), local.time().hour());
    plain(QStringLiteral("MINUTE"), local.time().minute());
    plain(QStringLiteral("SECOND"), local.time().second());
}

PendingCall *VelquorDeligate::isAuthenticated(const QString &userID, const QString &password)
{
    begin(QStringLiteral("loginService"));
    plain(QStringLiteral("userID"), userID);
    plain(QStringLiteral("password"), password);
    return send();
}

PendingCall *VelquorDeligate::sendAccountInfo(const QString &email)
{
    begin(QStringLiteral("AccountInfoService"));
    plain(QStringLiteral("EMAIL"), email);
    return send();
}

PendingCall *VelquorDeligate::loadGroupMasterData(int groupID)
{
    begin(QStringLiteral("GroupMasterService"));
    plain(QStringLiteral("GROUP_ID"), groupID);
    return send();
}

PendingCall *VelquorDeligate::loadAllGroupUsersMasterData(int groupID)
{
    begin(QStringLiteral("loadAllGroupUsersService"));
    plain(QStringLiteral("GROUP_ID"), groupID);
    return send();
}

PendingCall *VelquorDeligate::loadAllGroupCompanies(int groupID)
{
    begin(QStringLiteral("loadAllGroupCompaniesService"));
    plain(QStringLiteral("GROUP_ID"), groupID);
    return send();
}

PendingCall *VelquorDeligate::loadAllGroupEmployees(int groupID)
{
    begin(QStringLiteral("loadAllGroupEmployeesService"));
    plain(QStringLiteral("GROUP_ID"), groupID);
    return send();
}

PendingCall *VelquorDeligate::loadAllGroupProducts(int groupID)
{
    begin(QStringLiteral("loadAllGroupProductsService"));
    plain(QStringLiteral("GROUP_ID"), groupID);
    return send();
}

PendingCall *VelquorDeligate::saveProduct(const std::shared_ptr<ProductVo> &product)
{
    begin(QStringLiteral("productSaveService"));
    if (const ProductVo *p = product.get()) {
        plain(QStringLiteral("PRODUCT_ID"), p->productID());
        plain(QStringLiteral("GROUP_ID"), p->group_id());
        plain(QStringLiteral("PRODUCT_NAME"), p->product_name());
        plain(QStringLiteral("DESCRIPTION"), p->description());
        plain(QStringLiteral("COMMENTS"), p->comments());
        plain(QStringLiteral("IS_OPEN_FOR_SALE"), p->isOpenForSale());
        plain(QStringLiteral("PRICE_PER_UNIT_KG"), p->pricePerUnit());
        plain(QStringLiteral("IS_ACTIVE"), p->isActive());
        plain(QStringLiteral("CREATED_BY"), p->createdBy());
        dateObject(QStringLiteral("CREATED_ON"), p->createdOn());
        plain(QStringLiteral("MODIFIED_BY"), p->modifiedBy());
        dateObject(QStringLiteral("MODIFIED_ON"), p->modifiedOn());
    }
    return send();
}

PendingCall *VelquorDeligate::editProduct(const std::shared_ptr<ProductVo> &product)
{
    begin(QStringLiteral("productEditService"));
    if (const ProductVo *p = product.get()) {
        plain(QStringLiteral("PRODUCT_ID"), p->productID());
        plain(QStringLiteral("GROUP_ID"), p->group_id());
        plain(QStringLiteral("PRODUCT_NAME"), p->product_name());
        plain(QStringLiteral("DESCRIPTION"), p->description());
        plain(QStringLiteral("COMMENTS"), p->comments());
        plain(QStringLiteral("IS_OPEN_FOR_SALE"), p->isOpenForSale());
        plain(QStringLiteral("PRICE_PER_UNIT_KG"), p->pricePerUnit());
        plain(QStringLiteral("IS_ACTIVE"), p->isActive());
        plain(QStringLiteral("MODIFIED_BY"), p->modifiedBy());
        wireText(QStringLiteral("MODIFIED_ON"), p->modifiedOn());
    }
    return send();
}

PendingCall *VelquorDeligate::saveEmployee(const std::shared_ptr<EmployeeVo> &employee)
{
    begin(QStringLiteral("employeeSaveService"));
    if (const EmployeeVo *e = employee.get()) {
        plain(QStringLiteral("EMPLOYEE_ID"), e->employeeID());
        plain(QStringLiteral("COMPANY_ID"), e->company_id());
        plain(QStringLiteral("NAME"), e->name());
        plain(QStringLiteral("EMAIL"), e->email());
        plain(QStringLiteral("PHONE_NO"), e->phoneNo());
        plain(QStringLiteral("POSITION"), e->position());
        plain(QStringLiteral("IS_DND_ACTIVE"), e->isDND_Active());
        plain(QStringLiteral("IS_ACTIVE"), e->isActive());
        plain(QStringLiteral("CREATED_BY"), e->createdBy());
        wireText(QStringLiteral("CREATED_ON"), e->createdOn());
        plain(QStringLiteral("MODIFIED_BY"), e->modifiedBy());
        wireText(QStringLiteral("MODIFIED_ON"), e->modifiedOn());
    }
    return send();
}

PendingCall *VelquorDeligate::editEmployee(const std::shared_ptr<EmployeeVo> &employee)
{
    begin(QStringLiteral("employeeEditService"));
    if (const EmployeeVo *e = employee.get()) {
        plain(QStringLiteral("EMPLOYEE_ID"), e->employeeID());
        plain(QStringLiteral("COMPANY_ID"), e->company_id());
        plain(QStringLiteral("NAME"), e->name());
        plain(QStringLiteral("EMAIL"), e->email());
        plain(QStringLiteral("PHONE_NO"), e->phoneNo());
        plain(QStringLiteral("POSITION"), e->position());
        plain(QStringLiteral("IS_DND_ACTIVE"), e->isDND_Active());
        plain(QStringLiteral("IS_ACTIVE"), e->isActive());
        plain(QStringLiteral("MODIFIED_BY"), e->modifiedBy());
        wireText(QStringLiteral("MODIFIED_ON"), e->modifiedOn());
    }
    return send();
}

PendingCall *VelquorDeligate::createGroup(const std::shared_ptr<GroupVo> &group)
{
    begin(QStringLiteral("CreateCompanyGroup"));
    if (const GroupVo *g = group.get()) {
        plain(QStringLiteral("GROUP_ID"), g->group_id);
        plain(QStringLiteral("GROUP_NAME"), g->groupName);
        plain(QStringLiteral("COMPANY"), g->companyName);
        plain(QStringLiteral("CONTACT_NO"), g->contactNo);
        plain(QStringLiteral("GROUP_OWNER"), g->owner);
        plain(QStringLiteral("PRIMARY_EMAIL"), g->primaryEMail);
        plain(QStringLiteral("WEBSITE"), g->website);
        plain(QStringLiteral("IS_ACTIVE"), g->isActive);
        plain(QStringLiteral("CREATED_BY"), g->createdBy);
        dateObject(QStringLiteral("CREATED_ON"), g->createdOn);
        plain(QStringLiteral("MODIFIED_BY"), g->modifiedBy);
        dateObject(QStringLiteral("MODIFIED_ON"), g->modifiedOn);
    }
    return send();
}

PendingCall *VelquorDeligate::saveUser(const std::shared_ptr<UserVO> &user)
{
    begin(QStringLiteral("UserSaveService"));
    if (const UserVO *u = user.get()) {
        plain(QStringLiteral("ID"), u->userID());
        plain(QStringLiteral("NAME"), u->name());
        plain(QStringLiteral("USER_NAME"), u->userName());
        plain(QStringLiteral("PASSWORD"), u->password());
        plain(QStringLiteral("EMAIL"), u->email());
        plain(QStringLiteral("ROLE"), u->role());
        plain(QStringLiteral("PHONE_NO"), u->phone_no());
        plain(QStringLiteral("IS_ACTIVE"), u->isActive());
        plain(QStringLiteral("CREATED_BY"), u->createdBy());
        dateObject(QStringLiteral("CREATED_ON"), u->createdOn());
        plain(QStringLiteral("MODIFIED_BY"), u->modifiedBy());
        dateObject(QStringLiteral("MODIFIED_ON"), u->modifiedOn());
        plain(QStringLiteral("GROUP_ID"), u->groupID());
        plain(QStringLiteral("REPORTING_MANAGER_ID"), u->reportManger());
    }
    return send();
}

PendingCall *VelquorDeligate::updateUser(const std::shared_ptr<UserVO> &user)
{
    begin(QStringLiteral("UserEditService"));
    if (const UserVO *u = user.get()) {
        plain(QStringLiteral("ID"), u->userID());
        plain(QStringLiteral("NAME"), u->name());
        plain(QStringLiteral("USER_NAME"), u->userName());
        plain(QStringLiteral("EMAIL"), u->email());
        plain(QStringLiteral("ROLE"), u->role());
        plain(QStringLiteral("PHONE_NO"), u->phone_no());
        plain(QStringLiteral("IS_ACTIVE"), u->isActive());
        plain(QStringLiteral("MODIFIED_BY"), u->modifiedBy());
        wireText(QStringLiteral("MODIFIED_ON"), u->modifiedOn());
        plain(QStringLiteral("GROUP_ID"), u->groupID());
        plain(QStringLiteral("REPORTING_MANAGER_ID"), u->reportManger());
    }
    return send();
}

PendingCall *VelquorDeligate::saveCompany(const std::shared_ptr<CompanyVo> &company)
{
    begin(QStringLiteral("companySaveService"));
    if (const CompanyVo *c = company.get()) {
        plain(QStringLiteral("ID"), c->companyID());
        plain(QStringLiteral("COMPANY_NAME"), c->companyName());
        plain(QStringLiteral("WEBSITE"), c->website());
        plain(QStringLiteral("REGISTRATION_NO"), c->registrationNo());
        plain(QStringLiteral("COUNTRY"), c->country());
        plain(QStringLiteral("CATEGORY"), c->category());
        plain(QStringLiteral("ADDRESS"), c->company_address());
        plain(QStringLiteral("IS_ACTIVE"), c->isActive());
        plain(QStringLiteral("CREATED_BY"), c->createdBy());
        dateObject(QStringLiteral("CREATED_ON"), c->createdOn());
        plain(QStringLiteral("MODIFIED_BY"), c->modifiedBy());
        dateObject(QStringLiteral("MODIFIED_ON"), c->modifiedOn());
        plain(QStringLiteral("GROUP_ID"), c->groupID());
        plain(QStringLiteral("PRIMARY_EMAIL"), c->primaryEmail());
        plain(QStringLiteral("PRIMARY_PHONE"), c->primaryPhone());
    }
    return send();
}

PendingCall *VelquorDeligate::editCompany(const std::shared_ptr<CompanyVo> &company)
{
    begin(QStringLiteral("companyEditService"));
    if (const CompanyVo *c = company.get()) {
        plain(QStringLiteral("COMPANY_ID"), c->companyID());
        plain(QStringLiteral("COMPANY_NAME"), c->companyName());
        plain(QStringLiteral("WEBSITE"), c->website());
        plain(QStringLiteral("REGISTRATION_NO"), c->registrationNo());
        plain(QStringLiteral("COUNTRY"), c->country());
        plain(QStringLiteral("CATEGORY"), c->category());
        plain(QStringLiteral("ADDRESS"), c->company_address());
        plain(QStringLiteral("IS_ACTIVE"), c->isActive());
        plain(QStringLiteral("MODIFIED_BY"), c->modifiedBy());
        wireText(QStringLiteral("MODIFIED_ON"), c->modifiedOn());
        plain(QStringLiteral("GROUP_ID"), c->groupID());
        plain(QStringLiteral("PRIMARY_EMAIL"), c->primaryEmail());
        plain(QStringLiteral("PRIMARY_PHONE"), c->primaryPhone());
    }
    return send();
}

void VelquorDeligate::callbackContent(const CallBackVo &c)
{
    plain(QStringLiteral("EMPLOYEE_ID"), c.employee_id());
    dateObject(QStringLiteral("CALL_BACK_DATE"), c.callbackdate());
    split(c.callbackdate());
    plain(QStringLiteral("POTENTIAL"), c.potential());
    plain(QStringLiteral("ACTION"), c.action());
    plain(QStringLiteral("DETAILS"), c.details());
    plain(QStringLiteral("PRODUCT_ID"), c.product_id());
    plain(QStringLiteral("COMMENTS"), c.comment());
    plain(QStringLiteral("IS_ACTIVE"), c.isActive());
}

void VelquorDeligate::assignment(const CallBackVo &c)
{
    if (c.assignedTo() != 0) {
        plain(QStringLiteral("ASSIGNED_TO"), c.assignedTo());
        wireText(QStringLiteral("ASSIGNED_ON"), c.assignedOn());
    }
}

PendingCall *VelquorDeligate::saveNewCallback(const std::shared_ptr<CallBackVo> &callback)
{
    begin(QStringLiteral("CallBackSaveService"));
    if (const CallBackVo *c = callback.get()) {
        plain(QStringLiteral("ID"), c->callBackID());
        callbackContent(*c);
        plain(QStringLiteral("CREATED_BY"), c->createdBy());
        dateObject(QStringLiteral("CREATED_ON"), c->createdOn());
        plain(QStringLiteral("MODIFIED_BY"), c->modifiedBy());
        dateObject(QStringLiteral("MODIFIED_ON"), c->modifiedOn());
        assignment(*c);
    }
    return send();
}

PendingCall *VelquorDeligate::updateCallback(const std::shared_ptr<CallBackVo> &callback)
{
    begin(QStringLiteral("CallBackUpdateService"));
    if (const CallBackVo *c = callback.get()) {
        plain(QStringLiteral("CALLBACK_DETAILS_ID"), c->callBackID());
        callbackContent(*c);
        plain(QStringLiteral("CREATED_BY"), c->createdBy());
        dateObject(QStringLiteral("CREATED_ON"), c->createdOn());
        plain(QStringLiteral("MODIFIED_BY"), c->modifiedBy());
        dateObject(QStringLiteral("MODIFIED_ON"), c->modifiedOn());
        plain(QStringLiteral("STATUS"), c->status());
        assignment(*c);
    }
    return send();
}

PendingCall *VelquorDeligate::callFeedbackInfo(
    const std::shared_ptr<CallBackVo> &feedback, const std::shared_ptr<CallBackVo> &followUp)
{
    begin(QStringLiteral("FeedbackService"));
    // One moment for every time key of the request.
    const QString now = VelquorUtility::getDateString(Clock::now());
    const bool asksForAnotherCall = feedback
        && (feedback->action() == Constants::ACTION_CALL_RESCHEDULE
            || feedback->action() == Constants::ACTION_REQUEST_CALL_BACK);
    if (asksForAnotherCall && followUp) {
        const CallBackVo *c = followUp.get();
        plain(QStringLiteral("ID"), c->callBackID());
        callbackContent(*c);
        plain(QStringLiteral("CREATED_BY"), c->createdBy());
        plain(QStringLiteral("CREATED_ON"), now);
        plain(QStringLiteral("MODIFIED_BY"), c->modifiedBy());
        plain(QStringLiteral("MODIFIED_ON"), now);
        assignment(*c);
    }
    if (const CallBackVo *f = feedback.get()) {
        plain(QStringLiteral("FEEDBACK_ID"), f->callBackID());
        plain(QStringLiteral("FEEDBACK_MODIFIED_BY"), f->modifiedBy());
        plain(QStringLiteral("FEEDBACK_MODIFIED_ON"), now);
        plain(QStringLiteral("FEEDBACK_COMMENTS"), f->comment());
        plain(QStringLiteral("FEEDBACK_ACTION"), f->action());
        plain(QStringLiteral("FEEDBACK_POTENTIAL"), f->potential());
    }
    return send();
}

PendingCall *VelquorDeligate::loadCountriesList()
{
    // No parameter set of its own: only what the service is configured to send.
    m_service = VelquorServiceLocator::getInstance()->getHTTPService(QStringLiteral("countryList"));
    PendingCall *call = m_service->send();
    call->addResponder(m_responder);
    return call;
}

PendingCall *VelquorDeligate::loadmyCallBacks()
{
    begin(QStringLiteral("myCallBacksService"));
    plain(QStringLiteral("ASSIGNED_TO"), VelquorModel::getInstance()->loadCallBackID());
    return send();
}

PendingCall *VelquorDeligate::loadEmployeeCallBackHistory(int employeeID)
{
    begin(QStringLiteral("EmployeeCallBackHistoryService"));
    plain(QStringLiteral("EMPLOYEE_ID"), employeeID);
    return send();
}

PendingCall *VelquorDeligate::loadAssignCallBacks()
{
    begin(QStringLiteral("CallBackAssigneService"));
    if (const auto user = VelquorModel::getInstance()->logedInUserInfo())
        plain(QStringLiteral("ASSIGNED_TO"), user->userID());
    return send();
}

PendingCall *VelquorDeligate::callBackReport(
    int userID, int roID, const QDateTime &startDate, const QDateTime &endDate)
{
    begin(QStringLiteral("CallBacksReportService"));
    if (roID != 0)
        plain(QStringLiteral("RO_MANAGER"), roID);
    if (userID != 0)
        plain(QStringLiteral("USER_ID"), userID);
    wireText(QStringLiteral("START_DATE"), startDate);
    wireText(QStringLiteral("END_DATE"), endDate);
    return send();
}
