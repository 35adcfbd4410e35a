#pragma once

// Makes every screen known to ViewNavigator by its class name, and every pop-up a command
// opens known to ScreenState, so that code below the screens (the commands, the home action
// table, the reminders) opens them without their headers. A new screen that such code opens
// adds its line here.
class Screens
{
public:
    // Harmless to call again; the application shell calls it before its first screen.
    static void registerAll();

    Screens() = delete;
};
