/*
 * Picks the one text that stands for a record, with the overload chosen at compile time from the
 * record's type; a RecordListModel of a new type needs its own overload here.
 */
#include "model/RecordLabel.h"

#include "model/HomeAction.h"
#include "security/vo/UserVO.h"
#include "view/reporting/ReportVo.h"
#include "vo/CallBackVo.h"
#include "vo/CompanyVo.h"
#include "vo/EmployeeVo.h"
#include "vo/ProductVo.h"

// The field is returned as it stands, with no substitute for an empty text.
QString RecordLabel::of(const UserVO &user)
{
    return user.name();
}

QString RecordLabel::of(const CompanyVo &company)
{
    return company.companyName();
}

QString RecordLabel::of(const EmployeeVo &contact)
{
    return contact.name();
}

QString RecordLabel::of(const ProductVo &product)
{
    return product.product_name();
}

QString RecordLabel::of(const CallBackVo &callback)
{
    return callback.details();
}

QString RecordLabel::of(const ReportVo &row)
{
    return row.actionType;
}

QString RecordLabel::of(const HomeAction &action)
{
    return action.label;
}
