/*
 * Holds the client's shared data behind one registered instance. The constructor registers the
 * object and then runs the reset, which creates the lists on a new model and empties them on later
 * calls. Plain values go through setters that compare before they store and emit. List setters
 * hand the change of ownership to replaceList and emit only when it reports a new pointer, so
 * changes inside a list are not signalled here.
 */
#include "model/VelquorModel.h"

#include "Constants.h"

#include <stdexcept>

namespace {
// Written by the constructor and cleared by the destructor, so a model built directly is also the
// one getInstance returns.
VelquorModel *s_instance = nullptr;

QStringList initialRoles()
{
    return {Constants::ADMIN_ROLE, Constants::MANAGER_ROLE, Constants::TEAM_MEMBER_ROLE};
}
} // namespace

VelquorModel *VelquorModel::getInstance()
{
    // The result of new is dropped because the constructor stores the object in s_instance itself.
    if (!s_instance)
        new VelquorModel(); // lives for the rest of the program
    return s_instance;
}

VelquorModel::VelquorModel(QObject *parent) : QObject(parent)
{
    // This test must come before s_instance is written. The destructor of an object whose
    // constructor throws does not run, so the first model stays registered.
    if (s_instance)
        throw std::logic_error("Multiple instance not supported");
    s_instance = this;
    resetToInitialState();
}

VelquorModel::~VelquorModel()
{
    // Once the pointer is cleared, a later getInstance builds a new model instead of returning a
    // dangling one.
    if (s_instance == this)
        s_instance = nullptr;
}

void VelquorModel::resetToInitialState()
{
    // These setters emit only on a difference, so a field that already has its initial value stays
    // silent.
    setCurrentView(nullptr);
    setLogedInUserInfo(nullptr);
    setLoadCallBackID(0);
    setGroupDetails({});

    // Empties a list in place, or gives the field a new empty list when it has none.
    auto empty = [this](auto *list, auto setter) {
        // The setter comes in as a pointer to member, so a new list passes through replaceList and
        // its signal like any other. decltype(list) is a pointer type, so the pointer is stripped
        // to name the class that new creates.
        if (list)
            list->clear();
        else
            (this->*setter)(new std::remove_pointer_t<decltype(list)>);
    };
    // The roles go back to three entries rather than none, so the helper above does not fit. Both
    // branches end with the same content, but only the second changes the pointer and emits
    // roleCollectionChanged.
    if (m_roleCollection)
        m_roleCollection->setStrings(initialRoles());
    else
        setRoleCollection(new StringListModel(initialRoles()));
    empty(m_allGroupUsersCollection, &VelquorModel::setAllGroupUsersCollection);
    empty(m_homeActionCollection, &VelquorModel::setHomeActionCollection);
    empty(m_allCountriesList, &VelquorModel::setAllCountriesList);
    empty(m_allGroupCompnies, &VelquorModel::setAllGroupCompnies);
    empty(m_allGroupEmployees, &VelquorModel::setAllGroupEmployees);
    empty(m_allGroupProducts, &VelquorModel::setAllGroupProducts);
    empty(m_allmyCallBacks, &VelquorModel::setAllmyCallBacks);
    empty(m_employeeHistoryCallBacks, &VelquorModel::setEmployeeHistoryCallBacks);
    empty(m_allCallbacksToAssign, &VelquorModel::setAllCallbacksToAssign);
    empty(m_reportCallBacks, &VelquorModel::setReportCallBacks);
}

// Puts the list in the field and answers whether the pointer changed, which tells the calling
// setter to emit its own signal. A null list is accepted and leaves the field empty.
template <class List> bool VelquorModel::replaceList(List *&field, List *list)
{
    // Without this exit, assigning the list already held would schedule it for deletion while the
    // field still points to it.
    if (field == list)
        return false;
    // Only a list that is still a child of the model is deleted; one that has since been given
    // another parent is left to that parent.
    if (field && field->parent() == this)
        field->deleteLater();
    field = list;
    // As a child the list is deleted with the model. A QObject and its parent must live in the
    // same thread, so the list has to belong to the model's.
    if (list)
        list->setParent(this);
    return true;
}

void VelquorModel::setCurrentView(ViewNavigator *navigator)
{
    if (m_currentView == navigator)
        return;
    m_currentView = navigator;
    Q_EMIT currentViewChanged();
}

void VelquorModel::setLogedInUserInfo(std::shared_ptr<UserVO> user)
{
    // Compares the pointers, not the users: another object with equal fields counts as a change,
    // while editing the current user in place emits nothing here.
    if (m_logedInUserInfo == user)
        return;
    m_logedInUserInfo = std::move(user);
    Q_EMIT logedInUserInfoChanged();
}

void VelquorModel::setLoadCallBackID(int userID)
{
    if (m_loadCallBackID == userID)
        return;
    m_loadCallBackID = userID;
    Q_EMIT loadCallBackIDChanged();
}

void VelquorModel::setGroupDetails(const ReplyValue &group)
{
    if (m_groupDetails == group)
        return;
    m_groupDetails = group;
    Q_EMIT groupDetailsChanged();
}

void VelquorModel::setRoleCollection(StringListModel *roles)
{
    // The field already holds the new list when the signal goes out, so a slot that calls the
    // getter sees the new one. The other list setters work the same way.
    if (replaceList(m_roleCollection, roles))
        Q_EMIT roleCollectionChanged();
}

void VelquorModel::setAllGroupUsersCollection(UserVOList *users)
{
    if (replaceList(m_allGroupUsersCollection, users))
        Q_EMIT allGroupUsersCollectionChanged();
}

void VelquorModel::setHomeActionCollection(HomeActionList *actions)
{
    if (replaceList(m_homeActionCollection, actions))
        Q_EMIT homeActionCollectionChanged();
}

void VelquorModel::setAllCountriesList(StringListModel *countries)
{
    if (replaceList(m_allCountriesList, countries))
        Q_EMIT allCountriesListChanged();
}

void VelquorModel::setAllGroupCompnies(CompanyVoList *companies)
{
    if (replaceList(m_allGroupCompnies, companies))
        Q_EMIT allGroupCompniesChanged();
}

void VelquorModel::setAllGroupEmployees(EmployeeVoList *contacts)
{
    if (replaceList(m_allGroupEmployees, contacts))
        Q_EMIT allGroupEmployeesChanged();
}

void VelquorModel::setAllGroupProducts(ProductVoList *products)
{
    if (replaceList(m_allGroupProducts, products))
        Q_EMIT allGroupProductsChanged();
}

void VelquorModel::setAllmyCallBacks(CallBackVoList *callbacks)
{
    if (replaceList(m_allmyCallBacks, callbacks))
        Q_EMIT allmyCallBacksChanged();
}

void VelquorModel::setEmployeeHistoryCallBacks(CallBackVoList *callbacks)
{
    if (replaceList(m_employeeHistoryCallBacks, callbacks))
        Q_EMIT employeeHistoryCallBacksChanged();
}

void VelquorModel::setAllCallbacksToAssign(CallBackVoList *callbacks)
{
    // Passing nullptr while a list is held emits once; passing it again is silent, as the pointer
    // is then equal.
    if (replaceList(m_allCallbacksToAssign, callbacks))
        Q_EMIT allCallbacksToAssignChanged();
}

void VelquorModel::setReportCallBacks(ReportVoList *rows)
{
    if (replaceList(m_reportCallBacks, rows))
        Q_EMIT reportCallBacksChanged();
}
