#include "platform/gl/DisplayIdentity.h"

#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <link.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {
    // Where distributions install the GL driver stack.
    char const* const kLibraryFolders[] = { "/usr/lib/x86_64-linux-gnu", "/lib/x86_64-linux-gnu", "/usr/lib64",
        "/lib64", "/usr/lib", "/lib", "/usr/local/lib/x86_64-linux-gnu", "/usr/local/lib64", "/usr/local/lib" };
    // The libraries of a library folder that belong to a GL driver: the
    // dispatch libraries and Mesa's or a vendor's driver with what it loads.
    char const* const kDriverLibraries[]
        = { "libGL", "libEGL", "libOpenGL", "libgallium", "libglapi", "libLLVM", "libdrm", "libgbm", "libnvidia-" };
    // Folders of a library folder whose every file is a GL driver.
    char const* const kDriverFolders[] = { "dri", "gbm" };
    // Where EGL's dispatch finds the vendors it may load.
    char const* const kVendorFolders[]
        = { "/usr/share/glvnd/egl_vendor.d", "/etc/glvnd/egl_vendor.d", "/usr/local/share/glvnd/egl_vendor.d" };
    // The variables through which a user or a launcher picks the GL driver or
    // its library, or steers what it reports.
    char const* const kDriverVariables[] = { "LIBGL_ALWAYS_SOFTWARE", "LIBGL_ALWAYS_INDIRECT", "LIBGL_DRIVERS_PATH",
        "LIBGL_DRI3_DISABLE", "GALLIUM_DRIVER", "MESA_LOADER_DRIVER_OVERRIDE", "MESA_GL_VERSION_OVERRIDE", "DRI_PRIME",
        "__GLX_VENDOR_LIBRARY_NAME", "__EGL_VENDOR_LIBRARY_FILENAMES", "__EGL_VENDOR_LIBRARY_DIRS",
        "__NV_PRIME_RENDER_OFFLOAD", "__NV_PRIME_RENDER_OFFLOAD_PROVIDER", "EGL_PLATFORM", "LD_LIBRARY_PATH",
        "SDL_VIDEO_GL_DRIVER", "SDL_VIDEO_X11_FORCE_EGL" };

    bool StartsWith(std::string const& text, char const* prefix)
    {
        return text.compare(0, std::strlen(prefix), prefix) == 0;
    }

    // The names in the folder, sorted, without "." and ".."; none when it
    // cannot be read.
    std::vector<std::string> FolderNames(std::string const& folder)
    {
        std::vector<std::string> names;
        if (DIR* directory = opendir(folder.c_str())) {
            while (dirent const* entry = readdir(directory)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, ".."))
                    names.emplace_back(entry->d_name);
            }
            closedir(directory);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The first line of a small sysfs file; empty when there is none.
    std::string FirstLine(std::string const& path)
    {
        std::ifstream file(path);
        std::string line;
        std::getline(file, line);
        return line;
    }

    // Size, last write and inode of the file a path leads to; what the
    // installation of another build of the same driver changes.
    std::string FileStamp(std::string const& path)
    {
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return {};
        return std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "."
            + std::to_string(info.st_mtim.tv_nsec) + " " + std::to_string(info.st_ino);
    }

    void AddFile(std::string& identity, char const* kind, std::string const& path, std::string const& name)
    {
        std::string stamp = FileStamp(path);
        if (!stamp.empty())
            identity += std::string(kind) + " " + name + " " + stamp + "\n";
    }

    // The card and render nodes; their connectors ("card0-HDMI-A-1") say
    // nothing of the card.
    void AddDevices(std::string& identity, std::string const& root)
    {
        std::string const folder = root + "/sys/class/drm/";
        for (std::string const& name : FolderNames(folder)) {
            if ((!StartsWith(name, "card") && !StartsWith(name, "renderD")) || name.find('-') != std::string::npos)
                continue;
            std::string const device = folder + name + "/device/";
            identity += "device " + name;
            for (char const* id : { "vendor", "device", "subsystem_vendor", "subsystem_device", "revision" })
                identity += " " + FirstLine(device + id);
            char driver[4096];
            ssize_t const length = readlink((device + "driver").c_str(), driver, sizeof(driver) - 1);
            std::string const bound = length > 0 ? std::string(driver, static_cast<size_t>(length)) : std::string();
            identity += " " + bound.substr(bound.find_last_of('/') + 1) + "\n";
        }
    }

    void AddInstalledDrivers(std::string& identity, std::string const& root)
    {
        // Merged installations reach one folder under several names.
        std::set<std::string> seen;
        for (char const* libraries : kLibraryFolders) {
            std::string const folder = root + libraries;
            char* real = realpath(folder.c_str(), nullptr);
            if (!real)
                continue;
            bool const fresh = seen.insert(real).second;
            std::free(real);
            if (!fresh)
                continue;
            for (std::string const& name : FolderNames(folder)) {
                // Shared objects only: a static archive is no driver.
                if (name.find(".so") != std::string::npos
                    && std::any_of(std::begin(kDriverLibraries), std::end(kDriverLibraries),
                        [&](char const* prefix) { return StartsWith(name, prefix); }))
                    AddFile(identity, "library", folder + "/" + name, libraries + ("/" + name));
            }
            for (char const* drivers : kDriverFolders) {
                for (std::string const& name : FolderNames(folder + "/" + drivers))
                    AddFile(identity, "driver", folder + "/" + drivers + "/" + name,
                        libraries + ("/" + std::string(drivers) + "/" + name));
            }
        }
        for (char const* vendors : kVendorFolders) {
            for (std::string const& name : FolderNames(root + vendors))
                AddFile(identity, "vendor", root + vendors + "/" + name, vendors + ("/" + name));
        }
    }

    // The GL and EGL dispatch this process links: another libGL found first
    // on the library path leads to another driver. The vendor libraries the
    // dispatch loads once a context is made are left out (the installed ones
    // are named above), so that the text is the same before and after.
    void AddLoadedLibraries(std::string& identity)
    {
        std::vector<std::string> loaded;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                std::string const path = info->dlpi_name ? info->dlpi_name : "";
                std::string const name = path.substr(path.find_last_of('/') + 1);
                std::string const stem = name.substr(0, name.find(".so"));
                for (char const* dispatch : { "libGL", "libEGL", "libOpenGL", "libGLX", "libGLdispatch" }) {
                    if (stem == dispatch)
                        static_cast<std::vector<std::string>*>(data)->push_back(path);
                }
                return 0;
            },
            &loaded);
        std::sort(loaded.begin(), loaded.end());
        for (std::string const& path : loaded)
            AddFile(identity, "loaded", path, path);
    }

    // How the 3D test reaches the driver: through a windowing system (which
    // may hand it to another vendor's driver) or without any window.
    std::string DisplayKind()
    {
        if (!HasDisplay())
            return "headless";
        if (SDL_WasInit(SDL_INIT_VIDEO))
            return SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        char const* chosen = std::getenv("SDL_VIDEODRIVER");
        if (chosen && *chosen)
            return chosen;
        char const* x11 = std::getenv("DISPLAY");
        return x11 && *x11 ? "x11" : "wayland";
    }
}

std::string ReadDisplayIdentity(std::string const& root)
{
    std::string identity = "display " + DisplayKind() + "\n";
    AddDevices(identity, root);
    AddInstalledDrivers(identity, root);
    AddLoadedLibraries(identity);
    for (char const* name : kDriverVariables) {
        if (char const* value = std::getenv(name))
            identity += std::string("variable ") + name + "=" + value + "\n";
    }
    return identity;
}

}
