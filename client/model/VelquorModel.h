#pragma once

#include "model/HomeAction.h"
#include "model/RecordListModel.h"
#include "model/StringListModel.h"
#include "security/vo/UserVO.h"
#include "services/ReplyValue.h"
#include "view/reporting/ReportVo.h"
#include "vo/CallBackVo.h"
#include "vo/CompanyVo.h"
#include "vo/EmployeeVo.h"
#include "vo/ProductVo.h"

#include <QObject>

#include <memory>

class ViewNavigator;

using UserVOList = RecordListModel<UserVO>;
using HomeActionList = RecordListModel<HomeAction>;
using CompanyVoList = RecordListModel<CompanyVo>;
using EmployeeVoList = RecordListModel<EmployeeVo>;
using ProductVoList = RecordListModel<ProductVo>;
using CallBackVoList = RecordListModel<CallBackVo>;
using ReportVoList = RecordListModel<ReportVo>;

// The one in-memory store of the client: the signed-in user, the group's details and
// master data, the callbacks in their three views, the last report, the home actions,
// the roles and the view stack. Commands write it as replies arrive; screens observe
// it. Every field notifies through its own signal when it is assigned a different
// value; every list notifies additions, removals and emptying itself.
//
// The model owns its lists. A setter that is given a new list takes it over and
// disposes of the one it replaces once control returns to the event loop, so observers
// that still hold the old list during the notification are safe.
class VelquorModel : public QObject
{
    Q_OBJECT

public:
    // The model, created on the first call.
    static VelquorModel *getInstance();

    // Only getInstance should construct the model; a second instance throws
    // std::logic_error("Multiple instance not supported") and leaves the first in place.
    explicit VelquorModel(QObject *parent = nullptr);
    ~VelquorModel() override;

    // For tests: every field back to its value at program start, without a new instance.
    // Lists are emptied in place (the roles refilled), so bound observers stay bound.
    void resetToInitialState();

    ViewNavigator *currentView() const { return m_currentView; }
    void setCurrentView(ViewNavigator *navigator);

    const std::shared_ptr<UserVO> &logedInUserInfo() const { return m_logedInUserInfo; }
    void setLogedInUserInfo(std::shared_ptr<UserVO> user);

    int loadCallBackID() const { return m_loadCallBackID; }
    void setLoadCallBackID(int userID);

    // The Group element of the group reply as decoded; absent until it has loaded.
    const ReplyValue &groupDetails() const { return m_groupDetails; }
    void setGroupDetails(const ReplyValue &group);

    StringListModel *roleCollection() const { return m_roleCollection; }
    void setRoleCollection(StringListModel *roles);

    UserVOList *allGroupUsersCollection() const { return m_allGroupUsersCollection; }
    void setAllGroupUsersCollection(UserVOList *users);

    HomeActionList *homeActionCollection() const { return m_homeActionCollection; }
    void setHomeActionCollection(HomeActionList *actions);

    StringListModel *allCountriesList() const { return m_allCountriesList; }
    void setAllCountriesList(StringListModel *countries);

    CompanyVoList *allGroupCompnies() const { return m_allGroupCompnies; }
    void setAllGroupCompnies(CompanyVoList *companies);

    EmployeeVoList *allGroupEmployees() const { return m_allGroupEmployees; }
    void setAllGroupEmployees(EmployeeVoList *contacts);

    ProductVoList *allGroupProducts() const { return m_allGroupProducts; }
    void setAllGroupProducts(ProductVoList *products);

    CallBackVoList *allmyCallBacks() const { return m_allmyCallBacks; }
    void setAllmyCallBacks(CallBackVoList *callbacks);

    CallBackVoList *employeeHistoryCallBacks() const { return m_employeeHistoryCallBacks; }
    void setEmployeeHistoryCallBacks(CallBackVoList *callbacks);

    // May be absent (nullptr) while callbacks to assign are being reloaded.
    CallBackVoList *allCallbacksToAssign() const { return m_allCallbacksToAssign; }
    void setAllCallbacksToAssign(CallBackVoList *callbacks);

    ReportVoList *reportCallBacks() const { return m_reportCallBacks; }
    void setReportCallBacks(ReportVoList *rows);

Q_SIGNALS:
    void currentViewChanged();
    void logedInUserInfoChanged();
    void loadCallBackIDChanged();
    void groupDetailsChanged();
    void roleCollectionChanged();
    void allGroupUsersCollectionChanged();
    void homeActionCollectionChanged();
    void allCountriesListChanged();
    void allGroupCompniesChanged();
    void allGroupEmployeesChanged();
    void allGroupProductsChanged();
    void allmyCallBacksChanged();
    void employeeHistoryCallBacksChanged();
    void allCallbacksToAssignChanged();
    void reportCallBacksChanged();

private:
    template <class List> bool replaceList(List *&field, List *list);

    ViewNavigator *m_currentView = nullptr;
    std::shared_ptr<UserVO> m_logedInUserInfo;
    int m_loadCallBackID = 0;
    ReplyValue m_groupDetails;
    StringListModel *m_roleCollection = nullptr;
    UserVOList *m_allGroupUsersCollection = nullptr;
    HomeActionList *m_homeActionCollection = nullptr;
    StringListModel *m_allCountriesList = nullptr;
    CompanyVoList *m_allGroupCompnies = nullptr;
    EmployeeVoList *m_allGroupEmployees = nullptr;
    ProductVoList *m_allGroupProducts = nullptr;
    CallBackVoList *m_allmyCallBacks = nullptr;
    CallBackVoList *m_employeeHistoryCallBacks = nullptr;
    CallBackVoList *m_allCallbacksToAssign = nullptr;
    ReportVoList *m_reportCallBacks = nullptr;
};
