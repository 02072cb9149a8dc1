/*
 * Points descriptor 1 at a new file, flushing stdout first so that text already buffered still
 * reaches the old destination.
 */
#include "platform/StandardOutput.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace plat {

bool RedirectStandardOutput(std::string const& path)
{
    int const file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0)
        return false;
    std::fflush(stdout);
    bool const redirected = ::dup2(file, STDOUT_FILENO) >= 0;
    ::close(file);
    return redirected;
}

}
