#pragma once

#include <string>

namespace plat {

// Hands a web address to the desktop's browser (xdg-open), started directly,
// never through a shell. Only http and https addresses without spaces or control
// characters are passed on; anything else is refused. True when the browser
// launcher was started; whether a page then opened is not known here.
bool OpenURL(std::string const& url);

// The address test OpenURL applies.
bool IsOpenableURL(std::string const& url);

}
