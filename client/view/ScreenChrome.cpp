#include "view/ScreenChrome.h"

#include "VelquorUtility.h"
#include "toolkit/View.h"

#include <QPushButton>

QPushButton *ScreenChrome::addLogoutButton(View &view, std::function<void()> then)
{
    auto *logout = new QPushButton(u"Logout"_qs);
    logout->setObjectName(u"logoutButton"_qs);
    QObject::connect(logout, &QPushButton::clicked, &view, [then] {
        VelquorUtility::logout();
        if (then)
            then();
    });
    view.addActionControl(logout);
    return logout;
}

void ScreenChrome::addBackAndHelp(View &view)
{
    view.viewMenu()->addItem(u"Back"_qs, [] { VelquorUtility::goBack(); });
    view.viewMenu()->addItem(u"Help"_qs, [] { VelquorUtility::showVelquorDocumentation(); });
}
