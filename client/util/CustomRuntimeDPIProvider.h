#pragma once

// The display density the program lays itself out for. It is the density the screens
// were drawn at, whatever the device reports, so layouts are never scaled by density.
class CustomRuntimeDPIProvider
{
public:
    static constexpr int density = 160;
    // The pixels per inch that font point sizes are converted with: Qt's desktop base,
    // at which a point size gives the same pixels the screens were drawn with.
    static constexpr int fontDotsPerInch = 96;

    int runtimeDPI() const { return density; }

    // Turns off Qt's scaling by the screen's density, for layouts and fonts alike. Call
    // before the application object exists.
    static void apply();
};
