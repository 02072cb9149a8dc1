// The display's identity: read without mapping a GL driver, the same on every
// read of one machine, another when the card, its kernel driver, the installed
// GL driver or the environment that picks one changes.
#include "platform/gl/DisplayIdentity.h"
#include "platform/gl/GLContext.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using Engine::Testing::ReadFile;
using Engine::Testing::ScratchFolder;

namespace {

// Sets an environment variable while it lives, and puts back what was there.
class ScopedVariable {
public:
    // A null value removes the variable for the lifetime of the object.
    ScopedVariable(char const* name, char const* value)
        : m_Name(name)
    {
        // The old value is copied before the change, since setenv and unsetenv may invalidate the
        // pointer that getenv returned.
        char const* old = std::getenv(name);
        m_Had = old != nullptr;
        if (old)
            m_Old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        // A variable that was set but empty is put back as empty, and one that was unset is
        // removed again. m_Old alone couldn't tell the two apart.
        if (m_Had)
            setenv(m_Name.c_str(), m_Old.c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }

private:
    std::string m_Name;
    std::string m_Old;
    bool m_Had = false;
};

// A machine with an Intel card (its render node and a connector beside it),
// Mesa's GL libraries and DRI driver installed, an unrelated library in the
// same folder and the EGL vendor file.
void LayOutMachine(ScratchFolder const& machine)
{
    std::string const card = "sys/class/drm/card0/device/";
    // Each value ends in a newline, as in sysfs. The identity is expected to list them joined by
    // spaces, without the newlines.
    for (auto const& [name, value] : { std::pair{ "vendor", "0x8086" }, { "device", "0x46a6" },
             { "subsystem_vendor", "0x17aa" }, { "subsystem_device", "0x22e7" }, { "revision", "0x0c" } })
        machine.Write(card + name, std::string(value) + "\n");
    // Both driver folders exist from the start, so a case can rebind the card by changing only its
    // link.
    fs::create_directories(machine.Path("sys/bus/pci/drivers/i915"));
    fs::create_directories(machine.Path("sys/bus/pci/drivers/xe"));
    // A relative target is resolved from the folder that holds the link: four levels up from
    // device is sys. The driver's name, i915, is the last part of the target.
    fs::create_directory_symlink("../../../../bus/pci/drivers/i915", machine.Path(card + "driver"));
    fs::create_directory_symlink("card0", machine.Path("sys/class/drm/renderD128"));
    machine.Write("sys/class/drm/card0-HDMI-A-1/status", "connected\n");
    machine.Write("usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0.0.0", "glx");
    // The usual library layout: the short name is a link, and an update replaces the file behind
    // it.
    fs::create_symlink("libGLX_mesa.so.0.0.0", machine.Path("usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0"));
    machine.Write("usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", "llvm");
    machine.Write("usr/lib/x86_64-linux-gnu/libz.so.1", "zlib");
    machine.Write("usr/lib/x86_64-linux-gnu/dri/iris_dri.so", "iris");
    machine.Write("usr/share/glvnd/egl_vendor.d/50_mesa.json", "{}");
    // A merged installation: /lib leads into /usr/lib.
    fs::create_directory_symlink("usr/lib", machine.Path("lib"));
}

// Gives the file another last-write time.
void Touch(std::string const& path, long seconds)
{
    // The first entry is the access time, the second the last-write time.
    struct timespec const times[2] = { { seconds, 0 }, { seconds, 0 } };
    // A failed ASSERT returns only from this helper. The test that called it records the failure
    // and goes on.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

}

TEST(DisplayIdentity, FollowsTheCardTheDriverAndItsChoiceButNothingElse)
{
    // The identity depends on both variables, so they are fixed here whatever the caller's
    // environment holds, and restored at the end.
    ScopedVariable headless("SDL_VIDEODRIVER", "offscreen");
    ScopedVariable gallium("GALLIUM_DRIVER", nullptr);
    struct Case {
        char const* m_Change;
        std::function<void(ScratchFolder const&)> m_Apply;
        bool m_Differs;
    };
    // Some of the cases capture this string by reference, so it must outlive the table.
    std::string const lib = "usr/lib/x86_64-linux-gnu/";
    Case const cases[] = {
        { "nothing", [](ScratchFolder const&) {}, false },
        { "another device id", [](ScratchFolder const& m) { m.Write("sys/class/drm/card0/device/device", "0x46a8\n"); },
            true },
        { "another board of the same chip",
            [](ScratchFolder const& m) { m.Write("sys/class/drm/card0/device/subsystem_device", "0x22e8\n"); }, true },
        { "another kernel driver bound",
            [](ScratchFolder const& m) {
                // The old link has to go first, because a symlink can't be created over an
                // existing name.
                fs::remove(m.Path("sys/class/drm/card0/device/driver"));
                fs::create_directory_symlink(
                    "../../../../bus/pci/drivers/xe", m.Path("sys/class/drm/card0/device/driver"));
            },
            true },
        { "a second card", [](ScratchFolder const& m) { m.Write("sys/class/drm/card1/device/vendor", "0x10de\n"); },
            true },
        { "a connector plugged in",
            [](ScratchFolder const& m) { m.Write("sys/class/drm/card0-HDMI-A-1/status", "disconnected\n"); }, false },
        { "an updated DRI driver", [&](ScratchFolder const& m) { m.Write(lib + "dri/iris_dri.so", "iris 2"); }, true },
        { "a DRI driver added", [&](ScratchFolder const& m) { m.Write(lib + "dri/radeonsi_dri.so", "si"); }, true },
        { "a library rewritten in place",
            [&](ScratchFolder const& m) { Touch(m.Path(lib + "libLLVM-15.so.1"), 1700000000); }, true },
        { "a library reinstalled alike",
            [&](ScratchFolder const& m) {
                std::string const path = m.Path(lib + "libGLX_mesa.so.0.0.0");
                struct stat before;
                ASSERT_EQ(stat(path.c_str(), &before), 0);
                // Renaming instead of deleting keeps the old file's inode in use, so the new file
                // must get another. Name, size, content and the second of the last write are all
                // the same as before, yet the identity has to change.
                fs::rename(path, path + ".old");
                m.Write(lib + "libGLX_mesa.so.0.0.0", "glx");
                Touch(path, before.st_mtim.tv_sec);
            },
            true },
        { "an EGL vendor added", [](ScratchFolder const& m) { m.Write("etc/glvnd/egl_vendor.d/10_nvidia.json", "{}"); },
            true },
        { "an unrelated library updated", [&](ScratchFolder const& m) { m.Write(lib + "libz.so.1", "zlib 2"); },
            false },
        { "another driver chosen", [](ScratchFolder const&) { setenv("GALLIUM_DRIVER", "softpipe", 1); }, true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_Change);
        // Every case gets a fresh machine, so changes don't add up and the order of the table
        // doesn't matter.
        ScratchFolder machine;
        LayOutMachine(machine);
        std::string const root = machine.Root().string();
        std::string const before = plat::ReadDisplayIdentity(root);
        // Shows that the card was really read. Without this, an identity that came back empty
        // would satisfy every case that expects no difference.
        EXPECT_NE(before.find("0x8086 0x46a6 0x17aa 0x22e7 0x0c i915"), std::string::npos) << before;
        c.m_Apply(machine);
        std::string const after = plat::ReadDisplayIdentity(root);
        EXPECT_EQ(after != before, c.m_Differs) << before << "---\n" << after;
        // The last case sets this variable in the process itself, which a new scratch folder
        // doesn't undo.
        unsetenv("GALLIUM_DRIVER");
    }
}

TEST(DisplayIdentity, NamesHowTheDisplayIsReached)
{
    ScratchFolder machine;
    LayOutMachine(machine);
    std::string const root = machine.Root().string();
    // DISPLAY is the same for both reads, which leaves SDL_VIDEODRIVER as the only difference
    // between them.
    ScopedVariable display("DISPLAY", ":99");
    std::string headless, x11;
    {
        ScopedVariable driver("SDL_VIDEODRIVER", "dummy");
        headless = plat::ReadDisplayIdentity(root);
    }
    {
        ScopedVariable driver("SDL_VIDEODRIVER", "x11");
        x11 = plat::ReadDisplayIdentity(root);
    }
    EXPECT_NE(headless, x11);
}

TEST(DisplayIdentity, TheSystemsOwnIsReadWithoutADriverAndStaysOnceOneRuns)
{
    ScopedVariable headless("SDL_VIDEODRIVER", "offscreen");
    std::string const identity = plat::ReadDisplayIdentity();
    EXPECT_EQ(identity, plat::ReadDisplayIdentity());
    // The maps file lists each library loaded into this process. It has to be read before the
    // context is created below, since that may load the driver.
    std::istringstream maps(ReadFile("/proc/self/maps"));
    for (std::string line; std::getline(maps, line);) {
        for (char const* driver : { "mesa", "_dri.so", "gallium", "libglapi", "libLLVM" })
            EXPECT_EQ(line.find(driver), std::string::npos) << line;
    }
    // Results stored by a process that had started the driver are found by
    // one that has not.
    std::string reason;
    auto context = plat::GLContext::CreateHeadless(reason);
    if (!context)
        GTEST_SKIP() << "no OpenGL here: " << reason;
    // The string compared was read before the context existed, so a running driver must not add
    // anything to the identity.
    EXPECT_EQ(plat::ReadDisplayIdentity(), identity);
}
