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

// Writes the moment in local time, for example "Tue Mar 5 14:07:09 GMT+0530 2024" on a device five
// and a half hours east of UTC. An invalid date gives a null string, which makes plain leave the
// key out.
QString VelquorDeligate::dateObjectText(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDateTime local = date.toLocalTime();
    const int offsetMinutes = local.offsetFromUtc() / 60;
    // The sign is split off first, because dividing a negative offset would put a minus into both
    // the hours and the minutes. An offset of -12600 seconds is -210 minutes; 210 / 60 gives 03
    // and 210 % 60 gives 30, so the text is "-0330".
    const int absMinutes = std::abs(offsetMinutes);
    const QString offset = QStringLiteral("%1%2%3")
                               .arg(offsetMinutes < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                               .arg(absMinutes / 60, 2, 10, QChar(u'0'))
                               .arg(absMinutes % 60, 2, 10, QChar(u'0'));
    // A fixed locale keeps the day and month names English whatever language the device uses.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(local, QStringLiteral("ddd MMM d HH:mm:ss")) + QStringLiteral(" GMT") + offset
        + u' ' + QString::number(local.date().year());
}

void VelquorDeligate::begin(const QString &serviceName)
{
    m_service = VelquorServiceLocator::getInstance()->getHTTPService(serviceName);
    // Starting from an empty set keeps the parameters of an earlier request out of this one.
    m_params = QUrlQuery();
}

PendingCall *VelquorDeligate::send()
{
    // When the form was sent, not what it holds: a second try of an add after a failure stamps
    // them anew and is still the same submission (HTTPService::sendsOnce).
    static const QStringList moments{QStringLiteral("CREATED_ON"), QStringLiteral("MODIFIED_ON"),
        QStringLiteral("ASSIGNED_ON"), QStringLiteral("FEEDBACK_MODIFIED_ON")};
    PendingCall *call = m_service->send(m_params, moments);
    call->addResponder(m_responder);
    return call;
}

void VelquorDeligate::plain(const QString &key, const QString &text)
{
    // Null and empty differ here: a string that was never set drops the key, while an empty one
    // that is not null is still added.
    if (!text.isNull())
        HTTPService::addParameter(m_params, key, text);
}

// Numbers are added whatever their value, 0 included. Where 0 stands for "none", the caller has to
// test for it first, as assignment and callBackReport do.
void VelquorDeligate::plain(const QString &key, int number)
{
    HTTPService::addParameter(m_params, key, QString::number(number));
}

// Text must be passed as a QString: a bare "..." literal would choose this overload, because the
// language prefers pointer to bool over the conversion to QString, and would be sent as "true".
void VelquorDeligate::plain(const QString &key, bool truth)
{
    HTTPService::addParameter(m_params, key, truth ? QStringLiteral("true") : QStringLiteral("false"));
}

void VelquorDeligate::plain(const QString &key, double real)
{
    // NaN and infinity have no usable number text, so their key is left out. The others are
    // written without an exponent, in the fewest digits that read back as the same value: 12.5
    // gives "12.5" and 1e6 gives "1000000".
    if (std::isfinite(real))
        HTTPService::addParameter(m_params, key, QString::number(real, 'f', QLocale::FloatingPointShortest));
}

void VelquorDeligate::dateObject(const QString &key, const QDateTime &date)
{
    plain(key, dateObjectText(date));
}

// The second of the two date forms in use, taken from VelquorUtility::getDateString. Which form a
// key gets depends on the request, so the two are not interchangeable.
void VelquorDeligate::wireText(const QString &key, const QDateTime &date)
{
    plain(key, VelquorUtility::getDateString(date));
}

// Spreads the local date and time over six number keys without leading zeros. 5 March 2024,
// 14:07:09 gives DATE=5, MONTH=3, YEAR=2024, HOUR=14, MINUTE=7 and SECOND=9. An invalid date adds
// none of them.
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

// The result is the running call and not a verdict; the outcome of the login reaches the
// responder.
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

// This loader and the group loaders after it differ only in the service they name. A group of 0 is
// sent as 0 and not left out.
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

// The kind of stamp decides both which keys go out and how dates are written. Created sends the
// created and the modified pair with date-object texts, CreatedAsWireText sends both pairs with
// wire texts, and Modified sends the modified pair alone, with a wire text.
void VelquorDeligate::stamp(
    Stamps stamps, int createdBy, const QDateTime &createdOn, int modifiedBy, const QDateTime &modifiedOn)
{
    auto dated = [this, stamps](const QString &key, const QDateTime &date) {
        if (stamps == Stamps::Created)
            dateObject(key, date);
        else
            wireText(key, date);
    };
    if (stamps != Stamps::Modified) {
        plain(QStringLiteral("CREATED_BY"), createdBy);
        dated(QStringLiteral("CREATED_ON"), createdOn);
    }
    plain(QStringLiteral("MODIFIED_BY"), modifiedBy);
    dated(QStringLiteral("MODIFIED_ON"), modifiedOn);
}

PendingCall *VelquorDeligate::saveProduct(const std::shared_ptr<ProductVo> &product)
{
    // The write method only reads through the raw pointer while it builds the parameters, and the
    // caller's shared pointer keeps the product alive until it returns. The other save and edit
    // methods rely on the same.
    return writeProduct(QStringLiteral("productSaveService"), product.get(), Stamps::Created);
}

PendingCall *VelquorDeligate::editProduct(const std::shared_ptr<ProductVo> &product)
{
    return writeProduct(QStringLiteral("productEditService"), product.get(), Stamps::Modified);
}

PendingCall *VelquorDeligate::writeProduct(const QString &service, const ProductVo *p, Stamps stamps)
{
    begin(service);
    if (p) {
        plain(QStringLiteral("PRODUCT_ID"), p->productID());
        plain(QStringLiteral("GROUP_ID"), p->group_id());
        plain(QStringLiteral("PRODUCT_NAME"), p->product_name());
        plain(QStringLiteral("DESCRIPTION"), p->description());
        plain(QStringLiteral("COMMENTS"), p->comments());
        plain(QStringLiteral("IS_OPEN_FOR_SALE"), p->isOpenForSale());
        // A price that is not a finite number drops this key, while the rest of the product is
        // still sent.
        plain(QStringLiteral("PRICE_PER_UNIT_KG"), p->pricePerUnit());
        plain(QStringLiteral("IS_ACTIVE"), p->isActive());
        stamp(stamps, *p);
    }
    return send();
}

PendingCall *VelquorDeligate::saveEmployee(const std::shared_ptr<EmployeeVo> &employee)
{
    // A new employee writes its two dates as wire text, whereas new products, users, companies and
    // groups use the date-object text.
    return writeEmployee(QStringLiteral("employeeSaveService"), employee.get(), Stamps::CreatedAsWireText);
}

PendingCall *VelquorDeligate::editEmployee(const std::shared_ptr<EmployeeVo> &employee)
{
    return writeEmployee(QStringLiteral("employeeEditService"), employee.get(), Stamps::Modified);
}

PendingCall *VelquorDeligate::writeEmployee(const QString &service, const EmployeeVo *e, Stamps stamps)
{
    begin(service);
    if (e) {
        plain(QStringLiteral("EMPLOYEE_ID"), e->employeeID());
        plain(QStringLiteral("COMPANY_ID"), e->company_id());
        plain(QStringLiteral("NAME"), e->name());
        plain(QStringLiteral("EMAIL"), e->email());
        plain(QStringLiteral("PHONE_NO"), e->phoneNo());
        plain(QStringLiteral("POSITION"), e->position());
        plain(QStringLiteral("IS_DND_ACTIVE"), e->isDND_Active());
        plain(QStringLiteral("IS_ACTIVE"), e->isActive());
        stamp(stamps, *e);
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
        // The group's values are plain members, so its stamps are handed over one by one.
        stamp(Stamps::Created, g->createdBy, g->createdOn, g->modifiedBy, g->modifiedOn);
    }
    return send();
}

PendingCall *VelquorDeligate::saveUser(const std::shared_ptr<UserVO> &user)
{
    return writeUser(QStringLiteral("UserSaveService"), user.get(), Stamps::Created);
}

PendingCall *VelquorDeligate::updateUser(const std::shared_ptr<UserVO> &user)
{
    // Modified has two effects here: stamp leaves out the created pair, and writeUser leaves out
    // the password.
    return writeUser(QStringLiteral("UserEditService"), user.get(), Stamps::Modified);
}

PendingCall *VelquorDeligate::writeUser(const QString &service, const UserVO *u, Stamps stamps)
{
    begin(service);
    if (u) {
        plain(QStringLiteral("ID"), u->userID());
        plain(QStringLiteral("NAME"), u->name());
        plain(QStringLiteral("USER_NAME"), u->userName());
        // A password is given once, with the new user; an edit never sends one.
        if (stamps != Stamps::Modified)
            plain(QStringLiteral("PASSWORD"), u->password());
        plain(QStringLiteral("EMAIL"), u->email());
        plain(QStringLiteral("ROLE"), u->role());
        plain(QStringLiteral("PHONE_NO"), u->phone_no());
        plain(QStringLiteral("IS_ACTIVE"), u->isActive());
        stamp(stamps, *u);
        plain(QStringLiteral("GROUP_ID"), u->groupID());
        plain(QStringLiteral("REPORTING_MANAGER_ID"), u->reportManger());
    }
    return send();
}

PendingCall *VelquorDeligate::saveCompany(const std::shared_ptr<CompanyVo> &company)
{
    return writeCompany(QStringLiteral("companySaveService"), company.get(), Stamps::Created);
}

PendingCall *VelquorDeligate::editCompany(const std::shared_ptr<CompanyVo> &company)
{
    return writeCompany(QStringLiteral("companyEditService"), company.get(), Stamps::Modified);
}

// The stamp kind also stands for the service being called, so it must match the service name:
// Modified sends the identifier as COMPANY_ID, the other kinds as ID.
PendingCall *VelquorDeligate::writeCompany(const QString &service, const CompanyVo *c, Stamps stamps)
{
    begin(service);
    if (c) {
        // The two services name the company's identifier differently.
        plain(
            stamps == Stamps::Modified ? QStringLiteral("COMPANY_ID") : QStringLiteral("ID"), c->companyID());
        plain(QStringLiteral("COMPANY_NAME"), c->companyName());
        plain(QStringLiteral("WEBSITE"), c->website());
        plain(QStringLiteral("REGISTRATION_NO"), c->registrationNo());
        plain(QStringLiteral("COUNTRY"), c->country());
        plain(QStringLiteral("CATEGORY"), c->category());
        plain(QStringLiteral("ADDRESS"), c->company_address());
        plain(QStringLiteral("IS_ACTIVE"), c->isActive());
        stamp(stamps, *c);
        plain(QStringLiteral("GROUP_ID"), c->groupID());
        plain(QStringLiteral("PRIMARY_EMAIL"), c->primaryEmail());
        plain(QStringLiteral("PRIMARY_PHONE"), c->primaryPhone());
    }
    return send();
}

// Adds what a new call-back, an updated one and a follow-up have in common. The identifier is left
// to the callers, since an update names it CALLBACK_DETAILS_ID and the other two name it ID.
void VelquorDeligate::callbackContent(const CallBackVo &c)
{
    plain(QStringLiteral("EMPLOYEE_ID"), c.employee_id());
    dateObject(QStringLiteral("CALL_BACK_DATE"), c.callbackdate());
    // The same moment goes out twice, as one text and as separate numbers. Without a valid date
    // all seven keys are missing.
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
    // An assignee of 0 means nobody is assigned; then both keys stay out, so no assignment time
    // goes without its user.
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
        stamp(Stamps::Created, *c);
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
        // Unlike the edits of products, employees, users and companies, an update of a call-back
        // repeats the created pair, so it uses Created and not Modified.
        stamp(Stamps::Created, *c);
        // Only an update carries the status; new call-backs and follow-ups are sent without one.
        plain(QStringLiteral("STATUS"), c->status());
        assignment(*c);
    }
    return send();
}

