// Opening web pages: only http and https addresses, handed to xdg-open as one
// argument, never through a shell.
#include "platform/Shell.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

using namespace Engine::Testing;

namespace {

// Each row goes through the same check, and a failing row prints its address. The rows vary one
// thing at a time: an upper-case scheme passes, a scheme with no host does not, and a space or
// line break makes an otherwise good address fail.
TEST(ShellTest, OnlyPlainWebAddressesCanBeOpened)
{
    struct Case {
        char const* m_Url;
        bool m_Openable;
    };
    for (Case const& c : {
             Case{ "http://example.org/", true },
             Case{ "https://example.org/a?b=c&d=$(id)", true },
             Case{ "HTTPS://Example.org", true },
             Case{ "http://", false },
             Case{ "file:///etc/passwd", false },
             Case{ "javascript:alert(1)", false },
             Case{ "-n http://example.org", false },
             Case{ "http://example.org/ --help", false },
             Case{ "http://example.org/\nsecond", false },
             Case{ "ftp://example.org", false },
             Case{ "", false },
         }) {
        EXPECT_EQ(plat::IsOpenableURL(c.m_Url), c.m_Openable) << c.m_Url;
    }
    // 5007 plain characters in all, so only the length can be the reason for the refusal.
    EXPECT_FALSE(plat::IsOpenableURL("http://" + std::string(5000, 'a')));
    // OpenURL has to refuse by itself, whether or not its caller asked IsOpenableURL first.
    EXPECT_FALSE(plat::OpenURL("file:///etc/passwd"));
}

class OpenURLTest : public UserFoldersTest { };

TEST_F(OpenURLTest, TheAddressReachesTheLauncherAsOneUntouchedArgument)
{
    // A stand-in launcher that writes down what it was given.
    std::filesystem::path bin = m_Root / "bin";
    std::filesystem::path out = m_Root / "opened.txt";
    // The script writes the argument count and the first argument to a .part file and then renames
    // it, so the waiting loop below can't see a half-written result.
    WriteFile(bin / "xdg-open",
        "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + out.string() + ".part'\nmv '" + out.string() + ".part' '"
            + out.string() + "'\n");
    chmod((bin / "xdg-open").c_str(), 0700);
    std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

    std::string url = "https://example.org/a?b='c'&d=$(touch${IFS}pwned);e=`id`";
    ASSERT_TRUE(plat::OpenURL(url));
    // The launcher may still be running when OpenURL returns, so this waits up to 500 x 10 ms,
    // five seconds, for its file.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    setenv("PATH", oldPath.c_str(), 1);
    // The 1 is the script's argument count: an address split at a blank or quote would give
    // another number or a shorter text.
    EXPECT_EQ(ReadFile(out), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

}
