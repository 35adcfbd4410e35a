#pragma once

// The system's font configuration (fontconfig), loaded before the first text is laid out.
//
// Left to itself, fontconfig's first use reads the configuration the system has enabled and
// then parses every template in its directory of available rules as well, enabled or not, only
// to keep their descriptions for tools that list them. Here that second pass is nearly as long
// as the first, a tenth of the client's whole start. Loading the enabled configuration ourselves
// gives the same fonts, substitutions and rendering settings without it.
class FontConfiguration
{
public:
    // Loads the configuration fontconfig would load (FONTCONFIG_FILE and FONTCONFIG_PATH are
    // honoured) and makes it the current one. Call before anything lays out text. Returns
    // false and changes nothing when the configuration cannot be read or names no cache
    // directory: fontconfig then does it on first use, with its own fallbacks and warnings.
    static bool loadSystemConfiguration();
};
