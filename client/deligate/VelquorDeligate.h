#pragma once

#include <QDateTime>
#include <QString>
#include <QUrlQuery>

#include <memory>

class CallBackVo;
class CompanyVo;
class EmployeeVo;
class HTTPService;
class PendingCall;
class ProductVo;
class Responder;
class UserVO;
struct GroupVo;

// Builds the request of each of the 24 server operations and sends it on its named
// service, with the responder attached to the call. One delegate per command.
//
// Values travel as text: whole numbers as their digits, the price as its shortest
// decimal text, truth values as "true"/"false", texts unchanged. Dates go as a date
// object (dateObjectText), as wire text (VelquorUtility::getDateString) or split into
// DATE/MONTH/YEAR/HOUR/MINUTE/SECOND, as each operation's table says. A key whose
// value is absent (no text, no record, no date, a price that is no number) is left out.
class VelquorDeligate
{
public:
    explicit VelquorDeligate(std::shared_ptr<Responder> responder);

    std::shared_ptr<Responder> responder() const { return m_responder; }
    // The service of the last operation called.
    HTTPService *service() const { return m_service; }
    // The parameter set of the last operation called.
    const QUrlQuery &parameters() const { return m_params; }

    PendingCall *isAuthenticated(const QString &userID, const QString &password);
    PendingCall *sendAccountInfo(const QString &email);
    PendingCall *loadGroupMasterData(int groupID);
    PendingCall *loadAllGroupUsersMasterData(int groupID);
    PendingCall *loadAllGroupCompanies(int groupID);
    PendingCall *loadAllGroupEmployees(int groupID);
    PendingCall *loadAllGroupProducts(int groupID);
    PendingCall *saveProduct(const std::shared_ptr<ProductVo> &product);
    PendingCall *editProduct(const std::shared_ptr<ProductVo> &product);
    PendingCall *saveEmployee(const std::shared_ptr<EmployeeVo> &employee);
    PendingCall *editEmployee(const std::shared_ptr<EmployeeVo> &employee);
    PendingCall *createGroup(const std::shared_ptr<GroupVo> &group);
    PendingCall *saveUser(const std::shared_ptr<UserVO> &user);
    PendingCall *updateUser(const std::shared_ptr<UserVO> &user);
    PendingCall *saveCompany(const std::shared_ptr<CompanyVo> &company);
    PendingCall *editCompany(const std::shared_ptr<CompanyVo> &company);
    PendingCall *updateCallback(const std::shared_ptr<CallBackVo> &callback);
    PendingCall *callFeedbackInfo(
        const std::shared_ptr<CallBackVo> &feedback, const std::shared_ptr<CallBackVo> &followUp);
    PendingCall *saveNewCallback(const std::shared_ptr<CallBackVo> &callback);
    PendingCall *loadCountriesList();
    PendingCall *loadmyCallBacks();
    PendingCall *loadEmployeeCallBackHistory(int employeeID);
    PendingCall *loadAssignCallBacks();
    PendingCall *callBackReport(int userID, int roID, const QDateTime &startDate, const QDateTime &endDate);

    // A date object's full text, always English, in local time with the zone's offset:
    // "Tue Mar 5 09:07:03 GMT+0100 2024". None for none.
    static QString dateObjectText(const QDateTime &date);

private:
    void begin(const QString &serviceName);
    PendingCall *send();

    void plain(const QString &key, const QString &text);
    void plain(const QString &key, int number);
    void plain(const QString &key, bool truth);
    void plain(const QString &key, double real);
    void dateObject(const QString &key, const QDateTime &date);
    void wireText(const QString &key, const QDateTime &date);
    void split(const QDateTime &date);

    // Which audit stamps a write carries: a new record all four (who made it and when, who
    // changed it last and when), its dates as date objects or as wire text, as its operation
    // takes them; a change only who changed it and when, as wire text.
    enum class Stamps { Created, CreatedAsWireText, Modified };
    void stamp(Stamps stamps, int createdBy, const QDateTime &createdOn, int modifiedBy,
        const QDateTime &modifiedOn);
    template <class Record> void stamp(Stamps stamps, const Record &record)
    {
        stamp(stamps, record.createdBy(), record.createdOn(), record.modifiedBy(), record.modifiedOn());
    }

    // The save and the edit of a record send the same fields on different services; the
    // stamps tell a new record from a change.
    PendingCall *writeProduct(const QString &service, const ProductVo *product, Stamps stamps);
    PendingCall *writeEmployee(const QString &service, const EmployeeVo *employee, Stamps stamps);
    PendingCall *writeUser(const QString &service, const UserVO *user, Stamps stamps);
    PendingCall *writeCompany(const QString &service, const CompanyVo *company, Stamps stamps);
    // What the three callback requests share: the call itself (contact, due time in both
    // forms, outcome, product, comments, state) and, when someone is assigned, the assignment.
    void callbackContent(const CallBackVo &callback);
    void assignment(const CallBackVo &callback);

    std::shared_ptr<Responder> m_responder;
    HTTPService *m_service = nullptr;
    QUrlQuery m_params;
};
