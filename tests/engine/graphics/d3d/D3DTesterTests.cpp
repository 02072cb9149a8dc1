// The 3D test: its colour checks, the card lists, the stored results and the
// replayed decision; the drawing tests run on llvmpipe.
#include "engine/graphics/d3d/D3DTester.h"
#include "engine/graphics/display/DisplayHost.h"
#include "platform/gl/GLContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

using namespace Engine;

namespace {

// Runs the 3D test against doubles that live in memory. The host double hands its store to a
// D3DTester, and in a replay it also supplies the recorded strings. The store keeps what the
// tester writes in three public maps, so a case can alter a result, run a new tester on the same
// host and compare what was stored afterwards. Reads are counted, which lets the replay test show
// that the store was not consulted. The colour and card checks need no OpenGL; the tests on the
// D3DTesterGL fixture are skipped where no context can be made.
class MemoryStore final : public D3DTestStore {
public:
    bool ReadInteger(std::string const& name, uint32_t& value) override
    {
        // Counted before the lookup, so a read that finds nothing counts too.
        ++m_Reads;
        auto found = m_Integers.find(name);
        // A missing name returns false and leaves the caller's value as it was.
        if (found == m_Integers.end())
            return false;
        value = found->second;
        return true;
    }
    bool ReadString(std::string const& name, std::string& value) override
    {
        ++m_Reads;
        auto found = m_Strings.find(name);
        if (found == m_Strings.end())
            return false;
        value = found->second;
        return true;
    }
    bool ReadData(std::string const& name, std::vector<uint8_t>& value) override
    {
        ++m_Reads;
        auto found = m_Data.find(name);
        if (found == m_Data.end())
            return false;
        value = found->second;
        return true;
    }
    void WriteInteger(std::string const& name, uint32_t value) override { m_Integers[name] = value; }
    void WriteString(std::string const& name, std::string const& value) override { m_Strings[name] = value; }
    void WriteData(std::string const& name, std::vector<uint8_t> const& value) override { m_Data[name] = value; }

    std::map<std::string, uint32_t> m_Integers;
    std::map<std::string, std::string> m_Strings;
    std::map<std::string, std::vector<uint8_t>> m_Data;
    int m_Reads = 0;
};

// Display host with an owner's answers reduced to defaults; what matters to the tests is the store
// and the replay switch. Both are public, so a test sets them up before it runs a tester.
class TestHost final : public DisplayHost {
public:
    DisplayRequest GetDisplayRequest() override { return {}; }
    PresentOptions GetPresentOptions() override { return {}; }
    void SetVSyncBroken() override { }
    void SetScreenBounds(Rect const&) override { }
    ImageHost* GetImageHost() override { return nullptr; }
    D3DTestStore* GetTestStore() override { return &m_Store; }
    bool IsReplayingDemo() override { return m_Replaying; }
    // Outside a replay the text passes through unchanged. In a replay it is replaced by the next
    // recorded string, so m_Replayed must hold the strings in the order they are asked for and at
    // least as many as are asked for.
    void SyncDemoString(std::string& text) override
    {
        if (m_Replaying)
            text = m_Replayed[m_Next++];
    }

