#include "view/CompanySuperAccount.h"

CompanySuperAccount::CompanySuperAccount()
{
    setTitle(u"Company Super Account"_qs);
}

CompanySuperAccount::~CompanySuperAccount() = default;

ObservableFlag &CompanySuperAccount::isBusyVisible()
{
    static ObservableFlag flag(false);
    return flag;
}

void CompanySuperAccount::createChildren() { }
