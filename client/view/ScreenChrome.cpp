#include "view/ScreenChrome.h"

#include "VelquorUtility.h"
#include "toolkit/View.h"

#include <QPushButton>

QPushButton *ScreenChrome::addLogoutButton(View &view, std::function<void()> then)
{
    auto *logout = new QPushButton(QStringLiteral("Logout"));
    logout->setObjectName(QStringLiteral("logoutButton"));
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
    view.viewMenu()->addItem(QStringLiteral("Back"), [] { VelquorUtility::goBack(); });
    view.viewMenu()->addItem(QStringLiteral("Help"), [] { VelquorUtility::showVelquorDocumentation(); });
}
