#pragma once

#include "engine/support/TRect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {

class Image;
class MemoryImage;

// A rectangle of a source image placed in a picture.
struct PicturePiece {
    // In the picture.
    Rect m_Dest;
    int m_SrcX = 0;
    int m_SrcY = 0;

    bool operator==(PicturePiece const& other) const
    {
        return m_Dest == other.m_Dest && m_SrcX == other.m_SrcX && m_SrcY == other.m_SrcY;
    }
};

// Pictures made of pieces of one image that lie apart: the tiles of a box of
// nine parts (Graphics::DrawImageBox). Where no two pieces cover one pixel,
// every pixel of the picture is one source pixel (or transparent), so the
// picture blitted in one piece gives the pixels of the pieces blitted one by
// one, with the same colour and draw mode, on any background: what is drawn
// again from the same, unchanged image is one blit instead of dozens. A
// picture is made the second time it is asked for (what is drawn once, or
// changes every frame, is drawn piece by piece), made again once the image's
// pixels have changed (its change count has moved), and dropped when the
// image goes; the pictures drawn least recently go when the cache holds more
// than its share of pixels or of requests.
class PictureCache {
public:
    explicit PictureCache(size_t maxPixels = kDefaultPixels);
    ~PictureCache();

    // The picture of width x height of the pieces (which lie apart and whose
    // source rectangles lie inside the image); null the first time, and where
    // the image is not drawn from pixels held as they are (none in memory, a
    // display surface, volatile or forced transparency).
    std::shared_ptr<MemoryImage> Picture(Image* image, std::vector<PicturePiece> const& pieces, int width, int height);
    // Drops the pictures of an image that is going away.
    void Forget(Image const* image);
    size_t PixelCount() const { return m_Pixels; }

    // The cache the drawing context draws boxes through; it lasts as
    // long as the program, past every image.
    static PictureCache& Shared();

    // 4 M pixels: a few screens' worth of windows and buttons.
    static constexpr size_t kDefaultPixels = size_t(1) << 22;
    // Requests kept at most, so that looking one up stays quick.
    static constexpr size_t kMaxEntries = 256;

private:
    struct Entry {
        Image const* m_Image = nullptr;
        int32_t m_ChangeCount = 0;
        std::vector<PicturePiece> m_Pieces;
        int m_Width = 0;
        int m_Height = 0;
        uint64_t m_LastUse = 0;
        // Shared with a caller drawing it; a picture let go is destroyed
        // outside the lock, since destroying an image calls Forget.
        std::shared_ptr<MemoryImage> m_Picture;
    };

    size_t m_MaxPixels;
    size_t m_Pixels = 0;
    uint64_t m_Clock = 0;
    std::vector<Entry> m_Entries;
    std::mutex m_Lock;
};

}
