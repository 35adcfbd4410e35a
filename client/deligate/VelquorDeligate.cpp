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
    const QString offset = u"%1%2%3"_qs.arg(offsetMinutes < 0 ? u"-"_qs : u"+"_qs)
                               .arg(absMinutes / 60, 2, 10, QChar(u'0'))
                               .arg(absMinutes % 60, 2, 10, QChar(u'0'));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(local, u"ddd MMM d HH:mm:ss"_qs) + u" GMT"_qs + offset + u' '
        + QString::number(local.date().year());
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
    HTTPService::addParameter(m_params, key, truth ? u"true"_qs : u"false"_qs);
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
    plain(u"DATE"_qs, local.date().day());
    plain(u"MONTH"_qs, local.date().month());
    plain(u"YEAR"_qs, local.date().year());
    plain(u"HOUR"_qs, local.time().hour());
    plain(u"MINUTE"_qs, local.time().minute());
    plain(u"SECOND"_qs, local.time().second());
}

PendingCall *VelquorDeligate::isAuthenticated(const QString &userID, const QString &password)
{
    begin(u"loginService"_qs);
    plain(u"userID"_qs, userID);
    plain(u"password"_qs, password);
    return send();
}

PendingCall *VelquorDeligate::sendAccountInfo(const QString &email)
{
    begin(u"AccountInfoService"_qs);
    plain(u"EMAIL"_qs, email);
    return send();
}

PendingCall *VelquorDeligate::loadGroupMasterData(int groupID)
{
    begin(u"GroupMasterService"_qs);
    plain(u"GROUP_ID"_qs, groupID);
    return send();
}

PendingCall *VelquorDeligate::loadAllGroupUsersMasterData(int groupID)
{
    begin(u"loadAllGroupUsersService"_qs);
    plain(u"GROUP_ID"_qs, groupID);
    return send();
}

PendingCall *VelquorDeligate::loadAllGroupCompanies(int groupID)
{
    begin(u"loadAllGroupCompaniesService"_qs);
    plain(u"GROUP_ID"_qs, groupID);
    return send();
}

PendingCall *VelquorDeligate::loadAllGroupEmployees(int groupID)
{
    begin(u"loadAllGroupEmployeesService"_qs);
    plain(u"GROUP_ID"_qs, groupID);
    return send();
}

PendingCall *VelquorDeligate::loadAllGroupProducts(int groupID)
{
    begin(u"loadAllGroupProductsService"_qs);
    plain(u"GROUP_ID"_qs, groupID);
    return send();
}

PendingCall *VelquorDeligate::saveProduct(const std::shared_ptr<ProductVo> &product)
{
    begin(u"productSaveService"_qs);
    if (const ProductVo *p = product.get()) {
        plain(u"PRODUCT_ID"_qs, p->productID());
        plain(u"GROUP_ID"_qs, p->group_id());
        plain(u"PRODUCT_NAME"_qs, p->product_name());
        plain(u"DESCRIPTION"_qs, p->description());
        plain(u"COMMENTS"_qs, p->comments());
        plain(u"IS_OPEN_FOR_SALE"_qs, p->isOpenForSale());
        plain(u"PRICE_PER_UNIT_KG"_qs, p->pricePerUnit());
        plain(u"IS_ACTIVE"_qs, p->isActive());
        plain(u"CREATED_BY"_qs, p->createdBy());
        dateObject(u"CREATED_ON"_qs, p->createdOn());
        plain(u"MODIFIED_BY"_qs, p->modifiedBy());
        dateObject(u"MODIFIED_ON"_qs, p->modifiedOn());
    }
    return send();
}

PendingCall *VelquorDeligate::editProduct(const std::shared_ptr<ProductVo> &product)
{
    begin(u"productEditService"_qs);
    if (const ProductVo *p = product.get()) {
        plain(u"PRODUCT_ID"_qs, p->productID());
        plain(u"GROUP_ID"_qs, p->group_id());
        plain(u"PRODUCT_NAME"_qs, p->product_name());
        plain(u"DESCRIPTION"_qs, p->description());
        plain(u"COMMENTS"_qs, p->comments());
        plain(u"IS_OPEN_FOR_SALE"_qs, p->isOpenForSale());
        plain(u"PRICE_PER_UNIT_KG"_qs, p->pricePerUnit());
        plain(u"IS_ACTIVE"_qs, p->isActive());
        plain(u"MODIFIED_BY"_qs, p->modifiedBy());
        wireText(u"MODIFIED_ON"_qs, p->modifiedOn());
    }
    return send();
}

