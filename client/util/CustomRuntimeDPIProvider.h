#pragma once

// The display density the program lays itself out for, whatever the device reports:
// layouts are authored for 160 and never scaled by the device's own density.
class CustomRuntimeDPIProvider
{
public:
    static constexpr int runtimeDPI = 160;

    // Fixes the density for this process. Must run before the application object exists,
    // because the toolkit reads it once at start.
    static void apply();

    CustomRuntimeDPIProvider() = delete;
};
