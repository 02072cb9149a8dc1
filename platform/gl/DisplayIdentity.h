#pragma once

#include <string>

namespace plat {

// A text that names the display's graphics card and the OpenGL driver that
// would draw on it, read without loading or starting any GL, EGL or GLX
// driver: starting one maps the whole driver (Mesa's with its LLVM, tens of
// megabytes) just to ask its name. It is made of
// - the kernel's graphics devices (/sys/class/drm: card and render nodes with
//   their vendor, device, subsystem and revision ids and the bound kernel
//   driver),
// - the installed GL driver stack: name, size, change time and inode of the
//   GL, EGL, GLX, gallium, LLVM and vendor libraries and of the DRI drivers in
//   the system's library folders, and the EGL vendor files,
// - the GL dispatch libraries this process has loaded, likewise,
// - how the display is reached (a windowing system or headless), and
// - the environment variables that pick or steer a GL driver.
// The same machine gives the same text on every read; a new card, another
// driver bound, an updated or reinstalled driver library or another driver
// chosen through the environment gives another. Every file path is read below
// root (empty: the system's own folders), so that a test can lay out a
// machine of its own.
std::string ReadDisplayIdentity(std::string const& root = "");

}
