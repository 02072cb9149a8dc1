#include "engine/graphics/ImageHost.h"

#include <atomic>

namespace Engine {

namespace {
    // Set by the application on the main thread, read by the loading thread too.
    std::atomic<ImageHost*> sDefaultHost{ nullptr };
}

ImageHost* ImageHost::GetDefault()
{
    return sDefaultHost.load();
}

void ImageHost::SetDefault(ImageHost* host)
{
    sDefaultHost.store(host);
}

}
