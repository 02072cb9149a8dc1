#pragma once

#include <atomic>

namespace Engine {

class DDImage;
class MemoryImage;

// The value of the application's map of shared images: the image and the
// number of handles on it. The image belongs to the map, never to a handle.
struct SharedImageEntry {
    // The shared display image; the application fills it right after the entry is made.
    DDImage* m_Image = nullptr;
    // Handles are copied and released by the main and the loading thread.
    std::atomic<int> m_RefCount{ 0 };
};

// A counted reference to a shared image, or a private image that is not shared.
// When the last handle on an entry lets go, the application is asked to clean up.
class SharedImageHandle {
public:
    SharedImageHandle() = default;
    SharedImageHandle(SharedImageEntry* entry);
    // Holds the other's entry and the same private image, without owning it.
    SharedImageHandle(SharedImageHandle const& other);
    ~SharedImageHandle() { Release(); }

    // Holds the other's entry; its private image is not taken.
    SharedImageHandle& operator=(SharedImageHandle const& other);
    // The entry must not be null.
    SharedImageHandle& operator=(SharedImageEntry* entry);
    // Holds the image privately; m_OwnsPrivate keeps its value.
    SharedImageHandle& operator=(MemoryImage* image);

    void Release();

    // The private image when set, else the entry's image, else null.
    MemoryImage* GetImage() const;
    // The entry's display image; null without an entry (a private image is not one).
    DDImage* GetDDImage() const;

    SharedImageEntry* m_Entry = nullptr;
    MemoryImage* m_PrivateImage = nullptr;
    bool m_OwnsPrivate = false;

private:
    void Hold(SharedImageEntry* entry);
};

}
