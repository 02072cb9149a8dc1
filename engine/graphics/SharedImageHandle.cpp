/*
 * Counts the handles on a shared entry and gives out the image a handle stands for. Taking an
 * entry raises its count and Release lowers it; at zero the default host is told, and the shared
 * image is not deleted here. A private image goes before the entry's and is deleted only while
 * m_OwnsPrivate is set.
 */
#include "engine/graphics/SharedImageHandle.h"

#include "engine/graphics/ImageHost.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/display/DDImage.h"

namespace Engine {

SharedImageHandle::SharedImageHandle(SharedImageEntry* entry)
{
    Hold(entry);
}

SharedImageHandle::SharedImageHandle(SharedImageHandle const& other)
    : m_PrivateImage(other.m_PrivateImage)
{
    Hold(other.m_Entry);
}

SharedImageHandle& SharedImageHandle::operator=(SharedImageHandle const& other)
{
    if (this == &other)
        return *this;
    // Take the other's entry before letting go of ours, in case both are the
    // same entry and ours is its last handle.
    SharedImageEntry* entry = other.m_Entry;
    if (entry)
        ++entry->m_RefCount;
    Release();
    m_Entry = entry;
    return *this;
}

SharedImageHandle& SharedImageHandle::operator=(SharedImageEntry* entry)
{
    // Assigning the entry already held takes its count from 1 to 2 and back to 1, so no clean-up
    // is requested.
    if (entry)
        ++entry->m_RefCount;
    Release();
    m_Entry = entry;
    return *this;
}

SharedImageHandle& SharedImageHandle::operator=(MemoryImage* image)
{
    Release();
    m_PrivateImage = image;
    return *this;
}

void SharedImageHandle::Release()
{
    if (m_OwnsPrivate && m_PrivateImage)
        delete m_PrivateImage;
    m_PrivateImage = nullptr;
    if (m_Entry) {
        // Decrement and test are one atomic step, so of two threads letting go together only one
        // sees zero.
        if (--m_Entry->m_RefCount == 0) {
            if (ImageHost* host = ImageHost::GetDefault())
                host->SetCleanSharedImages();
        }
        m_Entry = nullptr;
    }
}

MemoryImage* SharedImageHandle::GetImage() const
{
    if (m_PrivateImage)
        return m_PrivateImage;
    return GetDDImage();
}

DDImage* SharedImageHandle::GetDDImage() const
{
    return m_Entry ? m_Entry->m_Image : nullptr;
}

void SharedImageHandle::Hold(SharedImageEntry* entry)
{
    m_Entry = entry;
    if (m_Entry)
        ++m_Entry->m_RefCount;
}

}
