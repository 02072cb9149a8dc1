#include "platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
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
    // mkstemp makes a new file of mode 0600 with a name no other writer uses.
    std::vector<char> temporary(path.begin(), path.end());
    for (char const character : std::string(".XXXXXX"))
        temporary.push_back(character);
    temporary.push_back('\0');
    int const descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    std::string const temporaryName = temporary.data();
    Reached(AtomicWriteStep::TemporaryCreated);

    size_t const half = contents.size() / 2;
    bool good = WriteAll(descriptor, contents.data(), half);
    if (good)
        Reached(AtomicWriteStep::HalfWritten);
    good = good && WriteAll(descriptor, contents.data() + half, contents.size() - half);
    if (good)
        Reached(AtomicWriteStep::Written);
    good = good && fsync(descriptor) == 0;
    good = close(descriptor) == 0 && good;
    if (!good) {
        unlink(temporaryName.c_str());
        return false;
    }
    Reached(AtomicWriteStep::Flushed);

    // The old file stays under its own name while it also becomes the backup, so
    // there is no moment without it. Where hard links are not available it is
    // moved instead; a load then finds the backup.
    if (Exists(path)) {
        std::string const backup = BackupFileName(path);
        unlink(backup.c_str());
        if (link(path.c_str(), backup.c_str()) != 0 && rename(path.c_str(), backup.c_str()) != 0) {
            unlink(temporaryName.c_str());
            return false;
        }
    }
    Reached(AtomicWriteStep::BackupKept);

    if (rename(temporaryName.c_str(), path.c_str()) != 0) {
        unlink(temporaryName.c_str());
        return false;
    }
    Reached(AtomicWriteStep::Renamed);

    FlushFolder(FolderOf(path));
    Reached(AtomicWriteStep::FolderFlushed);
    return true;
}

AtomicLoadSource LoadFileWithBackup(
    std::string const& path, std::string& contents, std::function<bool(std::string const&)> const& accept)
{
    auto const good = [&accept](std::string const& bytes) { return !accept || accept(bytes); };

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
