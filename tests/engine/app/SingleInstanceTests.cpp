// The guard against a second copy of the game.
#include "platform/SingleInstance.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using plat::SingleInstance;

using namespace Engine::Testing;

namespace {

class SingleInstanceTest : public UserFoldersTest {
protected:
    // Nothing creates this folder beforehand, so a successful claim shows that ClaimInstance makes
    // the missing levels itself.
    std::string Folder() const { return (Runtime() / "Studio" / "Game").string(); }
};

TEST_F(SingleInstanceTest, TheSecondInstanceFindsTheFirstAndHandsItsMessageOver)
{
    SingleInstance first;
    ASSERT_EQ(first.ClaimInstance(Folder(), "GameMutex"), SingleInstance::Claim::First);
    EXPECT_TRUE(first.IsListening());
    EXPECT_EQ(Mode(Folder()), 0700u);

    std::string message;
    // With nobody connected the call has to return false at once. Waiting for a peer here would
    // hang the test, and a game that polls it.
    EXPECT_FALSE(first.ReceiveNotification(message));

    SingleInstance second;
    // Both objects live in one process, so the claim must belong to the object. A POSIX record
    // lock, which belongs to the process, would let this second claim succeed.
    ASSERT_EQ(second.ClaimInstance(Folder(), "GameMutex"), SingleInstance::Claim::AlreadyRunning);
    EXPECT_FALSE(second.IsListening());
    ASSERT_TRUE(second.NotifyFirstInstance("NotifyGame"));

    ASSERT_TRUE(first.ReceiveNotification(message));
    EXPECT_EQ(message, "NotifyGame");
    // A message is handed out once; the next call finds nothing waiting.
    EXPECT_FALSE(first.ReceiveNotification(message));
}

TEST_F(SingleInstanceTest, AnInstanceThatEndedLeavesTheWayFree)
{
    {
        // The inner scope ends this object before the next claim, so its destructor has to give
        // the claim up.
        SingleInstance earlier;
        ASSERT_EQ(earlier.ClaimInstance(Folder(), "GameMutex"), SingleInstance::Claim::First);
    }
    SingleInstance later;
    EXPECT_EQ(later.ClaimInstance(Folder(), "GameMutex"), SingleInstance::Claim::First);
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashedRunIsReplaced)
{
    // A crash leaves the socket file behind but not the lock.
    WriteFile(Folder() + "/GameMutex.socket", "stale");
    // An ordinary file stands where the socket belongs. Binding to an existing path fails, so the
    // claim has to remove it before it can listen.
    SingleInstance first;
    ASSERT_EQ(first.ClaimInstance(Folder(), "GameMutex"), SingleInstance::Claim::First);
    EXPECT_TRUE(first.IsListening());

    SingleInstance second;
    ASSERT_EQ(second.ClaimInstance(Folder(), "GameMutex"), SingleInstance::Claim::AlreadyRunning);
    EXPECT_TRUE(second.NotifyFirstInstance("Notify"));
    std::string message;
    EXPECT_TRUE(first.ReceiveNotification(message));
}

TEST_F(SingleInstanceTest, ALongMessageIsCutAndAnEmptyConnectionIgnored)
{
    SingleInstance first;
    ASSERT_EQ(first.ClaimInstance(Folder(), "GameMutex"), SingleInstance::Claim::First);

    // A peer that connects and says nothing.
    int silent = socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed first, because the copy below brings no terminating null for the path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = Folder() + "/GameMutex.socket";
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closed before the first instance has accepted it, so this empty connection waits in the
    // queue ahead of the real message.
    close(silent);

    SingleInstance second;
    second.ClaimInstance(Folder(), "GameMutex");
    ASSERT_TRUE(second.NotifyFirstInstance(std::string(5000, 'x')));
    std::string message;
    // A single call has to pass over the silent connection and still deliver the message behind
    // it.
    ASSERT_TRUE(first.ReceiveNotification(message));
    // Of the 5000 characters sent exactly the maximum arrives: the rest is dropped and the message
    // is not refused.
    EXPECT_EQ(message.size(), SingleInstance::MaxMessageLength);
}

TEST_F(SingleInstanceTest, AnUnusableFolderDoesNotKeepTheGameFromStarting)
{
    WriteFile(Runtime() / "file", "not a folder");
    SingleInstance instance;
    // A regular file can't have a folder below it, so neither lock nor socket can be made. The
    // claim still answers First, at the price that no later instance can reach this one.
    EXPECT_EQ(
        instance.ClaimInstance((Runtime() / "file" / "below").string(), "GameMutex"), SingleInstance::Claim::First);
    EXPECT_FALSE(instance.IsListening());
}

}
