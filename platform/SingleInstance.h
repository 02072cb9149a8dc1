#pragma once

#include <string>

namespace plat {

// Keeps a second copy of the game from running beside the first. The first
// instance holds a lock on "<folder><name>.lock" and listens on the local socket
// "<folder><name>.socket"; a later instance finds the lock taken, connects and
// sends a short message ("Notify"), so the first one can come to the front. Only
// connections from processes of the same user are accepted. The folder is the
// user's runtime folder (ShellFolders.h), private to the user.
class SingleInstance {
public:
    SingleInstance() = default;
    // Stops listening; the lock goes with the process.
    ~SingleInstance();
    SingleInstance(SingleInstance const&) = delete;
    SingleInstance& operator=(SingleInstance const&) = delete;

    enum class Claim { First, AlreadyRunning };

    // Takes the lock, creating the folder (0700) when needed. A lock that cannot
    // be made at all (no folder, no file) counts as First, so a broken runtime
    // folder never keeps the game from starting.
    Claim ClaimInstance(std::string const& folder, std::string const& name);

    // In a second instance: sends message to the first. False when it cannot be reached.
    bool NotifyFirstInstance(std::string const& message);

    // In the first instance: takes one waiting message without blocking. Messages
    // from another user's process are refused (and not reported). False when none waits.
    bool ReceiveNotification(std::string& message);

    bool IsListening() const { return m_ListenSocket >= 0; }

    // The longest message passed on.
    static constexpr size_t MaxMessageLength = 256;

private:
    void StopListening();

    std::string m_SocketPath;
    int m_LockFile = -1;
    int m_ListenSocket = -1;
};

}