PendingCall *VelquorDeligate::saveEmployee(const std::shared_ptr<EmployeeVo> &employee)
{
    begin(u"employeeSaveService"_qs);
    if (const EmployeeVo *e = employee.get()) {
        plain(u"EMPLOYEE_ID"_qs, e->employeeID());
        plain(u"COMPANY_ID"_qs, e->company_id());
        plain(u"NAME"_qs, e->name());
        plain(u"EMAIL"_qs, e->email());
        plain(u"PHONE_NO"_qs, e->phoneNo());
        plain(u"POSITION"_qs, e->position());
        plain(u"IS_DND_ACTIVE"_qs, e->isDND_Active());
        plain(u"IS_ACTIVE"_qs, e->isActive());
        plain(u"CREATED_BY"_qs, e->createdBy());
        wireText(u"CREATED_ON"_qs, e->createdOn());
        plain(u"MODIFIED_BY"_qs, e->modifiedBy());
        wireText(u"MODIFIED_ON"_qs, e->modifiedOn());
    }
    return send();
}

PendingCall *VelquorDeligate::editEmployee(const std::shared_ptr<EmployeeVo> &employee)
{
    begin(u"employeeEditService"_qs);
    if (const EmployeeVo *e = employee.get()) {
        plain(u"EMPLOYEE_ID"_qs, e->employeeID());
        plain(u"COMPANY_ID"_qs, e->company_id());
        plain(u"NAME"_qs, e->name());
        plain(u"EMAIL"_qs, e->email());
        plain(u"PHONE_NO"_qs, e->phoneNo());
        plain(u"POSITION"_qs, e->position());
        plain(u"IS_DND_ACTIVE"_qs, e->isDND_Active());
        plain(u"IS_ACTIVE"_qs, e->isActive());
        plain(u"MODIFIED_BY"_qs, e->modifiedBy());
        wireText(u"MODIFIED_ON"_qs, e->modifiedOn());
    }
    return send();
}

PendingCall *VelquorDeligate::createGroup(const std::shared_ptr<GroupVo> &group)
{
    begin(u"CreateCompanyGroup"_qs);
    if (const GroupVo *g = group.get()) {
        plain(u"GROUP_ID"_qs, g->group_id);
        plain(u"GROUP_NAME"_qs, g->groupName);
        plain(u"COMPANY"_qs, g->companyName);
        plain(u"CONTACT_NO"_qs, g->contactNo);
        plain(u"GROUP_OWNER"_qs, g->owner);
        plain(u"PRIMARY_EMAIL"_qs, g->primaryEMail);
        plain(u"WEBSITE"_qs, g->website);
        plain(u"IS_ACTIVE"_qs, g->isActive);
        plain(u"CREATED_BY"_qs, g->createdBy);
        dateObject(u"CREATED_ON"_qs, g->createdOn);
        plain(u"MODIFIED_BY"_qs, g->modifiedBy);
        dateObject(u"MODIFIED_ON"_qs, g->modifiedOn);
    }
    return send();
}

PendingCall *VelquorDeligate::saveUser(const std::shared_ptr<UserVO> &user)
{
    begin(u"UserSaveService"_qs);
    if (const UserVO *u = user.get()) {
        plain(u"ID"_qs, u->userID());
        plain(u"NAME"_qs, u->name());
        plain(u"USER_NAME"_qs, u->userName());
        plain(u"PASSWORD"_qs, u->password());
        plain(u"EMAIL"_qs, u->email());
        plain(u"ROLE"_qs, u->role());
        plain(u"PHONE_NO"_qs, u->phone_no());
        plain(u"IS_ACTIVE"_qs, u->isActive());
        plain(u"CREATED_BY"_qs, u->createdBy());
        dateObject(u"CREATED_ON"_qs, u->createdOn());
        plain(u"MODIFIED_BY"_qs, u->modifiedBy());
        dateObject(u"MODIFIED_ON"_qs, u->modifiedOn());
        plain(u"GROUP_ID"_qs, u->groupID());
        plain(u"REPORTING_MANAGER_ID"_qs, u->reportManger());
    }
    return send();
}

