#include "platform/AtomicFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

    std::atomic<AtomicWriteHook> gWriteHook{ nullptr };

    void Reached(AtomicWriteStep step)
    {
        if (AtomicWriteHook hook = gWriteHook.load())
            hook(step);
    }

    bool WriteAll(int descriptor, char const* data, size_t size)
    {
        while (size > 0) {
            ssize_t const written = write(descriptor, data, size);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            data += written;
            size -= static_cast<size_t>(written);
        }
        return true;
    }

    // Reads the whole file; false when it cannot be opened or read.
    bool ReadAll(std::string const& path, std::string& contents)
    {
        contents.clear();
        int const descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        char buffer[65536];
        bool good = true;
        for (;;) {
            ssize_t const count = read(descriptor, buffer, sizeof buffer);
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                good = false;
                break;
            }
            if (count == 0)
                break;
            contents.append(buffer, static_cast<size_t>(count));
        }
        close(descriptor);
        if (!good)
            contents.clear();
        return good;
    }

    std::string FolderOf(std::string const& path)
    {
        size_t const slash = path.rfind('/');
        if (slash == std::string::npos)
            return ".";
        return slash == 0 ? "/" : path.substr(0, slash);
    }

    void FlushFolder(std::string const& folder)
    {
        int const descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return;
        fsync(descriptor);
        close(descriptor);
    }

    bool Exists(std::string const& path)
    {
        struct stat status { };
        return lstat(path.c_str(), &status) == 0;
    }

    // mkstemp's six characters.
    constexpr size_t kTemporaryMarkLength = 6;
    char const kStagedBackupSuffix[] = ".bak";

    // Whether name is base, a dot and the six characters of a temporary file, with
    // suffix after them.
    bool IsTemporaryName(std::string const& name, std::string const& base, char const* suffix)
    {
        size_t const suffixLength = std::strlen(suffix);
        if (name.size() != base.size() + 1 + kTemporaryMarkLength + suffixLength
            || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.'
            || name.compare(name.size() - suffixLength, suffixLength, suffix) != 0)
            return false;
        for (size_t i = base.size() + 1; i < base.size() + 1 + kTemporaryMarkLength; ++i) {
            if (!std::isalnum(static_cast<unsigned char>(name[i])))
                return false;
        }
        return true;
    }

    // Deletes what killed writes of path left: a temporary file is its writer's
    // (locked) until the write ends, so one that can be locked has no writer any
    // more; a staged backup link goes once its temporary file is gone. Once a path
    // a run.
    void RemoveStaleTemporaries(std::string const& path)
    {
        // Never destroyed: settings are still written while the program exits.
        static std::mutex* const mutex = new std::mutex;
        static std::set<std::string>* const cleaned = new std::set<std::string>;
        {
            std::lock_guard<std::mutex> lock(*mutex);
            if (!cleaned->insert(path).second)
                return;
        }
        std::string const folder = FolderOf(path);
        size_t const slash = path.rfind('/');
        std::string const base = slash == std::string::npos ? path : path.substr(slash + 1);
        DIR* directory = opendir(folder.c_str());
        if (!directory)
            return;
        std::vector<std::string> temporaries;
        std::vector<std::string> staged;
        while (dirent const* entry = readdir(directory)) {
            std::string const name = entry->d_name;
            if (IsTemporaryName(name, base, ""))
                temporaries.push_back(folder + "/" + name);
            else if (IsTemporaryName(name, base, kStagedBackupSuffix))
                staged.push_back(folder + "/" + name);
        }
        closedir(directory);
        for (std::string const& temporary : temporaries) {
            int const descriptor = open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            if (descriptor < 0)
                continue;
            if (flock(descriptor, LOCK_EX | LOCK_NB) == 0)
                unlink(temporary.c_str());
            close(descriptor);
        }
        for (std::string const& link : staged) {
            if (!Exists(link.substr(0, link.size() - std::strlen(kStagedBackupSuffix))))
                unlink(link.c_str());
        }
    }

}

