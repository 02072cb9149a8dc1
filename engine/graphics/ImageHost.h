#pragma once

#include "engine/graphics/PixelFormat.h"

#include <cstdint>

namespace Engine {

class DDInterface;
class MemoryImage;

// What memory images and shared-image handles need of the application that
// keeps them: the image set, the display's pixel format, the textures. The
// application object implements it; without one (tests, tools) images have no
// host and work alone: nothing is registered, the native format is 32-bit ARGB,
// and there are no textures.
class ImageHost {
public:
    virtual ~ImageHost() = default;

    // The image set walked after the display is rebuilt; both run under the
    // display's lock.
    virtual void AddMemoryImage(MemoryImage* image) = 0;
    // Also drops the image's texture data.
    virtual void RemoveMemoryImage(MemoryImage* image) = 0;
    virtual void ReleaseImageTexture(MemoryImage* image) = 0;
    // The display is on the 3D path.
    virtual bool Is3DAccelerated() = 0;
    // The application's display, or null before it exists.
    virtual DDInterface* GetDisplay() = 0;
    virtual PixelFormat GetPixelFormat(DDInterface* display) = 0;
    // Writes the image's pixels back from its textures; false when the textures
    // do not hold the current pixels.
    virtual bool ReadBackTexture(MemoryImage* image, uint32_t* bits) = 0;
    // A shared image lost its last handle: the next clean-up may delete it.
    virtual void SetCleanSharedImages() = 0;

    // The host that images made without an explicit one attach to (the
    // application object, once it exists), or null.
    static ImageHost* GetDefault();
    static void SetDefault(ImageHost* host);
};

}
