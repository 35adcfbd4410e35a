#pragma once

#include <functional>

class QAction;
class QPushButton;
class View;

// The controls every signed-in screen carries: the logout button of its action bar, and
// the back and help entries that open its view menu.
class ScreenChrome
{
public:
    // Signs out; `then` runs afterwards (a callout of the screen to close, say).
    static QPushButton *addLogoutButton(View &view, std::function<void()> then = {});
    // "Back" (pops the screen) and "Help" (the documentation page), in this order.
    static void addBackAndHelp(View &view);
    // The view menu's "Back", named so that the Escape key of a keyboard triggers it too.
    // `leave` replaces the plain pop (a screen that closes its callout first, say).
    static QAction *addBack(View &view, std::function<void()> leave = {});
    // The view menu's "Help": the documentation page.
    static void addHelp(View &view);

    ScreenChrome() = delete;
};