bool CanReadFile(std::string const& path, std::string& reason)
{
    int const descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return true;
        reason = std::strerror(errno);
        return false;
    }
    struct stat status { };
    bool const regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    close(descriptor);
    if (!regular)
        reason = "not a regular file";
    return regular;
}

std::string BackupFileName(std::string const& path)
{
    return path + ".bak";
}

std::string DamagedFileName(std::string const& path)
{
    return path + ".bad";
}

AtomicWriteHook SetAtomicWriteHook(AtomicWriteHook hook)
{
    return gWriteHook.exchange(hook);
}

bool WriteFileAtomically(std::string const& path, std::string const& contents)
{
    if (path.empty())
        return false;
    std::string reason;
    if (!CanReadFile(path, reason)) {
        // It may hold the user's data: it is not replaced by what the game made
        // without it.
        errno = EACCES;
        return false;
    }
    // mkstemp makes a new file of mode 0600 with a name no other writer uses. It
    // stays locked while this write lasts, so a later run can tell a killed
    // write's temporary file from a running one's.
    std::vector<char> temporary(path.begin(), path.end());
    temporary.push_back('.');
    temporary.insert(temporary.end(), kTemporaryMarkLength, 'X');
    temporary.push_back('\0');
    int const descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    flock(descriptor, LOCK_EX);
    std::string const temporaryName = temporary.data();
    auto const fail = [&] {
        unlink(temporaryName.c_str());
        close(descriptor);
        return false;
    };
    Reached(AtomicWriteStep::TemporaryCreated);

    size_t const half = contents.size() / 2;
    if (!WriteAll(descriptor, contents.data(), half))
        return fail();
    Reached(AtomicWriteStep::HalfWritten);
    if (!WriteAll(descriptor, contents.data() + half, contents.size() - half))
        return fail();
    Reached(AtomicWriteStep::Written);
    if (fsync(descriptor) != 0)
        return fail();
    Reached(AtomicWriteStep::Flushed);

    // The old file stays under its own name while it also becomes the backup,
    // and the backup is replaced in one rename, so there is no moment without
    // either. Where hard links are not available the old file is moved instead;
    // a load then finds the backup.
    if (Exists(path)) {
        std::string const backup = BackupFileName(path);
        std::string const staged = temporaryName + kStagedBackupSuffix;
        bool const linked = link(path.c_str(), staged.c_str()) == 0;
        if (linked ? rename(staged.c_str(), backup.c_str()) != 0 : rename(path.c_str(), backup.c_str()) != 0) {
            if (linked)
                unlink(staged.c_str());
            return fail();
        }
    }
    Reached(AtomicWriteStep::BackupKept);

    if (rename(temporaryName.c_str(), path.c_str()) != 0)
        return fail();
    Reached(AtomicWriteStep::Renamed);
    // The contents are on disk since the flush; closing only ends the lock.
    close(descriptor);

    FlushFolder(FolderOf(path));
    Reached(AtomicWriteStep::FolderFlushed);
    return true;
}

AtomicLoadSource LoadFileWithBackup(
    std::string const& path, std::string& contents, std::function<bool(std::string const&)> const& accept)
{
    auto const good = [&accept](std::string const& bytes) { return !accept || accept(bytes); };

    RemoveStaleTemporaries(path);
    std::string reason;
    if (!CanReadFile(path, reason)) {
        contents.clear();
        return AtomicLoadSource::Unreadable;
    }
    if (ReadAll(path, contents)) {
        if (good(contents))
            return AtomicLoadSource::Main;
        rename(path.c_str(), DamagedFileName(path).c_str());
    }
    if (ReadAll(BackupFileName(path), contents) && good(contents))
        return AtomicLoadSource::Backup;
    contents.clear();
    return AtomicLoadSource::None;
}

}