PendingCall *VelquorDeligate::updateUser(const std::shared_ptr<UserVO> &user)
{
    begin(u"UserEditService"_qs);
    if (const UserVO *u = user.get()) {
        plain(u"ID"_qs, u->userID());
        plain(u"NAME"_qs, u->name());
        plain(u"USER_NAME"_qs, u->userName());
        plain(u"EMAIL"_qs, u->email());
        plain(u"ROLE"_qs, u->role());
        plain(u"PHONE_NO"_qs, u->phone_no());
        plain(u"IS_ACTIVE"_qs, u->isActive());
        plain(u"MODIFIED_BY"_qs, u->modifiedBy());
        wireText(u"MODIFIED_ON"_qs, u->modifiedOn());
        plain(u"GROUP_ID"_qs, u->groupID());
        plain(u"REPORTING_MANAGER_ID"_qs, u->reportManger());
    }
    return send();
}

PendingCall *VelquorDeligate::saveCompany(const std::shared_ptr<CompanyVo> &company)
{
    begin(u"companySaveService"_qs);
    if (const CompanyVo *c = company.get()) {
        plain(u"ID"_qs, c->companyID());
        plain(u"COMPANY_NAME"_qs, c->companyName());
        plain(u"WEBSITE"_qs, c->website());
        plain(u"REGISTRATION_NO"_qs, c->registrationNo());
        plain(u"COUNTRY"_qs, c->country());
        plain(u"CATEGORY"_qs, c->category());
        plain(u"ADDRESS"_qs, c->company_address());
        plain(u"IS_ACTIVE"_qs, c->isActive());
        plain(u"CREATED_BY"_qs, c->createdBy());
        dateObject(u"CREATED_ON"_qs, c->createdOn());
        plain(u"MODIFIED_BY"_qs, c->modifiedBy());
        dateObject(u"MODIFIED_ON"_qs, c->modifiedOn());
        plain(u"GROUP_ID"_qs, c->groupID());
        plain(u"PRIMARY_EMAIL"_qs, c->primaryEmail());
        plain(u"PRIMARY_PHONE"_qs, c->primaryPhone());
    }
    return send();
}

PendingCall *VelquorDeligate::editCompany(const std::shared_ptr<CompanyVo> &company)
{
    begin(u"companyEditService"_qs);
    if (const CompanyVo *c = company.get()) {
        plain(u"COMPANY_ID"_qs, c->companyID());
        plain(u"COMPANY_NAME"_qs, c->companyName());
        plain(u"WEBSITE"_qs, c->website());
        plain(u"REGISTRATION_NO"_qs, c->registrationNo());
        plain(u"COUNTRY"_qs, c->country());
        plain(u"CATEGORY"_qs, c->category());
        plain(u"ADDRESS"_qs, c->company_address());
        plain(u"IS_ACTIVE"_qs, c->isActive());
        plain(u"MODIFIED_BY"_qs, c->modifiedBy());
        wireText(u"MODIFIED_ON"_qs, c->modifiedOn());
        plain(u"GROUP_ID"_qs, c->groupID());
        plain(u"PRIMARY_EMAIL"_qs, c->primaryEmail());
        plain(u"PRIMARY_PHONE"_qs, c->primaryPhone());
    }
    return send();
}

void VelquorDeligate::callbackContent(const CallBackVo &c)
{
    plain(u"EMPLOYEE_ID"_qs, c.employee_id());
    dateObject(u"CALL_BACK_DATE"_qs, c.callbackdate());
    split(c.callbackdate());
    plain(u"POTENTIAL"_qs, c.potential());
    plain(u"ACTION"_qs, c.action());
    plain(u"DETAILS"_qs, c.details());
    plain(u"PRODUCT_ID"_qs, c.product_id());
    plain(u"COMMENTS"_qs, c.comment());
    plain(u"IS_ACTIVE"_qs, c.isActive());
}

void VelquorDeligate::assignment(const CallBackVo &c)
{
    if (c.assignedTo() != 0) {
        plain(u"ASSIGNED_TO"_qs, c.assignedTo());
        wireText(u"ASSIGNED_ON"_qs, c.assignedOn());
    }
}

