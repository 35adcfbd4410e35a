#pragma once

#include <QString>

class CallBackVo;
class CompanyVo;
class EmployeeVo;
class ProductVo;
class UserVO;
struct HomeAction;
struct ReportVo;

// The text a list of records shows for one record (Qt::DisplayRole), so pick lists and
// plain views can bind to the model's lists directly.
class RecordLabel
{
public:
    static QString of(const UserVO &user); // name
    static QString of(const CompanyVo &company); // companyName
    static QString of(const EmployeeVo &contact); // name
    static QString of(const ProductVo &product); // product_name
    static QString of(const CallBackVo &callback); // details
    static QString of(const ReportVo &row); // actionType
    static QString of(const HomeAction &action); // label

    RecordLabel() = delete;
};
