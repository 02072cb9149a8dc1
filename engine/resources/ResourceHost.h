#pragma once

#include "engine/fonts/FontHost.h"

#include <string>

namespace Engine {

class DDImage;
class SoundManager;

// What the resource manager needs of the application that owns it, beyond what
// its fonts need: plain images by file, whether the display is on the 3D path
// (images are then kept for textures), and the sound manager its sounds go to.
class ResourceHost : public FontHost {
public:
    // A display image of the file's pixels; null when the file cannot be loaded.
    virtual DDImage* GetImage(std::string const& path, bool commitBits = true) = 0;
    virtual bool Is3DAccelerated() = 0;
    // The sound manager, or null when there is none (it is made after the
    // window and destroyed before the resources).
    virtual SoundManager* GetSoundManager() = 0;
};

}
