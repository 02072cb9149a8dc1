// Reads arbitrary bytes as a settings file; what it accepts must be written
// back and read again to the same values.
#include "platform/Settings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    plat::SettingValues values;
    if (!plat::ParseSettingsFile(std::string(reinterpret_cast<char const*>(data), size), values))
        return values.empty() ? 0 : (std::abort(), 0);
    plat::SettingValues again;
    if (!plat::ParseSettingsFile(plat::FormatSettingsFile(values), again) || again != values)
        std::abort();
    return 0;
}
