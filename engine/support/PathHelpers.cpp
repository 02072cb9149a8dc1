/*
 * Takes paths apart, joins them and carries out a few folder operations through the platform
 * layer. The text functions accept both slash and backslash and do not look at the disk, except
 * that GetFullPath asks for the current folder. ResolvePath does the joining for it, while
 * MakeDirectories and DeleteTree work through a tree from the top down and from the bottom up.
 */
#include "engine/support/PathHelpers.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

    // Empty until set; a non-empty value always ends in a separator, so a file name can be
    // appended directly.
    std::string gAppDataFolder;

    bool IsSeparator(char c)
    {
        return c == '\\' || c == '/';
    }

    bool HasDriveLetter(std::string const& path)
    {
        return path.size() >= 2 && path[1] == ':';
    }

    bool EndsInSeparator(std::string const& path)
    {
        return !path.empty() && IsSeparator(path.back());
    }

    // The index of the last backslash or slash, or npos.
    size_t LastSeparator(std::string const& path)
    {
        return path.find_last_of("\\/");
    }

}

std::string GetAppDataFolder()
{
    return gAppDataFolder;
}

void SetAppDataFolder(std::string const& folder)
{
    gAppDataFolder = AddTrailingSlash(folder, false);
}

std::string GetCurDir()
{
    return plat::GetCurrentDirectory();
}

std::string GetFullPath(std::string const& path)
{
    return ResolvePath(path, GetCurDir());
}

// Joins a relative path to a base. "../a/b.txt" on "C:/x/y" sets "C:" aside and starts with the
// folder "/x/y/"; ".." cuts it to "/x/", "a" makes it "/x/a/", and the result is "C:/x/a/b.txt". A
// path with a drive letter comes back unchanged, its separators included.
std::string ResolvePath(std::string const& path, std::string const& base)
{
    if (HasDriveLetter(path))
        return path;

    // One backslash in either input makes the whole result use backslashes.
    bool const backslashes = path.find('\\') != std::string::npos || base.find('\\') != std::string::npos;
    char const separator = backslashes ? '\\' : '/';

    std::string drive;
    std::string folder = base;
    if (HasDriveLetter(folder)) {
        drive = folder.substr(0, 2);
        folder.erase(0, 2);
    }
    if (!folder.empty() && !EndsInSeparator(folder))
        folder += separator;

    std::string rest = path;
    // Folds in only the leading "." and ".." segments. The first ordinary segment ends the loop
    // and the rest is kept as written: "a/../b" on "/x" gives "/x/a/../b".
    while (!folder.empty()) {
        size_t const cut = rest.find_first_of("\\/");
        if (cut == std::string::npos)
            break;
        std::string const segment = rest.substr(0, cut);
        rest.erase(0, cut + 1);

        if (segment == "..") {
            // The folder ends in a separator; its last segment starts after the
            // separator before that one, or at the start. A last segment that is
            // itself ".." is not removed: the folder climbs one level more.
            size_t const previous
                = folder.size() < 2 ? std::string::npos : folder.find_last_of("\\/", folder.size() - 2);
            size_t const start = previous == std::string::npos ? 0 : previous + 1;
            if (folder.substr(start, folder.size() - 1 - start) == "..")
                folder += std::string("..") + separator;
            else
                folder.erase(start);
        } else if (segment == ".") {
            continue;
        } else if (segment.empty()) {
            // An empty segment comes from a separator at the start, so the path is rooted: the
            // base folder is dropped but its drive stays. "/t/a.txt" on "C:/x" gives "C:/t/a.txt".
            folder = std::string(1, separator);
            break;
        } else {
            folder += segment + separator;
            break;
        }
    }

    std::string result = drive + folder + rest;
    char const other = backslashes ? '/' : '\\';
    std::replace(result.begin(), result.end(), other, separator);
    return result;
}

std::string GetFileName(std::string const& path, bool withoutExtension)
{
    size_t const separator = LastSeparator(path);
    size_t const start = separator == std::string::npos ? 0 : separator + 1;
    std::string name = path.substr(start);
    if (withoutExtension) {
        // Searching the name alone keeps dots in folder names out of it. Only the last extension
        // goes: "x.tar.gz" becomes "x.tar".
        size_t const dot = name.rfind('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    return name;
}

std::string GetFileDir(std::string const& path, bool withSeparator)
{
    size_t const separator = LastSeparator(path);
    if (separator == std::string::npos)
        return std::string();
    return path.substr(0, withSeparator ? separator + 1 : separator);
}

std::string RemoveTrailingSlash(std::string const& path)
{
    return EndsInSeparator(path) ? path.substr(0, path.size() - 1) : path;
}

std::string AddTrailingSlash(std::string const& path, bool backslash)
{
    // An empty path stays empty; a separator added to it would turn it into the root.
    if (path.empty() || EndsInSeparator(path))
        return path;
    return path + (backslash ? '\\' : '/');
}

// Creates parents before children: "a/b/c" makes "a", "a/b" and then "a/b/c". Results are ignored,
// so callers do not learn of a failure here.
void MakeDirectories(std::string const& path)
{
    for (size_t i = 0; i < path.size(); ++i) {
        if (IsSeparator(path[i]) && i > 0)
            plat::MakeDirectory(path.substr(0, i));
    }
    plat::MakeDirectory(path);
}

bool DeleteTree(std::string const& folder)
{
    // Refuses an empty path and one-character paths such as "/" and ".".
    if (folder.size() < 2)
        return false;
    std::string const prefix = AddTrailingSlash(folder, false);
    std::vector<plat::DirectoryEntry> entries;
    if (!plat::ListDirectory(prefix, entries))
        return false;

    bool removedAll = true;
    for (auto const& entry : entries) {
        std::string const name = prefix + entry.m_Name;
        if (!entry.m_IsDirectory) {
            // The delete stands left of && so that it still runs after an earlier failure; as much
            // as possible is removed.
            removedAll = plat::DeleteFile(name) && removedAll;
            continue;
        }
        // The listing follows links, so a link to a folder looks like a folder.
        // Unlinking never removes a real folder: when it succeeds the entry was a
        // link, and the folder it points to, outside this tree, stays untouched.
        if (!plat::DeleteFile(name))
            removedAll = DeleteTree(name) && removedAll;
    }
    // The folder goes last, since it must be empty to be removed.
    return plat::RemoveDirectory(folder) && removedAll;
}

uint64_t GetFileDate(std::string const& fileName)
{
    plat::DirectoryEntry info;
    // A file without information gets the date 0, so ReparseModValues does not take it for a newer
    // one.
    if (!plat::GetFileInfo(fileName, info))
        return 0;
    return static_cast<uint64_t>(info.m_ModifiedSeconds);
}

}