PendingCall *VelquorDeligate::saveNewCallback(const std::shared_ptr<CallBackVo> &callback)
{
    begin(u"CallBackSaveService"_qs);
    if (const CallBackVo *c = callback.get()) {
        plain(u"ID"_qs, c->callBackID());
        callbackContent(*c);
        plain(u"CREATED_BY"_qs, c->createdBy());
        dateObject(u"CREATED_ON"_qs, c->createdOn());
        plain(u"MODIFIED_BY"_qs, c->modifiedBy());
        dateObject(u"MODIFIED_ON"_qs, c->modifiedOn());
        assignment(*c);
    }
    return send();
}

PendingCall *VelquorDeligate::updateCallback(const std::shared_ptr<CallBackVo> &callback)
{
    begin(u"CallBackUpdateService"_qs);
    if (const CallBackVo *c = callback.get()) {
        plain(u"CALLBACK_DETAILS_ID"_qs, c->callBackID());
        callbackContent(*c);
        plain(u"CREATED_BY"_qs, c->createdBy());
        dateObject(u"CREATED_ON"_qs, c->createdOn());
        plain(u"MODIFIED_BY"_qs, c->modifiedBy());
        dateObject(u"MODIFIED_ON"_qs, c->modifiedOn());
        plain(u"STATUS"_qs, c->status());
        assignment(*c);
    }
    return send();
}

PendingCall *VelquorDeligate::callFeedbackInfo(
    const std::shared_ptr<CallBackVo> &feedback, const std::shared_ptr<CallBackVo> &followUp)
{
    begin(u"FeedbackService"_qs);
    // One moment for every time key of the request.
    const QString now = VelquorUtility::getDateString(Clock::now());
    const bool asksForAnotherCall = feedback
        && (feedback->action() == Constants::ACTION_CALL_RESCHEDULE
            || feedback->action() == Constants::ACTION_REQUEST_CALL_BACK);
    if (asksForAnotherCall && followUp) {
        const CallBackVo *c = followUp.get();
        plain(u"ID"_qs, c->callBackID());
        callbackContent(*c);
        plain(u"CREATED_BY"_qs, c->createdBy());
        plain(u"CREATED_ON"_qs, now);
        plain(u"MODIFIED_BY"_qs, c->modifiedBy());
        plain(u"MODIFIED_ON"_qs, now);
        assignment(*c);
    }
    if (const CallBackVo *f = feedback.get()) {
        plain(u"FEEDBACK_ID"_qs, f->callBackID());
        plain(u"FEEDBACK_MODIFIED_BY"_qs, f->modifiedBy());
        plain(u"FEEDBACK_MODIFIED_ON"_qs, now);
        plain(u"FEEDBACK_COMMENTS"_qs, f->comment());
        plain(u"FEEDBACK_ACTION"_qs, f->action());
        plain(u"FEEDBACK_POTENTIAL"_qs, f->potential());
    }
    return send();
}

PendingCall *VelquorDeligate::loadCountriesList()
{
    // No parameter set of its own: only what the service is configured to send.
    m_service = VelquorServiceLocator::getInstance()->getHTTPService(u"countryList"_qs);
    PendingCall *call = m_service->send();
    call->addResponder(m_responder);
    return call;
}

PendingCall *VelquorDeligate::loadmyCallBacks()
{
    begin(u"myCallBacksService"_qs);
    plain(u"ASSIGNED_TO"_qs, VelquorModel::getInstance()->loadCallBackID());
    return send();
}

PendingCall *VelquorDeligate::loadEmployeeCallBackHistory(int employeeID)
{
    begin(u"EmployeeCallBackHistoryService"_qs);
    plain(u"EMPLOYEE_ID"_qs, employeeID);
    return send();
}

PendingCall *VelquorDeligate::loadAssignCallBacks()
{
    begin(u"CallBackAssigneService"_qs);
    if (const auto user = VelquorModel::getInstance()->logedInUserInfo())
        plain(u"ASSIGNED_TO"_qs, user->userID());
    return send();
}

PendingCall *VelquorDeligate::callBackReport(
    int userID, int roID, const QDateTime &startDate, const QDateTime &endDate)
{
    begin(u"CallBacksReportService"_qs);
    if (roID != 0)
        plain(u"RO_MANAGER"_qs, roID);
    if (userID != 0)
        plain(u"USER_ID"_qs, userID);
    wireText(u"START_DATE"_qs, startDate);
    wireText(u"END_DATE"_qs, endDate);
    return send();
}
