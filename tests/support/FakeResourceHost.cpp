/*
 * Loads images from files and keeps the shared ones in a map whose entries own their pictures.
 * GetSharedImage finds or makes an entry and fills a new one through GetImage, and
 * CleanSharedImages later drops the entries whose reference count is zero.
 */
#include "tests/support/FakeResourceHost.h"

#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/imagefile/ImageLib.h"
#include "engine/support/StringHelpers.h"

namespace Engine::Testing {

FakeResourceHost::~FakeResourceHost()
{
    // Pictures are deleted whatever their reference counts, so no handle may be used after the
    // host is gone.
    for (auto& [key, entry] : m_SharedImages)
        delete entry.m_Image;
}

SharedImageHandle FakeResourceHost::GetSharedImage(
    std::string const& path, std::string const& variant, bool* createdFlag)
{
    SharedImageEntry* entry = nullptr;
    bool created = false;
    SharedImageHandle handle;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Both parts of the key are upper-cased, so "a.png" and "A.PNG" share one entry. A
        // std::map does not move its elements, so the pointer to the entry outlasts later inserts.
        auto [position, inserted]
            = m_SharedImages.try_emplace(std::make_pair(StringToUpper(path), StringToUpper(variant)));
        entry = &position->second;
        created = inserted;
        handle = entry;
    }
    if (createdFlag)
        *createdFlag = created;
    // A failed load leaves a null picture in the entry, and later requests for that key get it
    // without another try.
    if (created)
        entry->m_Image = GetImage(path, false);
    return handle;
}

DDImage* FakeResourceHost::GetImage(std::string const& path, bool commitBits)
{
    std::unique_ptr<ImageLib::Image> loaded = ImageLib::LoadImageFile(path.c_str(), true);
    if (!loaded)
        return nullptr;
    auto* image = new DDImage(nullptr);
    image->m_FilePath = path;
    image->SetBits(loaded->GetBits(), loaded->GetWidth(), loaded->GetHeight(), commitBits);
    return image;
}

void FakeResourceHost::CleanSharedImages()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    for (auto position = m_SharedImages.begin(); position != m_SharedImages.end();) {
        if (position->second.m_RefCount == 0) {
            delete position->second.m_Image;
            // erase returns the next position, so only the other branch steps forward.
            position = m_SharedImages.erase(position);
        } else {
            ++position;
        }
    }
}

}
