#pragma once

#include <functional>
#include <string>

namespace plat {

// The one way the game writes a file it must not lose (saves, settings): a crash
// at any moment leaves the old or the new file, never a mix or nothing.
//
// A write puts the contents in a temporary file in the same folder (mode 0600),
// flushes it to disk, keeps the file it replaces as "<path>.bak" and renames the
// temporary file over "<path>". A load that finds "<path>" missing or refused by
// the caller's check reads "<path>.bak" instead, and keeps a refused file as
// "<path>.bad" for a developer to look at.
//
// A file that is there but cannot be read (no permission, not a regular file) may
// hold the user's data all the same: a load leaves it as it is and reads nothing,
// and a write does not replace it.

// Writes contents to path as described above. False (and the old file untouched)
// when any step fails.
bool WriteFileAtomically(std::string const& path, std::string const& contents);

// Where a load found its contents.
// Unreadable: path is there but cannot be read; neither it nor its backup is used.
enum class AtomicLoadSource { None, Main, Backup, Unreadable };

// Reads path, or its backup when path is missing or accept refuses its contents.
// accept sees the bytes and says whether they are a good file; it may be empty
// (every readable file is good). On Backup the refused main file, if there was
// one, has been moved to "<path>.bad". On None and Unreadable, contents is empty.
// The first load of a path in a run also deletes the temporary files that
// writes of it killed half-way left behind.
AtomicLoadSource LoadFileWithBackup(
    std::string const& path, std::string& contents, std::function<bool(std::string const&)> const& accept = {});

// False, with the reason, for a file that is there but cannot be read (no
// permission, not a regular file). A missing file is not a failure.
bool CanReadFile(std::string const& path, std::string& reason);

// The names a write and a load use beside path.
std::string BackupFileName(std::string const& path);
std::string DamagedFileName(std::string const& path);

// The steps of a write, in order. A test installs a hook that runs after each
// step (and may end the process there) to prove that no crash loses the file.
enum class AtomicWriteStep {
    TemporaryCreated, // the empty temporary file exists
    HalfWritten, // the first half of the contents is in the temporary file
    Written, // all of it
    Flushed, // the temporary file is on disk
    BackupKept, // the old file is also reachable as the backup
    Renamed, // the temporary file has replaced the old one
    FolderFlushed, // the folder's new entries are on disk
};
using AtomicWriteHook = void (*)(AtomicWriteStep step);

// Installs the hook (null removes it); returns the one installed before.
AtomicWriteHook SetAtomicWriteHook(AtomicWriteHook hook);

}
