#include "Login.h"

Login::Login()
{
    setTitle(u"Velquor"_qs);
}

Login::~Login() = default;

ObservableFlag &Login::isBusyVisible()
{
    static ObservableFlag flag(false);
    return flag;
}

ObservableText &Login::message()
{
    static ObservableText text;
    return text;
}

void Login::createChildren() { }
