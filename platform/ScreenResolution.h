#pragma once

namespace plat {

// The vertical resolution of the primary display in dots per inch, as the
// video driver reports it; 96 when it reports none (headless drivers) or the
// video is not started.
int GetScreenDotsPerInch();

}