    MemoryStore m_Store;
    bool m_Replaying = false;
    std::vector<std::string> m_Replayed;
    size_t m_Next = 0;
};

TEST(D3DTestImageTest, ColourChecksHaveTheirTolerance)
{
    struct Case {
        uint32_t m_Pixel;
        bool m_Passes;
    };
    // Against 0x7F007F: red 128 is 1 away, 144 is 289, 160 is 1089 (> 768).
    Case const cases[] = { { 0x80007F, true }, { 0x90007F, true }, { 0xA0007F, false } };
    for (Case const& c : cases) {
        D3DTestImage image;
        image.Create(10, 10);
        image.FillRect(0, 0, 10, 10, c.m_Pixel);
        // Starts at -1, so a result of 0 must have been written by the check itself.
        int errors = -1;
        EXPECT_TRUE(image.CheckUniformColor(0x7F007F, errors, 10, 10));
        EXPECT_EQ(errors == 0, c.m_Passes) << std::hex << c.m_Pixel;
    }
    D3DTestImage mixed;
    mixed.Create(10, 10);
    mixed.FillRect(0, 0, 10, 10, 0x7F007F);
    // One pixel a single step of red away: within the tolerance, so errors stays 0, yet the image
    // is no longer uniform and the check returns false. The two results answer different
    // questions.
    mixed.FillRect(3, 3, 1, 1, 0x80007F);
    int errors = -1;
    EXPECT_FALSE(mixed.CheckUniformColor(0x7F007F, errors, 10, 10));
    EXPECT_EQ(errors, 0);

    D3DTestImage stripes;
    stripes.Create(64, 64);
    stripes.FillStripes();
    // Clears the top byte, leaving the 24 colour bits to be compared.
    for (uint32_t& pixel : stripes.m_Pixels)
        pixel &= 0xFFFFFF;
    EXPECT_EQ(stripes.CountStripeErrors(62, 62, 0, 0), 0);
    // With the start moved by one pixel, all 62 * 62 = 3844 pixels count as errors, so a picture
    // that is shifted sideways cannot pass. The size of 62 keeps the shifted area inside the 64
    // pixels.
    EXPECT_EQ(stripes.CountStripeErrors(62, 62, 1, 0), 62 * 62);
    EXPECT_EQ(D3DTestImage().m_Pixels.size(), 0u);
}

TEST(D3DTesterCards, ListsAndTheBuiltInRule)
{
    std::string folder = ::testing::TempDir();
    // Lists left in the temporary folder by an earlier run would override the built-in rule tested
    // first.
    std::remove((folder + "vhwb.dat").c_str());
    std::remove((folder + "vhw.dat").c_str());
    D3DTester tester(nullptr);
    tester.m_ListFolder = folder;
    // Without lists the year decides for the Mesa name: 2001 refuses it and 2002 accepts it, while
    // the NVIDIA and ATI names pass even with 2001.
    tester.m_DriverYear = 2001;
    EXPECT_FALSE(tester.IsSupportedCard("Mesa llvmpipe"));
    EXPECT_TRUE(tester.IsSupportedCard("NVIDIA GeForce"));
    EXPECT_TRUE(tester.IsSupportedCard("ATI Rage"));
    tester.m_DriverYear = 2002;
    EXPECT_TRUE(tester.IsSupportedCard("Mesa llvmpipe"));

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next call reads it. The padding must be trimmed for the entry to match, and the blank line
    // must be skipped: an empty entry would be found in any card name and would refuse "Mesa iris"
    // too.
    std::ofstream(folder + "vhwb.dat") << "  llvmpipe  \n\nsoftpipe\n";
    EXPECT_FALSE(tester.IsSupportedCard("Mesa LLVMPIPE (LLVM 15)"));
    EXPECT_TRUE(tester.IsSupportedCard("Mesa iris"));
    // Once vhw.dat exists, a card has to be named in it. "Mesa iris" passed a moment ago by its
    // year and is now refused. The same tester sees the new file, so list contents must not be
    // kept from an earlier call.
    std::ofstream(folder + "vhw.dat") << "radeon\n";
    EXPECT_FALSE(tester.IsSupportedCard("Mesa iris"));
    EXPECT_TRUE(tester.IsSupportedCard("AMD Radeon"));

    // A damaged list is used as its lines stand, and named in the log.
    std::ofstream(folder + "vhw.dat", std::ios::binary) << std::string("radeon\0\x01iris\n", 13);
    // Capturing has to begin before the call, because the message about the damaged list is
    // printed to standard output during it.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(tester.IsSupportedCard("AMD Radeon"));
    std::string const log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("vhw.dat is damaged (it holds bytes that are not text)"), std::string::npos) << log;
    std::remove((folder + "vhwb.dat").c_str());
    std::remove((folder + "vhw.dat").c_str());
}

// Gives its tests an OpenGL context without a visible window. A skip in SetUp also keeps the
// test's body from running.
class D3DTesterGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be set before the context is made, since SDL picks its video driver when video
        // starts. The 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string reason;
        if (!plat::GLContext::CreateHeadless(reason))
            GTEST_SKIP() << "no OpenGL here: " << reason;
    }
};

