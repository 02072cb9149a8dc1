#pragma once

#include <functional>
#include <string>

namespace kelvo::save {

// Writes a save: opens g_Writer on path with whole-text scrambling, lets
// saveRoots save the root objects (each saves what it owns) and closes the
// writer, which replaces the file atomically and keeps the previous one as the
// backup. False when the file could not be written or saveRoots threw (its rows
// are dropped, logged); the old save stays then.
bool WriteSaveFile(std::string const& path, std::function<void()> const& saveRoots);

// Loads a save written by WriteSaveFile: unscrambles the file, loads it into
// g_Reader and lets loadRoots create the root objects and load them from their
// rows. A file that does not parse, or whose objects refuse to load (a type that
// cannot be created), is refused as a whole: it is kept as "<path>.bad" for a
// developer and the backup is loaded instead. A file that is there but cannot
// be read (no permission) is left as it is and neither it nor its backup is
// loaded; the next write does not replace it either. False when nothing loads;
// error then says why. Every refused or unreadable file is reported in the log
// (output.txt).
// missing, when given, tells whether neither the file nor its backup is there.
bool LoadSaveFile(
    std::string const& path, std::function<void()> const& loadRoots, std::string& error, bool* missing = nullptr);

// The player is told once a run of a problem with the saves that costs them
// something: the game's message dialog of that name (a "dialog" description)
// opens as soon as the game can show it. Only the first problem of a run is
// kept; the log has every one.
constexpr char const* kSaveFailedDialog = "save_failed";
constexpr char const* kProfilesDroppedDialog = "profiles_dropped";
void TellPlayer(char const* dialogName);
// The dialog to show, once: empty afterwards and while there is none.
std::string TakePlayerNotice();

}
