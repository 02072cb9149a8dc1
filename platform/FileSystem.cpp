/*
 * Finds files named with backslashes and any letter case on a case-sensitive disk, and wraps the
 * POSIX file calls behind that lookup. The functions that take a path run it through
 * ResolveFileName, though OpenFile first tries a read on the name with only its slashes changed.
 * Nothing is cached, so each lookup sees the disk as it is then. Failures come back as false, null
 * or an empty string.
 */
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

    // lstat does not follow links, so a dangling symbolic link counts as present and keeps its
    // name as written.
    bool Exists(std::string const& path)
    {
        struct stat status { };
        return lstat(path.c_str(), &status) == 0;
    }

    // The name in folder that equals component without regard to letter case, or an
    // empty string when there is none.
    std::string FindCaseless(std::string const& folder, std::string const& component)
    {
        // The first component of a relative name has an empty folder before it; opendir would fail
        // on that, so it becomes the current directory.
        DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
        if (!directory)
            return {};
        std::string found;
        while (dirent* entry = readdir(directory)) {
            if (strcasecmp(entry->d_name, component.c_str()) == 0) {
                // The name is copied before closedir, which ends the life of the entry. If several
                // names differ only in case, the first one readdir returns wins.
                found = entry->d_name;
                break;
            }
        }
        closedir(directory);
        return found;
    }

    void FillEntry(std::string name, struct stat const& status, DirectoryEntry& entry)
    {
        entry.m_Name = std::move(name);
        entry.m_IsDirectory = S_ISDIR(status.st_mode);
        entry.m_Size = entry.m_IsDirectory ? 0 : static_cast<uint64_t>(status.st_size);
        entry.m_ModifiedSeconds = static_cast<int64_t>(status.st_mtime);
    }

}

// With data/fonts on disk but no a.ttf in it, Data\Fonts\a.TTF becomes data/fonts/a.TTF. Doubled
// and trailing slashes are kept.
std::string ResolveFileName(std::string const& name)
{
    std::string path = name;
    for (char& character : path) {
        if (character == '\\')
            character = '/';
    }

    std::string resolved;
    size_t start = 0;
    if (!path.empty() && path[0] == '/') {
        resolved = "/";
        start = 1;
    }
    // Once a component is missing, nothing below it can exist: the rest is kept as written.
    bool searching = true;
    // The comparison includes size() so that an empty name or one ending in a slash gets a pass
    // with an empty component, which adds nothing. After the last component start is size() + 1,
    // which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string component = path.substr(start, end - start);
        bool const last = end == path.size();

        if (searching && !component.empty() && component != "." && component != "..") {
            std::string const candidate = resolved + component;
            if (!Exists(candidate)) {
                std::string const match = FindCaseless(resolved, component);
                if (match.empty())
                    searching = false;
                else
                    component = match;
            }
        }
        resolved += component;
        if (!last)
            resolved += '/';
        start = end + 1;
    }
    return resolved;
}

FILE* OpenFile(char const* name, char const* mode)
{
    if (!name || !mode)
        return nullptr;
    // A read of a name that exists as written opens it without a look at each
    // folder on the way (the resolution would keep it unchanged); only a miss
    // pays for the search.
    if (mode[0] == 'r') {
        std::string path = name;
        std::replace(path.begin(), path.end(), '\\', '/');
        if (FILE* file = fopen(path.c_str(), mode))
            return file;
    }
    // Writing modes come straight here, so writing SAVE.DAT where save.dat exists reuses that file
    // rather than making a second one.
    return fopen(ResolveFileName(name).c_str(), mode);
}

bool GetOpenFileSize(FILE* file, uint64_t& size)
{
    struct stat status { };
    // The size comes from the system, so bytes still waiting in the stream's own write buffer are
    // not counted.
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    size = static_cast<uint64_t>(status.st_size);
    return true;
}

std::string GetCurrentDirectory()
{
    std::vector<char> buffer(PATH_MAX);
    // ERANGE means the path did not fit, so the buffer doubles and the call is repeated; any other
    // error ends the loop.
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool MakeDirectory(std::string const& path)
{
    std::string const resolved = ResolveFileName(path);
    if (mkdir(resolved.c_str(), 0700) == 0)
        return true;
    struct stat status { };
    // errno is tested before stat can overwrite it. EEXIST is also reported for a plain file,
    // hence the folder check.
    return errno == EEXIST && stat(resolved.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool RemoveDirectory(std::string const& path)
{
    return rmdir(ResolveFileName(path).c_str()) == 0;
}

bool DeleteFile(std::string const& path)
{
    return unlink(ResolveFileName(path).c_str()) == 0;
}

bool ListDirectory(std::string const& folder, std::vector<DirectoryEntry>& entries)
{
    entries.clear();
    std::string const resolved = ResolveFileName(folder);
    DIR* directory = opendir(resolved.empty() ? "." : resolved.c_str());
    if (!directory)
        return false;
    // Entries are looked up relative to the open folder, without joining paths. The descriptor
    // belongs to directory, and closedir closes it.
    int const descriptor = dirfd(directory);
    while (dirent* entry = readdir(directory)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat status { };
        // A dangling link or an entry removed while listing is skipped.
        if (fstatat(descriptor, entry->d_name, &status, 0) != 0)
            continue;
        DirectoryEntry listed;
        FillEntry(entry->d_name, status, listed);
        entries.push_back(std::move(listed));
    }
    closedir(directory);
    return true;
}

bool GetFileInfo(std::string const& name, DirectoryEntry& info)
{
    std::string const resolved = ResolveFileName(name);
    struct stat status { };
    if (stat(resolved.c_str(), &status) != 0)
        return false;
    std::string trimmed = resolved;
    // Without this, "saves/" would yield an empty last component. A lone "/" is left whole and
    // becomes its own name.
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    size_t const slash = trimmed.rfind('/');
    FillEntry(slash == std::string::npos || trimmed.size() == 1 ? trimmed : trimmed.substr(slash + 1), status, info);
    return true;
}

}
