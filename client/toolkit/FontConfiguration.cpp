#include "toolkit/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

struct ConfigRelease
{
    void operator()(FcConfig *config) const { FcConfigDestroy(config); }
};
struct StringListRelease
{
    void operator()(FcStrList *list) const { FcStrListDone(list); }
};

bool namesCacheDirectory(FcConfig *config)
{
    const std::unique_ptr<FcStrList, StringListRelease> directories(FcConfigGetCacheDirs(config));
    return directories && FcStrListNext(directories.get()) != nullptr;
}

} // namespace

bool FontConfiguration::loadSystemConfiguration()
{
    const std::unique_ptr<FcConfig, ConfigRelease> config(FcConfigCreate());
    if (!config)
        return false;
    // A null name is fontconfig's own default file, or FONTCONFIG_FILE.
    if (!FcConfigParseAndLoad(config.get(), nullptr, FcTrue))
        return false;
    // Without a cache directory fontconfig adds the user's own one, with a warning; leave
    // such a configuration to it.
    if (!namesCacheDirectory(config.get()))
        return false;
    if (!FcConfigBuildFonts(config.get()))
        return false;
    // The current configuration holds its own reference; ours goes with the pointer.
    return FcConfigSetCurrent(config.get()) == FcTrue;
}