// One request can carry two records: the follow-up call under the usual call-back keys, and the
// feedback under keys that start with FEEDBACK_, so that both fit in one parameter set without
// clashing.
PendingCall *VelquorDeligate::callFeedbackInfo(
    const std::shared_ptr<CallBackVo> &feedback, const std::shared_ptr<CallBackVo> &followUp)
{
    begin(QStringLiteral("FeedbackService"));
    // One moment for every time key of the request.
    const QDateTime moment = Clock::now();
    // The feedback's action decides whether a follow-up is sent. With another action, a follow-up
    // that was passed in is ignored; with one of these two but no follow-up, the feedback goes
    // alone.
    const bool asksForAnotherCall = feedback
        && (feedback->action() == Constants::ACTION_CALL_RESCHEDULE
            || feedback->action() == Constants::ACTION_REQUEST_CALL_BACK);
    if (asksForAnotherCall && followUp) {
        const CallBackVo *c = followUp.get();
        plain(QStringLiteral("ID"), c->callBackID());
        callbackContent(*c);
        // The follow-up's own creation and modification times are passed over in favour of the
        // shared moment, which matches FEEDBACK_MODIFIED_ON. Its call-back date and assignment
        // time still come from the object.
        stamp(Stamps::CreatedAsWireText, c->createdBy(), moment, c->modifiedBy(), moment);
        assignment(*c);
    }
    if (const CallBackVo *f = feedback.get()) {
        plain(QStringLiteral("FEEDBACK_ID"), f->callBackID());
        plain(QStringLiteral("FEEDBACK_MODIFIED_BY"), f->modifiedBy());
        wireText(QStringLiteral("FEEDBACK_MODIFIED_ON"), moment);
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
    // Neither begin nor the member send is used, so m_params may still hold an earlier request's
    // values; the call without an argument does not pass them on. The responder therefore has to
    // be attached here.
    PendingCall *call = m_service->send();
    call->addResponder(m_responder);
    return call;
}

PendingCall *VelquorDeligate::loadmyCallBacks()
{
    begin(QStringLiteral("myCallBacksService"));
    // The id comes from the shared model at the moment of the call, so it has to be set there
    // before this request is made.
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
    // With nobody logged in, the request still goes out, but without ASSIGNED_TO.
    if (const auto user = VelquorModel::getInstance()->logedInUserInfo())
        plain(QStringLiteral("ASSIGNED_TO"), user->userID());
    return send();
}

PendingCall *VelquorDeligate::callBackReport(
    int userID, int roID, const QDateTime &startDate, const QDateTime &endDate)
{
    begin(QStringLiteral("CallBacksReportService"));
    // An id of 0 means that no such person was chosen, and its key is left out. With userID 7 and
    // roID 0 the request carries USER_ID=7 and no RO_MANAGER; with both at 0 it carries at most
    // the two dates.
    if (roID != 0)
        plain(QStringLiteral("RO_MANAGER"), roID);
    if (userID != 0)
        plain(QStringLiteral("USER_ID"), userID);
    wireText(QStringLiteral("START_DATE"), startDate);
    wireText(QStringLiteral("END_DATE"), endDate);
    return send();
}
