#pragma once

#include <functional>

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

    ScreenChrome() = delete;
};
