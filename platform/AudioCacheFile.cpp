/*
 * Writes sound cache files private to the user and reads the change time of source files. Both
 * functions resolve the name through ResolveFileName first.
 */
#include "platform/AudioCacheFile.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

bool WriteSoundCacheFile(std::string const& name, void const* bytes, size_t size)
{
    std::string const resolved = ResolveFileName(name);
    int const file = open(resolved.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0)
        return false;
    // A file that existed before keeps its mode through O_TRUNC.
    bool ok = fchmod(file, 0600) == 0;
    char const* next = static_cast<char const*>(bytes);
    size_t left = size;
    while (ok && left > 0) {
        ssize_t const written = write(file, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a failure, so the loop cannot run forever.
        if (written <= 0) {
            ok = false;
            break;
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (close(file) != 0)
        ok = false;
    if (!ok)
        unlink(resolved.c_str());
    return ok;
}

bool GetSourceFileTime(std::string const& name, uint64_t& fileTime)
{
    fileTime = 0;
    struct stat status { };
    if (stat(ResolveFileName(name).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // Seconds between 1601-01-01 and 1970-01-01.
    constexpr int64_t kEpochDifference = 11644473600;
    int64_t const seconds = static_cast<int64_t>(status.st_mtim.tv_sec) + kEpochDifference;
    // Seconds become 100-ns units, and a smaller remainder is dropped: 1970-01-01 plus 250 ns
    // gives 116444736000000002.
    fileTime = static_cast<uint64_t>(seconds) * 10000000u + static_cast<uint64_t>(status.st_mtim.tv_nsec / 100);
    return true;
}

}
