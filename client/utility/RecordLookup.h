#pragma once

#include <QList>

#include <memory>

class CompanyVo;
class EmployeeVo;
class ProductVo;
class UserVO;

// Finds records in the model's lists by identifier and by relation. It reads the lists and
// never changes them. The records found are the model's own; a returned list is the
// caller's. Empty entries are passed over and isActive is not looked at, so deleted
// records are found like the others.
class RecordLookup
{
public:
    // The users whose role is exactly "MANAGER", in the order of the users list.
    static QList<std::shared_ptr<UserVO>> managers();
    // The contacts of one company, in the order of the contacts list.
    static QList<std::shared_ptr<EmployeeVo>> contactsOf(int companyID);
    // The users who report to the signed-in user, then the signed-in user's own record
    // last; empty while nobody is signed in.
    static QList<std::shared_ptr<UserVO>> reportees();
    // The first record with that identifier; none (nullptr) when no record has it.
    static std::shared_ptr<EmployeeVo> contact(int employeeID);
    static std::shared_ptr<ProductVo> product(int productID);
    static std::shared_ptr<UserVO> user(int userID);
    static std::shared_ptr<CompanyVo> company(int companyID);

    RecordLookup() = delete;
};
