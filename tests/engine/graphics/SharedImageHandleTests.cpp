/*
 * Checks how SharedImageHandle counts references and chooses between a shared and a private image.
 * The fixture installs a stub host as the default before each test body, and the host counts the
 * clean-up requests that releases cause. The tests read the entry's count directly while handles
 * are copied, assigned and released, on one thread and then on several.
 */
#include "engine/graphics/ImageHost.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/SharedImageHandle.h"
#include "engine/graphics/display/DDImage.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Engine;

namespace {

// Records the clean-up requests of the handles.
class CleanupHost : public ImageHost {
public:
    void AddMemoryImage(MemoryImage*) override { }
    void RemoveMemoryImage(MemoryImage*) override { }
    void ReleaseImageTexture(MemoryImage*) override { }
    bool Is3DAccelerated() override { return false; }
    DDInterface* GetDisplay() override { return nullptr; }
    PixelFormat GetPixelFormat(DDInterface*) override { return PixelFormat::ARGB32(); }
    bool ReadBackTexture(MemoryImage*, uint32_t*) override { return false; }
    void SetCleanSharedImages() override { ++m_Requests; }

    std::atomic<int> m_Requests{ 0 };
};

struct HandleFixture : testing::Test {
    HandleFixture() { ImageHost::SetDefault(&m_Host); }
    // Runs before m_Host is destroyed, so the default host does not point at a dead object.
    ~HandleFixture() override { ImageHost::SetDefault(nullptr); }

    CleanupHost m_Host;
};

}

TEST_F(HandleFixture, LastReleaseAsksForACleanUp)
{
    SharedImageEntry entry;
    SharedImageHandle first(&entry);
    SharedImageHandle second(first);
    EXPECT_EQ(entry.m_RefCount, 2);
    first.Release();
    EXPECT_EQ(entry.m_RefCount, 1);
    EXPECT_EQ(m_Host.m_Requests, 0);
    second.Release();
    EXPECT_EQ(entry.m_RefCount, 0);
    EXPECT_EQ(m_Host.m_Requests, 1);
    // Releasing an empty handle again neither lowers the count nor sends another request.
    second.Release();
    EXPECT_EQ(m_Host.m_Requests, 1);
}

// GetImage prefers the private image; GetDDImage only ever gives the shared one.
TEST_F(HandleFixture, CopiesShareThePrivateImageButAssignmentsDoNot)
{
    DDImage shared(nullptr);
    MemoryImage own(nullptr);
    SharedImageEntry entry;
    entry.m_Image = &shared;
    SharedImageHandle holder(&entry);
    EXPECT_EQ(holder.GetDDImage(), &shared);
    // Assigning a plain memory image makes it the private image and drops the entry, so there is
    // no shared image left to return.
    holder = &own;
    EXPECT_EQ(holder.GetImage(), &own);
    EXPECT_EQ(holder.GetDDImage(), nullptr);
    EXPECT_EQ(holder.m_Entry, nullptr);

    SharedImageHandle withBoth(&entry);
    withBoth.m_PrivateImage = &own;
    SharedImageHandle copied(withBoth);
    EXPECT_EQ(copied.GetImage(), &own);
    EXPECT_EQ(copied.GetDDImage(), &shared);
    SharedImageHandle assigned;
    assigned = withBoth;
    // Assignment took only the entry, so GetImage falls back to the shared image.
    EXPECT_EQ(assigned.GetImage(), &shared);
    // The three are withBoth, copied and assigned; holder gave up its reference when it took the
    // private image.
    EXPECT_EQ(entry.m_RefCount, 3);
    EXPECT_EQ(SharedImageHandle().GetDDImage(), nullptr);
}

TEST_F(HandleFixture, CountsStayExactAcrossThreads)
{
    SharedImageEntry entry;
    SharedImageHandle root(&entry);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                // Both handles take a reference and drop it at the end of the iteration, so the
                // threads raise and lower the same count concurrently.
                SharedImageHandle copy(root);
                SharedImageHandle other;
                other = copy;
            }
        });
    for (auto& thread : threads)
        thread.join();
    // Only root is left; a lost or doubled update would show as another number.
    EXPECT_EQ(entry.m_RefCount, 1);
}
