/*
 * Works out the user's config, data and runtime folders from the environment, and creates folders
 * on request. An empty string means "no such folder" all the way through: BaseFolder starts it,
 * ProductFolder passes it on, and MakePrivateFolders refuses it. Computing a path creates nothing.
 */
#include "platform/ShellFolders.h"

#include "platform/WindowText.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace plat {

namespace {
    // An unset variable and an empty one look the same to the callers.
    std::string Variable(char const* name)
    {
        char const* value = std::getenv(name);
        return value ? std::string(value) : std::string();
    }

    // $variable when it is an absolute path, else $HOME/fallback.
    std::string BaseFolder(char const* variable, char const* fallback)
    {
        std::string value = Variable(variable);
        if (!value.empty() && value[0] == '/')
            return value;
        std::string home = Variable("HOME");
        if (home.empty() || home[0] != '/')
            return {};
        return home + "/" + fallback;
    }

    // The result ends in '/', so a file name can be appended directly: "/home/u/.config", "A" and
    // "B" give "/home/u/.config/A/B/".
    std::string ProductFolder(std::string const& base, std::string const& company, std::string const& product)
    {
        if (base.empty() || !IsSafeFolderName(company) || !IsSafeFolderName(product))
            return {};
        return base + "/" + Cp1252ToUtf8(company) + "/" + Cp1252ToUtf8(product) + "/";
    }

    bool IsFolder(std::string const& path)
    {
        struct stat info;
        return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
}

std::string GetConfigHome()
{
    return BaseFolder("XDG_CONFIG_HOME", ".config");
}

std::string GetDataHome()
{
    return BaseFolder("XDG_DATA_HOME", ".local/share");
}

std::string GetRuntimeHome()
{
    std::string runtime = Variable("XDG_RUNTIME_DIR");
    // Unlike the other two bases, this one has to exist already; otherwise the data folder stands
    // in for it.
    if (!runtime.empty() && runtime[0] == '/' && IsFolder(runtime))
        return runtime;
    return GetDataHome();
}

std::string GetConfigFolder(std::string const& company, std::string const& product)
{
    return ProductFolder(GetConfigHome(), company, product);
}

std::string GetUserDataFolder(std::string const& company, std::string const& product)
{
    return ProductFolder(GetDataHome(), company, product);
}

std::string GetUserRuntimeFolder(std::string const& company, std::string const& product)
{
    return ProductFolder(GetRuntimeHome(), company, product);
}

// Accepts a name that stays a single step down in a path. Bytes of 0x80 and above pass, as
// accented letters in code page 1252 need them.
bool IsSafeFolderName(std::string const& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

bool MakePrivateFolders(std::string const& path)
{
    if (path.empty())
        return false;
    // Creates the parents from the top down, as mkdir makes one level at a time: "/a/b/c" makes
    // "/a", "/a/b", then the whole path. The search starts at 1 to skip the root's slash. Folders
    // already there keep their permissions.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // EEXIST is also what mkdir reports when a plain file has the name, so the end result is
    // checked to be a folder.
    return IsFolder(path);
}

}
