/*
 * Checks a web address and starts the desktop's launcher with it as a single argument. OpenURL
 * does not wait for the launcher: a detached thread collects its exit status.
 */
#include "platform/Shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

extern char** environ;

namespace plat {

namespace {
    constexpr size_t MaxURLLength = 4096;

    // Only text is lowered, so prefix has to be given in lower case.
    bool StartsWithNoCase(std::string const& text, char const* prefix)
    {
        for (size_t i = 0; prefix[i] != 0; ++i) {
            if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
                return false;
        }
        return true;
    }
}

bool IsOpenableURL(std::string const& url)
{
    if (url.size() > MaxURLLength)
        return false;
    size_t hostStart = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
    if (hostStart == 0 || hostStart == url.size())
        return false;
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

bool OpenURL(std::string const& url)
{
    if (!IsOpenableURL(url))
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The launcher gets an empty standard input, so it cannot read from the terminal the game was
    // started in.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    char program[] = "xdg-open";
    std::string argument = url;
    char* arguments[] = { program, argument.data(), nullptr };
    pid_t child = 0;
    int result = posix_spawnp(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        return false;
    // The launcher returns quickly; collect it so it leaves no zombie behind.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

}