TEST_F(D3DTesterGL, BlendTestsPassAndStoredResultsSkipTheDrawing)
{
    TestHost host;
    D3DTester first(&host);
    // A folder the test does not create, so the built-in rule decides about the card.
    first.m_ListFolder = ::testing::TempDir() + "no-lists/";
    // Cleared so that the year checked below must have been found by the test run itself.
    first.m_DriverYear = 0;
    first.SetVidMemoryConstraints(6, 14);
    first.TestD3D();
    // Mesa's driver files are recent: the card counts as supported, and the
    // blend and clip tests leave no doubt.
    EXPECT_EQ(first.m_FailureReason, "");
    EXPECT_GE(first.m_DriverYear, 2002);
    EXPECT_EQ(first.m_Warning, "");
    EXPECT_TRUE(first.m_NoStoredResults);
    // The image's width shows whether scenes were drawn: 100 after a drawing run, 0 when stored
    // results were taken.
    EXPECT_EQ(first.m_TestImage.m_Width, 100);
    EXPECT_EQ(host.m_Store.m_Integers["Version"], 2u);
    EXPECT_EQ(host.m_Store.m_Data["DisplayGUID"].size(), 16u);

    // A stored pass with a warning is taken as it stands: no driver is
    // asked for the card's name and no scene is drawn.
    MemoryStore const stored = host.m_Store;
    host.m_Store.m_Strings["Warning"] = "kept";
    D3DTester second(&host);
    second.SetVidMemoryConstraints(6, 14);
    second.TestD3D();
    EXPECT_FALSE(second.m_NoStoredResults);
    EXPECT_EQ(second.m_Warning, "kept");
    EXPECT_EQ(second.m_DisplayDescription, "");
    EXPECT_EQ(second.m_TestImage.m_Width, 0);

    // Results of another display or thresholds, or a stored failure, are
    // tested again and stored anew.
    struct Case {
        char const* m_Change;
        void (*m_Apply)(MemoryStore&);
        // Whether the stored results count as absent. A stored failure for the same display and
        // thresholds is found, so this stays false, but the tests still run again.
        bool m_NoStoredResults;
    };
    Case const cases[] = {
        { "another display", [](MemoryStore& s) { s.m_Data["DisplayGUID"][3] ^= 1; }, true },
        { "an older layout", [](MemoryStore& s) { s.m_Integers["Version"] = 1; }, true },
        { "another minimum", [](MemoryStore& s) { s.m_Integers["MinVidMemory"] = 4; }, true },
        { "another recommendation", [](MemoryStore& s) { s.m_Integers["RecVidMemory"] = 16; }, true },
        { "a stored failure", [](MemoryStore& s) { s.m_Strings["FailureReason"] = "old failure"; }, false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_Change);
        // Starts from the first run's results again, so one case's change does not reach the next.
        host.m_Store = stored;
        // A warning that would be kept if the stored results were accepted; the new run has to
        // replace it with an empty one.
        host.m_Store.m_Strings["Warning"] = "old warning";
        c.m_Apply(host.m_Store);
        D3DTester again(&host);
        again.SetVidMemoryConstraints(6, 14);
        again.TestD3D();
        EXPECT_EQ(again.m_NoStoredResults, c.m_NoStoredResults);
        EXPECT_EQ(again.m_FailureReason, "");
        EXPECT_EQ(again.m_Warning, "");
        EXPECT_NE(again.m_DisplayDescription, "");
        EXPECT_EQ(again.m_TestImage.m_Width, 100);
        // Comparing whole maps shows that the altered entry was written back, for example Version
        // from 1 to 2, and that no extra entry appeared.
        EXPECT_EQ(host.m_Store.m_Data, stored.m_Data);
        EXPECT_EQ(host.m_Store.m_Integers, stored.m_Integers);
        EXPECT_EQ(host.m_Store.m_Strings, stored.m_Strings);
    }
}

TEST_F(D3DTesterGL, AReplayTakesTheRecordedDecisionWithoutGL)
{
    TestHost host;
    host.m_Replaying = true;
    // The failure reason is asked for first and the warning second; swapping them would swap the
    // two results.
    host.m_Replayed = { "recorded failure", "recorded warning" };
    D3DTester tester(&host);
    tester.TestD3D();
    EXPECT_EQ(tester.m_FailureReason, "recorded failure");
    EXPECT_EQ(tester.m_Warning, "recorded warning");
    EXPECT_EQ(tester.m_DisplayDescription, "");
    // Zero reads of any kind: the recording decides even where stored results might exist.
    EXPECT_EQ(host.m_Store.m_Reads, 0);
}

}
