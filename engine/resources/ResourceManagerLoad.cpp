/*
 * Loads the resource definitions of a group one at a time and hands the loaded images, sounds and
 * fonts out by id. A pass starts with StartLoadResources, which puts a cursor on the group's list;
 * LoadNextResource moves the cursor and loads one record per call, and LoadResources wraps both
 * into one blocking call. The loaders run without m_Lock held and take it to store their result in
 * the record, where the getters pick it up. Releasing a group empties its records but leaves them
 * in their maps, so the group can be loaded again.
 */
#include "engine/resources/ResourceManager.h"

#include "engine/fonts/FontData.h"
#include "engine/fonts/ImageFont.h"
#include "engine/fonts/SysFont.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/imagefile/ImageLib.h"
#include "engine/resources/ResourceHost.h"
#include "engine/resources/ResourceManagerException.h"
#include "engine/sound/SoundManager.h"

#include <algorithm>

// Loading definitions, handing the loaded objects out and releasing groups.

namespace Engine {

namespace {

    // Writes the low byte of each alpha-file pixel into the alpha byte of the image
    // pixel at the same place, with the alpha file's top-left at (x, y).
    void CopyAlpha(ImageLib::Image const& alpha, ARGB* bits, int imageWidth, int x, int y)
    {
        uint32_t const* source = alpha.GetBits();
        for (int row = 0; row < alpha.GetHeight(); ++row) {
            // No bounds test is made here, so the caller must place the alpha file wholly inside
            // the image; LoadImageRes does so through its loop conditions. With imageWidth 256 and
            // (x, y) = (64, 2), row 0 starts at pixel 2 * 256 + 64 = 576.
            ARGB* line = bits + static_cast<size_t>(y + row) * imageWidth + x;
            for (int column = 0; column < alpha.GetWidth(); ++column) {
                uint32_t value = source[static_cast<size_t>(row) * alpha.GetWidth() + column] & 0xFF;
                // An alpha pixel 0x00808040 yields 0x40 and turns the image pixel 0xFF112233 into
                // 0x40112233: the old alpha is replaced, not multiplied.
                line[column] = (line[column] & 0x00FFFFFF) | (value << 24);
            }
        }
    }

}

void ResourceManager::ImageRes::ReleaseLoaded(ResourceHost* host)
{
    m_Image.Release();
}

void ResourceManager::SoundRes::ReleaseLoaded(ResourceHost* host)
{
    SoundManager* soundManager = host ? host->GetSoundManager() : nullptr;
    if (m_SoundId >= 0 && soundManager)
        soundManager->ReleaseSound(static_cast<unsigned>(m_SoundId));
    // Cleared even when there is no sound manager to release through; -1 is what LoadNextResource
    // and GetSound take as "not loaded".
    m_SoundId = -1;
}

void ResourceManager::FontRes::ReleaseLoaded(ResourceHost* host)
{
    // The font goes before the strip image, because an ImageFont may have been built on a raw
    // pointer to the image this record owns.
    m_Font.reset();
    m_Image.reset();
}

ResourceManager::~ResourceManager()
{
    ScopedLock lock(m_Lock);
    // Sounds are released through m_Host, so a host that is not null must still be alive here. The
    // group lists hold raw pointers to the records these maps own, so they are cleared under the
    // same lock.
    for (ResMap* map : { &m_ImageMap, &m_SoundMap, &m_FontMap }) {
        for (auto& [id, res] : *map)
            res->ReleaseLoaded(m_Host);
        map->clear();
    }
    m_ResGroupMap.clear();
    m_LoadedGroups.clear();
}

// Resets the error state and the cursor, so a pass after a failure begins again at the first
// record. The manager has a single cursor: starting another group abandons the pass in progress.
void ResourceManager::StartLoadResources(std::string const& group)
{
    ScopedLock lock(m_Lock);
    m_Error.clear();
    m_HasFailed = false;
    m_CurrentGroup = group;
    // Indexing adds an empty list for an unknown group. Such a name gives a pass with nothing to
    // load, and LoadResources returns true for it.
    m_CurResGroupList = &m_ResGroupMap[group];
    m_CurResGroupIndex = 0;
}

// A false result does not tell the end of the list from a failure, which is why LoadResources
// checks m_HasFailed after its loop. Once that flag is set, further calls do nothing until
// StartLoadResources clears it.
bool ResourceManager::LoadNextResource()
{
    BaseRes* res = nullptr;
    {
        ScopedLock lock(m_Lock);
        if (m_HasFailed || !m_CurResGroupList)
            return false;
        while (m_CurResGroupIndex < m_CurResGroupList->size()) {
            // The cursor moves on before the load is tried, so a record gets at most one attempt
            // per pass.
            BaseRes* candidate = (*m_CurResGroupList)[m_CurResGroupIndex++];
            if (candidate->m_ProgramSupplied)
                continue;
            // Whether a record is loaded is read from its object, not from a separate flag. In a
            // group of three whose second record is already loaded, the first two calls load
            // records one and three and the third call returns false.
            bool loaded = false;
            switch (candidate->m_Kind) {
            case BaseRes::KIND_IMAGE: loaded = static_cast<ImageRes*>(candidate)->m_Image.GetImage() != nullptr; break;
            case BaseRes::KIND_SOUND: loaded = static_cast<SoundRes*>(candidate)->m_SoundId >= 0; break;
            case BaseRes::KIND_FONT: loaded = static_cast<FontRes*>(candidate)->m_Font != nullptr; break;
            }
            if (!loaded) {
                res = candidate;
                break;
            }
        }
    }
    if (!res)
        return false;
    // The load itself runs outside the lock, so the main thread can go on
    // reading the other records while this one decodes.
    switch (res->m_Kind) {
    case BaseRes::KIND_IMAGE: return LoadImageRes(static_cast<ImageRes*>(res));
    case BaseRes::KIND_SOUND: return LoadSoundRes(static_cast<SoundRes*>(res));
    default: return LoadFontRes(static_cast<FontRes*>(res));
    }
}

bool ResourceManager::LoadResources(std::string const& group)
{
    StartLoadResources(group);
    while (LoadNextResource()) { }
    ScopedLock lock(m_Lock);
    if (m_HasFailed)
        return false;
    m_LoadedGroups.insert(group);
    return true;
}

void ResourceManager::DeleteResources(std::string const& group)
{
    ScopedLock lock(m_Lock);
    // ReleaseGroupInMap takes m_Lock again while it is held here, so the lock must be one that its
    // owner can re-enter. Holding it across the three calls keeps the getters from seeing a
    // half-released group.
    ReleaseGroupInMap(m_ImageMap, group);
    ReleaseGroupInMap(m_SoundMap, group);
    ReleaseGroupInMap(m_FontMap, group);
    if (group.empty())
        m_LoadedGroups.clear();
    else
        m_LoadedGroups.erase(group);
}

void ResourceManager::ReleaseGroupInMap(ResMap& map, std::string const& group)
{
    ScopedLock lock(m_Lock);
    for (auto& [id, res] : map) {
        // An empty name matches the records of all groups.
        if (group.empty() || res->m_Group == group)
            res->ReleaseLoaded(m_Host);
    }
}

// The record receives its handle at the very end, so an error on the way leaves it unloaded and a
// later pass tries it again.
bool ResourceManager::LoadImageRes(ImageRes* res)
{
    // The definition's fields are read-only once the manifests are read.
    ImageLib::gAlphaComposeColor = res->m_AlphaColor;
    bool isNew = false;
    SharedImageHandle handle = m_Host->GetSharedImage(res->m_Path, res->m_Variant, &isNew);
    // The compose colour reaches the image code through a global, so it is put back before the
    // alpha files below are read.
    ImageLib::gAlphaComposeColor = 0xFFFFFF;
    MemoryImage* image = handle.GetImage();
    if (!image)
        return ReportError(FormatString("Failed to load image: %s", res->m_Path.c_str()));

    // An alpha image, then an alpha grid over it: with both, each cel takes the
    // grid's alpha.
    struct AlphaSource {
        std::string const& m_Path;
        int m_Width;
        int m_Height;
        char const* m_Mismatch;
    };
    int const width = image->GetWidth();
    int const height = image->GetHeight();
    // A 256x64 image with 4 columns and 1 row needs a 64x64 grid file, while an alpha image must
    // be 256x64. The divisions run for images without a grid too, so m_Cols and m_Rows must not be
    // zero.
    AlphaSource const sources[] = {
        { res->m_AlphaImage, width, height, "AlphaImage size mismatch between %s and %s" },
        { res->m_AlphaGrid, width / res->m_Cols, height / res->m_Rows,
            "GridAlphaImage size mismatch between %s and %s" },
    };
    for (AlphaSource const& source : sources) {
        if (!isNew || source.m_Path.empty())
            continue;
        std::unique_ptr<ImageLib::Image> alpha = ImageLib::LoadImageFile(source.m_Path.c_str(), true);
        if (!alpha)
            return ReportError(FormatString("Failed to load image: %s", source.m_Path.c_str()));
        if (alpha->GetWidth() != source.m_Width || alpha->GetHeight() != source.m_Height)
            return ReportError(FormatString(source.m_Mismatch, res->m_Path.c_str(), source.m_Path.c_str()));
        ARGB* bits = image->GetBits();
        // An alpha image is stamped once; a grid file is stamped once per cel. If a width of 130
        // is split into 4 columns, the stamps start at 0, 32, 64 and 96, and the last 2 pixel
        // columns keep the alpha they had.
        for (int y = 0; y + source.m_Height <= height; y += source.m_Height) {
            for (int x = 0; x + source.m_Width <= width; x += source.m_Width)
                CopyAlpha(*alpha, bits, width, x, y);
        }
        image->MarkBitsChanged();
    }

    image->ScanAlphaAfterChange();
    image->m_ReleaseBits = res->m_NoBits;
    auto* displayImage = dynamic_cast<DDImage*>(image);
    if (res->m_DDSurface && displayImage) {
        // An image without partial alpha may live on a surface of the display only.
        displayImage->ScanAlphaAfterChange();
        if (!displayImage->m_HasAlpha) {
            displayImage->m_SurfaceWanted = true;
            displayImage->m_ReleaseBits = true;
        }
    }
    if (res->m_Palettize) {
        // With a display surface the palette is just requested; otherwise the pixels are reduced
        // now, ahead of the ReleaseBitsAfterUpload call below that may drop them.
        if (displayImage && displayImage->m_Surface)
            image->m_WantPalette = true;
        else
            image->PaletteReduce();
    }
    if (res->m_A4R4G4B4)
        image->m_TextureFlags |= 4;
    if (res->m_A8R8G8B8)
        image->m_TextureFlags |= 8;
    if (res->m_MinSubdivide)
        image->m_TextureFlags |= 1;
    if (res->m_Anim.m_Type != CelAnimation::TYPE_NONE)
        image->m_Animation = std::make_unique<CelAnimation>(res->m_Anim);
    image->m_NumRows = res->m_Rows;
    image->m_NumCols = res->m_Cols;
    // Textures are made on the main thread only. An image loaded here on the
    // loading thread keeps its pixels; with the purge flag set the main thread
    // drops them once it has made the image's texture.
    if (image->m_ReleaseBits && std::this_thread::get_id() == m_MainThread)
        image->ReleaseBitsAfterUpload();

    {
        ScopedLock lock(m_Lock);
        res->m_Image = handle;
    }
    OnResourceLoaded(res);
    return true;
}

// The sources are tried in a fixed order: system font, strip image, reference to another font,
// descriptor file. A record with m_SystemFont set therefore ignores its image path.
bool ResourceManager::LoadFontRes(FontRes* res)
{
    std::unique_ptr<Font> font;
    std::unique_ptr<Image> stripImage;
    if (res->m_SystemFont) {
        auto sysFont
            = std::make_unique<SysFont>(res->m_Path, res->m_Size, res->m_Bold, res->m_Italic, res->m_Underline);
        sysFont->m_DrawShadow = res->m_Shadow;
        font = std::move(sysFont);
    } else if (!res->m_ImagePath.empty()) {
        stripImage.reset(m_Host->GetImage(res->m_ImagePath, true));
        if (!stripImage)
            return ReportError(FormatString("Failed to load image: %s", res->m_ImagePath.c_str()));
        font = std::make_unique<ImageFont>(stripImage.get(), res->m_Path);
    } else if (res->m_Path.compare(0, 5, "!ref:") == 0) {
        std::string refId = res->m_Path.substr(5);
        // "!ref:Title" copies the font with the id "Title". GetFont gives null for a font that is
        // defined but not yet loaded, so the original has to be loaded before its copies.
        Font* original = GetFont(refId);
        if (!original)
            return ReportError("Ref font not found: " + refId);
        font = original->Duplicate();
    } else {
        font = std::make_unique<ImageFont>(m_Host, res->m_Path);
    }

    // A copy made from an ImageFont passes through here as well, so it can get tags of its own; a
    // SysFont skips the block.
    if (auto* imageFont = dynamic_cast<ImageFont*>(font.get())) {
        if (!imageFont->m_FontData->m_Initialized)
            return ReportError(FormatString("Failed to load font: %s", res->m_Path.c_str()));
        if (!res->m_Tags.empty()) {
            std::string const& tags = res->m_Tags;
            size_t start = 0;
            while (start < tags.size()) {
                // "bold, big" gives "bold" at 0 to 4, then an empty piece between the comma and
                // the space, which the length test drops, then "big".
                size_t end = tags.find_first_of(", \r\n\t", start);
                if (end == std::string::npos)
                    end = tags.size();
                if (end > start)
                    imageFont->AddTag(tags.substr(start, end - start));
                start = end + 1;
            }
            imageFont->Prepare();
        }
    }

    {
        ScopedLock lock(m_Lock);
        res->m_Image = std::move(stripImage);
        res->m_Font = std::move(font);
    }
    OnResourceLoaded(res);
    return true;
}

bool ResourceManager::LoadSoundRes(SoundRes* res)
{
    SoundManager* soundManager = m_Host ? m_Host->GetSoundManager() : nullptr;
    int id = soundManager ? soundManager->GetFreeSoundId() : -1;
    // A missing sound manager also ends here, since it leaves the id at -1.
    if (id < 0)
        return ReportError("Out of free sound ids");
    if (!soundManager->LoadSound(static_cast<unsigned>(id), res->m_Path))
        return ReportError(FormatString("Failed to load sound: %s", res->m_Path.c_str()));
    // A negative volume or a pan of 0 means that the definition sets none, and the sound manager's
    // own value stands.
    if (res->m_Volume >= 0)
        soundManager->SetBaseVolume(static_cast<unsigned>(id), res->m_Volume);
    if (res->m_Pan != 0)
        soundManager->SetBasePan(static_cast<unsigned>(id), res->m_Pan);
    {
        ScopedLock lock(m_Lock);
        res->m_SoundId = id;
    }
    OnResourceLoaded(res);
    return true;
}

// The caller must hold m_Lock. The getters cast the result without a check, so each map may hold
// records of its own kind only.
ResourceManager::BaseRes* ResourceManager::Find(ResMap& map, std::string const& id)
{
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second.get();
}

SharedImageHandle ResourceManager::GetImage(std::string const& id)
{
    ScopedLock lock(m_Lock);
    auto* res = static_cast<ImageRes*>(Find(m_ImageMap, id));
    return res ? res->m_Image : SharedImageHandle();
}

int ResourceManager::GetSound(std::string const& id)
{
    ScopedLock lock(m_Lock);
    auto* res = static_cast<SoundRes*>(Find(m_SoundMap, id));
    return res ? res->m_SoundId : -1;
}

// The record keeps ownership: the pointer is dead once DeleteResources releases the font's group.
Font* ResourceManager::GetFont(std::string const& id)
{
    ScopedLock lock(m_Lock);
    auto* res = static_cast<FontRes*>(Find(m_FontMap, id));
    return res ? res->m_Font.get() : nullptr;
}

SharedImageHandle ResourceManager::GetImageOrThrow(std::string const& id)
{
    SharedImageHandle handle = GetImage(id);
    // An unknown id and a definition that is not loaded end in the same exception.
    if (!handle.GetImage()) {
        ReportError(FormatString("Image resource not found: %s", id.c_str()));
        throw ResourceManagerException(GetErrorText());
    }
    return handle;
}

int ResourceManager::GetSoundOrThrow(std::string const& id)
{
    int soundId = GetSound(id);
    if (soundId < 0) {
        ReportError(FormatString("Sound resource not found: %s", id.c_str()));
        throw ResourceManagerException(GetErrorText());
    }
    return soundId;
}

Font* ResourceManager::GetFontOrThrow(std::string const& id)
{
    Font* font = GetFont(id);
    if (!font) {
        ReportError(FormatString("Font resource not found: %s", id.c_str()));
        throw ResourceManagerException(GetErrorText());
    }
    return font;
}

int ResourceManager::CountInMap(ResMap& map, std::string const& group)
{
    ScopedLock lock(m_Lock);
    if (group.empty())
        return static_cast<int>(map.size());
    // Program-supplied records are left out of a named group's count, but the whole-map count
    // above includes them.
    return static_cast<int>(std::count_if(map.begin(), map.end(),
        [&](auto const& entry) { return entry.second->m_Group == group && !entry.second->m_ProgramSupplied; }));
}

int ResourceManager::GetNumImages(std::string const& group)
{
    return CountInMap(m_ImageMap, group);
}

int ResourceManager::GetNumSounds(std::string const& group)
{
    return CountInMap(m_SoundMap, group);
}

int ResourceManager::GetNumFonts(std::string const& group)
{
    return CountInMap(m_FontMap, group);
}

int ResourceManager::GetNumResources(std::string const& group)
{
    return GetNumImages(group) + GetNumSounds(group) + GetNumFonts(group);
}

}
