/*
 * Serves composed pictures from one list of requests guarded by a mutex. A call screens the image
 * and the pieces, then searches for a request equal in image, size and pieces: a miss records it
 * and returns null, a hit returns the stored picture, composing it first if it is lacking or
 * stale. m_Pixels stays the sum of the areas of the listed requests, whether or not their pictures
 * have been made.
 */
#include "engine/graphics/PictureCache.h"

#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/TexelView.h"
#include "engine/graphics/display/DDImage.h"

#include <algorithm>

namespace Engine {

namespace {
    // Whether the image is drawn from its pixels as they are held in memory,
    // so that a picture made of them draws as the image does.
    bool DrawsFromMemory(MemoryImage& image)
    {
        DDImage const* display = image.AsDisplayImage();
        return (image.m_Bits || image.m_Palette) && !image.m_IsVolatile && !image.m_ForcedMode
            && !(display && display->m_Surface);
    }

    // The pieces' source pixels in place, transparent elsewhere. The picture
    // goes with its source (Forget), so it never outlives the source's host,
    // which gives it the source's premultiplied format.
    std::shared_ptr<MemoryImage> MakePicture(
        MemoryImage& source, std::vector<PicturePiece> const& pieces, int width, int height)
    {
        // Must live as long as texels, which points into it when the source has a palette.
        std::vector<uint32_t> scratch;
        TexelView texels = TexelView::Make(source, Rect(0, 0, source.m_Width, source.m_Height), false, scratch);
        auto picture = std::make_shared<MemoryImage>(source.m_Application);
        picture->Create(width, height);
        ARGB* out = picture->GetBits();
        // Pixels that no piece covers keep this zero.
        std::fill(out, out + static_cast<size_t>(width) * height, 0u);
        for (PicturePiece const& piece : pieces)
            for (int row = 0; row < piece.m_Dest.m_Height; ++row) {
                uint32_t const* from = texels.Row(piece.m_SrcY + row) + piece.m_SrcX;
                std::copy(from, from + piece.m_Dest.m_Width,
                    out + static_cast<size_t>(piece.m_Dest.m_Y + row) * width + piece.m_Dest.m_X);
            }
        picture->MarkBitsChanged();
        return picture;
    }

    size_t Area(int width, int height)
    {
        // Widened before multiplying: 65536 x 65536 would overflow a 32-bit int.
        return static_cast<size_t>(width) * static_cast<size_t>(height);
    }
}

PictureCache::PictureCache(size_t maxPixels)
    : m_MaxPixels(maxPixels)
{
}

PictureCache::~PictureCache() = default;

PictureCache& PictureCache::Shared()
{
    static auto* cache = new PictureCache();
    return *cache;
}

std::shared_ptr<MemoryImage> PictureCache::Picture(
    Image* image, std::vector<PicturePiece> const& pieces, int width, int height)
{
    auto* source = image->AsMemoryImage();
    if (!source || !DrawsFromMemory(*source) || width < 1 || height < 1 || Area(width, height) > m_MaxPixels)
        return nullptr;
    Rect bounds(0, 0, width, height);
    // A piece that reaches past the picture is changed by the intersection and refuses the whole
    // request, which keeps the row copies in MakePicture inside the buffer.
    for (PicturePiece const& piece : pieces)
        if (!image->HoldsRect(Rect(piece.m_SrcX, piece.m_SrcY, piece.m_Dest.m_Width, piece.m_Dest.m_Height))
            || piece.m_Dest.Intersection(bounds) != piece.m_Dest)
            return nullptr;
    // Declared before the lock so that it is destroyed after it: the mutex is already free when
    // the last reference to a picture goes.
    std::vector<std::shared_ptr<MemoryImage>> letGo;
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_Clock;
    for (Entry& entry : m_Entries) {
        // The pieces are compared in order, so the same pieces listed differently count as another
        // request.
        if (entry.m_Image != image || entry.m_Width != width || entry.m_Height != height || entry.m_Pieces != pieces)
            continue;
        // An empty m_Picture marks a request seen only once so far.
        if (entry.m_ChangeCount != source->m_BitsChangedCount || !entry.m_Picture) {
            letGo.push_back(std::move(entry.m_Picture));
            entry.m_Picture = MakePicture(*source, pieces, width, height);
            entry.m_ChangeCount = source->m_BitsChangedCount;
        }
        entry.m_LastUse = m_Clock;
        return entry.m_Picture;
    }
    // With a limit of 100 and requests of 60 (older) and 30, a new one of 40 would make 130, so
    // the 60 goes and 70 fits. The loop ends because a picture larger than the limit was refused
    // above.
    while (!m_Entries.empty() && (m_Pixels + Area(width, height) > m_MaxPixels || m_Entries.size() >= kMaxEntries)) {
        auto oldest = std::min_element(m_Entries.begin(), m_Entries.end(),
            [](Entry const& a, Entry const& b) { return a.m_LastUse < b.m_LastUse; });
        m_Pixels -= Area(oldest->m_Width, oldest->m_Height);
        letGo.push_back(std::move(oldest->m_Picture));
        m_Entries.erase(oldest);
    }
    // The first time only the request is kept.
    Entry entry;
    entry.m_Image = image;
    entry.m_ChangeCount = source->m_BitsChangedCount;
    entry.m_Pieces = pieces;
    entry.m_Width = width;
    entry.m_Height = height;
    entry.m_LastUse = m_Clock;
    m_Entries.push_back(std::move(entry));
    m_Pixels += Area(width, height);
    return nullptr;
}

void PictureCache::Forget(Image const* image)
{
    std::vector<std::shared_ptr<MemoryImage>> letGo;
    std::lock_guard<std::mutex> lock(m_Lock);
    // The predicate runs once per entry, so each area is subtracted once.
    auto gone = std::remove_if(m_Entries.begin(), m_Entries.end(), [&](Entry& entry) {
        if (entry.m_Image != image)
            return false;
        m_Pixels -= Area(entry.m_Width, entry.m_Height);
        letGo.push_back(std::move(entry.m_Picture));
        return true;
    });
    m_Entries.erase(gone, m_Entries.end());
}

}
