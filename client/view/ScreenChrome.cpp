#include "view/ScreenChrome.h"

#include "VelquorUtility.h"
#include "toolkit/View.h"

#include <QCoreApplication>
#include <QPushButton>

QPushButton *ScreenChrome::addLogoutButton(View &view, std::function<void()> then)
{
    auto *logout = new QPushButton(QCoreApplication::translate("ScreenChrome", "Logout"));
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
    view.viewMenu()
        ->addItem(QCoreApplication::translate("ScreenChrome", "Back"), [] { VelquorUtility::goBack(); })
        ->setObjectName(View::backItemName);
    view.viewMenu()->addItem(QCoreApplication::translate("ScreenChrome", "Help"),
        [] { VelquorUtility::showVelquorDocumentation(); });
}
