#pragma once

#include <string>
#include <vector>

namespace Engine {
class AppBase;
class Widget;
}

namespace Engine::Testing {

// The screen as a PNG picture: the whole widget tree drawn now into the
// display's own image and read back from it, with the hidden widgets left out.
// A driver that calls it at a fixed point of the game's updates gets the same
// picture whatever the machine's load (the main loop's own draws may come
// several updates apart). False without a display or when the file cannot be
// written.
bool WriteScreen(AppBase& application, std::string const& path, std::vector<Widget*> const& hidden = {});

}
