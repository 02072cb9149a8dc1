#pragma once

#include <cstdint>
#include <string>

// Path helpers. Paths may use backslashes, slashes or both (the data names files
// as properties\resources.xml); the file-system calls resolve them on disk.

namespace Engine {

// The folder the game writes its files to, ending in a separator; empty until
// start-up sets it, so that paths built on it are relative to the working folder.
std::string GetAppDataFolder();
// Stores the folder, adding a slash when it ends in neither a backslash nor a slash.
void SetAppDataFolder(std::string const& folder);

std::string GetCurDir();
// path resolved against the current folder.
std::string GetFullPath(std::string const& path);

// Resolves the leading "." and ".." segments of path against the folder base and
// joins the two. A path with a drive letter is returned as it is, and one that
// starts with a separator keeps only the base's drive. The result uses
// backslashes when either argument holds one, else slashes. From the first
// ordinary segment on, the path is kept as written.
std::string ResolvePath(std::string const& path, std::string const& base);

// The text after the last backslash or slash; withoutExtension also drops the
// text from the last dot after that separator on.
std::string GetFileName(std::string const& path, bool withoutExtension = false);
// The text before the last backslash or slash, with that separator when
// withSeparator is set; empty when there is no separator.
std::string GetFileDir(std::string const& path, bool withSeparator = false);

// Drops one final backslash or slash.
std::string RemoveTrailingSlash(std::string const& path);
// Appends a backslash (backslash set) or a slash unless the path is empty or
// already ends in a separator.
std::string AddTrailingSlash(std::string const& path, bool backslash = false);

// Creates every folder along the path; folders that exist and prefixes that are
// no folder (an empty one, a drive) are passed over without complaint.
void MakeDirectories(std::string const& path);

// Removes the folder with every file and folder in it. True only when all of
// them and the folder itself were removed. A link inside the tree is removed as
// a link; what it points to is left alone.
bool DeleteTree(std::string const& folder);

// The file's last change in whole seconds since 1970-01-01 UTC; 0 when there is
// no such file.
uint64_t GetFileDate(std::string const& fileName);

}
