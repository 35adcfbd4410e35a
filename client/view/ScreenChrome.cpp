#include "view/ScreenChrome.h"

#include "VelquorUtility.h"
#include "toolkit/View.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>

QPushButton *ScreenChrome::addLogoutButton(View &view, std::function<void()> then)
{
    auto *logout = new QPushButton(QCoreApplication::translate("ScreenChrome", "Logout"));
    logout->setObjectName(QStringLiteral("logoutButton"));
    // The view is the connection's context, so the handler goes with it; `then` is held by copy
    // and may be empty.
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
    addBack(view);
    addHelp(view);
}

QAction *ScreenChrome::addBack(View &view, std::function<void()> leave)
{
    if (!leave)
        leave = [] { VelquorUtility::goBack(); };
    QAction *back
        = view.viewMenu()->addItem(QCoreApplication::translate("ScreenChrome", "Back"), std::move(leave));
    back->setObjectName(View::backItemName);
    return back;
}

void ScreenChrome::addHelp(View &view)
{
    view.viewMenu()->addItem(QCoreApplication::translate("ScreenChrome", "Help"),
        [] { VelquorUtility::showVelquorDocumentation(); });
}
