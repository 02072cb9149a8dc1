#pragma once

#include <string>

namespace plat {

// Where the game keeps its files on Linux, in one place:
// - settings under $XDG_CONFIG_HOME/<company>/<product>/ (~/.config without it);
// - everything else it writes (saves, logs, demos, caches) under
//   $XDG_DATA_HOME/<company>/<product>/ (~/.local/share without it);
// - sockets and locks of the running game under $XDG_RUNTIME_DIR/<company>/<product>/,
//   or the data folder when the session has no runtime folder.
// Folders are made private to the user (0700) and files 0600. Company and
// product names are the engine's Windows-1252 texts.

// The three base folders, without a trailing slash; empty when neither the
// variable nor $HOME tells one.
std::string GetConfigHome();
std::string GetDataHome();
std::string GetRuntimeHome();

// base/<company>/<product>/ with a trailing slash; empty when the base is empty
// or either name cannot be a folder name (IsSafeFolderName). Nothing is created.
std::string GetConfigFolder(std::string const& company, std::string const& product);
std::string GetUserDataFolder(std::string const& company, std::string const& product);
std::string GetUserRuntimeFolder(std::string const& company, std::string const& product);

// A name that stays one folder below its parent: not empty, not "." or "..",
// without '/' or control characters.
bool IsSafeFolderName(std::string const& name);

// Makes every missing folder along path with mode 0700 (existing folders keep
// their mode). True when path is a folder afterwards.
bool MakePrivateFolders(std::string const& path);

}
