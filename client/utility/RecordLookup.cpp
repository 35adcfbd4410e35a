/*
 * Lookups are plain linear walks over lists held by the VelquorModel singleton: select() gathers
 * the records a predicate accepts, findFirst() stops at the first whose identifier matches. The
 * list is fetched again on every call and nothing is cached, so a reloaded list is seen at the
 * next lookup. Results share ownership through shared_ptr.
 */
#include "utility/RecordLookup.h"

#include "Constants.h"
#include "model/VelquorModel.h"

namespace {
template <class T, class Keep> QList<std::shared_ptr<T>> select(const RecordListModel<T> *list, Keep keep)
{
    QList<std::shared_ptr<T>> kept;
    // A missing list gives the same empty result as a list without matches, so callers need no
    // separate test.
    if (!list)
        return kept;
    for (const std::shared_ptr<T> &record : *list) {
        if (record && keep(*record))
            kept.append(record);
    }
    return kept;
}

// The identifier getter comes in as a member function pointer, such as &UserVO::userID, so one
// loop serves four record types.
template <class T, class Id> std::shared_ptr<T> findFirst(const RecordListModel<T> *list, Id id, int wanted)
{
    if (!list)
        return {};
    for (const std::shared_ptr<T> &record : *list) {
        if (record && ((*record).*id)() == wanted)
            return record;
    }
    return {};
}
} // namespace

QList<std::shared_ptr<UserVO>> RecordLookup::managers()
{
    return select(VelquorModel::getInstance()->allGroupUsersCollection(),
        [](const UserVO &user) { return user.role() == Constants::MANAGER_ROLE; });
}

QList<std::shared_ptr<EmployeeVo>> RecordLookup::contactsOf(int companyID)
{
    return select(VelquorModel::getInstance()->allGroupEmployees(),
        [companyID](const EmployeeVo &contact) { return contact.company_id() == companyID; });
}

QList<std::shared_ptr<UserVO>> RecordLookup::reportees()
{
    const VelquorModel *model = VelquorModel::getInstance();
    const std::shared_ptr<UserVO> &me = model->logedInUserInfo();
    if (!me)
        return {};
    const int myID = me->userID();
    QList<std::shared_ptr<UserVO>> reportees = select(
        model->allGroupUsersCollection(), [myID](const UserVO &user) { return user.reportManger() == myID; });
    // Added after the filter, which matches on reportManger() only: for user 7, with 3 and 9
    // reporting to 7, the result is 3, 9, 7.
    reportees.append(me);
    return reportees;
}

std::shared_ptr<EmployeeVo> RecordLookup::contact(int employeeID)
{
    return findFirst(VelquorModel::getInstance()->allGroupEmployees(), &EmployeeVo::employeeID, employeeID);
}

std::shared_ptr<ProductVo> RecordLookup::product(int productID)
{
    return findFirst(VelquorModel::getInstance()->allGroupProducts(), &ProductVo::productID, productID);
}

std::shared_ptr<UserVO> RecordLookup::user(int userID)
{
    return findFirst(VelquorModel::getInstance()->allGroupUsersCollection(), &UserVO::userID, userID);
}

std::shared_ptr<CompanyVo> RecordLookup::company(int companyID)
{
    return findFirst(VelquorModel::getInstance()->allGroupCompnies(), &CompanyVo::companyID, companyID);
}
