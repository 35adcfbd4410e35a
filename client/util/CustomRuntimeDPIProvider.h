#pragma once

// The display density the program lays itself out for. It is the density the screens
// were drawn at, whatever the device reports, so layouts are never scaled by density.
class CustomRuntimeDPIProvider
{
public:
    static constexpr int density = 160;

    int runtimeDPI() const { return density; }

    // Turns off Qt's scaling by the screen's density. Call before the application
    // object exists.
    static void apply();
};
