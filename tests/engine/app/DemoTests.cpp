// Demo files and the recorded event stream.
#include "engine/app/AppBase.h"
#include "engine/app/DemoFile.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Window.h"
#include "tests/engine/widgets/LogWidget.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;
using namespace plat;
using namespace Engine::Testing;

namespace {

// Takes int so that values like 0xFF can be listed without casts; the low eight bits of each are
// kept.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int value : values)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

// Lowest byte first, whatever the order of the machine: 0x42BEEF78 becomes 78 EF BE 42.
void AppendU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A file header up to and including the version text "v1".
std::vector<uint8_t> Header(uint32_t version)
{
    std::vector<uint8_t> bytes;
    AppendU32(bytes, DemoFile::Magic);
    AppendU32(bytes, version);
    AppendU32(bytes, 77);
    // The length of the text takes two bytes, at offsets 12 and 13, and the text follows at 14.
    // The damaged files below rely on these offsets.
    bytes.insert(bytes.end(), { 2, 0, 'v', '1' });
    return bytes;
}

TEST(DemoFileTest, AFileRoundTripsWithItsMarkers)
{
    DemoFile file;
    file.m_RandSeed = 0xDEADBEEF;
    file.m_ProductVersion = "2.0";
    // The unnamed marker at update 0 checks that empty values survive between two ordinary ones.
    file.m_Markers = { DemoMarker{ "start", 10 }, DemoMarker{ "", 0 }, DemoMarker{ "boss", 12345 } };
    file.m_DemoLength = 500;
    file.m_Events = { 1, 2, 3 };
    std::vector<uint8_t> bytes = FormatDemoFile(file);
    // The first eight bytes are fixed by value, so a change made to writer and reader alike would
    // still be noticed. The second four are the file version, 2.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), Bytes({ 0x78, 0xEF, 0xBE, 0x42, 2, 0, 0, 0 }));

    DemoFile read;
    std::string error;
    ASSERT_TRUE(ParseDemoFile(bytes, "2.0", read, error)) << error;
    EXPECT_EQ(read.m_RandSeed, 0xDEADBEEFu);
    ASSERT_EQ(read.m_Markers.size(), 3u);
    EXPECT_EQ(read.m_Markers[2].m_Name, "boss");
    EXPECT_EQ(read.m_Markers[2].m_Update, 12345);
    EXPECT_EQ(read.m_DemoLength, 500);
    EXPECT_EQ(read.m_Events, file.m_Events);
}

TEST(DemoFileTest, AVersionOneFileHasNoMarkerBlock)
{
    // In version 1 the demo length follows the version text directly, without a marker size in
    // between. One event byte is enough for the file to be accepted.
    std::vector<uint8_t> bytes = Header(1);
    AppendU32(bytes, 42);
    bytes.push_back(0x5A);
    DemoFile read;
    std::string error;
    ASSERT_TRUE(ParseDemoFile(bytes, "v1", read, error)) << error;
    EXPECT_EQ(read.m_DemoLength, 42);
    EXPECT_EQ(read.m_Events, Bytes({ 0x5A }));
}

TEST(DemoFileTest, DamagedFilesAreRefusedWithTheirReason)
{
    // The marker size is what the file claims and the block is what it really holds, so the two
    // can disagree. The tail is zero bytes, standing where the demo length and the events belong.
    auto withMarkers = [](uint32_t markerSize, std::vector<uint8_t> const& block, size_t tail) {
        std::vector<uint8_t> bytes = Header(2);
        AppendU32(bytes, markerSize);
        bytes.insert(bytes.end(), block.begin(), block.end());
        bytes.insert(bytes.end(), tail, 0);
        return bytes;
    };
    std::vector<uint8_t> badMagic = Header(2);
    badMagic[0] = 0;
    std::vector<uint8_t> endsAfterLength = Header(1);
    // The length is present but no event byte follows it.
    AppendU32(endsAfterLength, 1);
    std::vector<uint8_t> cutHeader = Header(2);
    // Leaves 13 bytes, which cuts the two-byte length of the version text in half.
    cutHeader.resize(13);
    std::vector<uint8_t> longText = Header(2);
    // Claims a version text of 65535 bytes where two are present.
    longText[12] = 0xFF;
    longText[13] = 0xFF;

    struct Case {
        char const* m_What;
        std::vector<uint8_t> m_Bytes;
        char const* m_Error;
    };
    for (Case const& c :
        {
            // In the first marker case 8 bytes follow the size field and the block claims 4, so
            // the length fits but no event byte is left. The size 0xFFFFFFF0 would be -16 as a
            // signed number and must still count as too large. The last case announces one marker
            // with a name of 50 bytes in a block that ends right there.
            Case{ "empty", {}, "Invalid demo file." },
            Case{ "bad magic", badMagic, "Invalid demo file." },
            Case{ "cut in the header", cutHeader, "Invalid demo file." },
            Case{ "version text past the end", longText, "Invalid demo file." },
            Case{ "ends after the length", endsAfterLength, "Invalid demo file." },
            // The marker block must leave room for the length and at least one byte.
            Case{ "marker size is the rest minus 4", withMarkers(4, Bytes({ 0, 0, 0, 0 }), 4), "Invalid demo file." },
            Case{ "marker size past the end", withMarkers(0xFFFFFFF0u, {}, 9), "Invalid demo file." },
            Case{ "more markers than the block holds", withMarkers(4, Bytes({ 0xFF, 0xFF, 0xFF, 0xFF }), 5),
                "Invalid demo file." },
            Case{ "marker name past the block", withMarkers(6, Bytes({ 1, 0, 0, 0, 50, 0 }), 5), "Invalid demo file." },
        }) {
        DemoFile read;
        std::string error;
        // The version asked for matches the header's "v1", so a refusal comes from the damage and
        // not from the version.
        EXPECT_FALSE(ParseDemoFile(c.m_Bytes, "v1", read, error)) << c.m_What;
        EXPECT_EQ(error, c.m_Error) << c.m_What;
    }
}

TEST(DemoFileTest, AFileOfAnotherVersionQuotesItsVersion)
{
    // An empty marker block, a length of 1 and one event byte follow the header; the refusal is
    // for the version text, which is "v1" where "2.0" is expected.
    std::vector<uint8_t> bytes = Header(2);
    AppendU32(bytes, 0);
    AppendU32(bytes, 1);
    bytes.push_back(0);
    DemoFile read;
    std::string error;
    EXPECT_FALSE(ParseDemoFile(bytes, "2.0", read, error));
    EXPECT_EQ(error, "This demo file appears to be for 'v1'");
}

// An application recording into its buffer, its windows not made.
class RecordingApp : public AppBase {
public:
    RecordingApp()
    {
        m_CommandLineParsed = true;
        // A window object that is never opened, needed as the target of the queued messages.
        m_HWnd = std::make_unique<Window>();
        m_RecordingDemoBuffer = true;
    }
    void Queue(uint32_t message, uint32_t wParam, uint32_t lParam)
    {
        // Input takes the path of real window messages: it is deferred first and then processed at
        // once, which is when it is recorded.
        m_DeferredMessages.push_back(Message{ m_HWnd.get(), message, wParam, lParam });
        ProcessDeferredMessages(true);
    }
    // The stream from the start, read as bits.
    uint32_t Bits(int count) { return m_DemoBuffer.ReadBits(count, false); }
};

TEST(DemoStreamTest, LongPausesAreBridgedByFillers)
{
    RecordingApp app;
    // A command starts with a four-bit count of updates since the last one, so at most 15. The 40
    // updates here are split into 15 + 15 + 10, the first two carried by fillers.
    app.m_UpdateCount = 40;
    app.WriteDemoCommand(false, DEMO_CLOSE);
    for (int filler = 0; filler < 2; ++filler) {
        EXPECT_EQ(app.Bits(4), 15u);
        // 0 marks the long form, whose command number takes the next five bits; 1 would mark the
        // short form with a single bit for the command.
        EXPECT_EQ(app.Bits(1), 0u);
        EXPECT_EQ(app.Bits(5), static_cast<uint32_t>(DEMO_FILLER));
    }
    EXPECT_EQ(app.Bits(4), 10u);
    EXPECT_EQ(app.Bits(1), 0u);
    EXPECT_EQ(app.Bits(5), static_cast<uint32_t>(DEMO_CLOSE));
}

TEST(DemoStreamTest, MouseStepsUnder32PixelsUseTheShortForm)
{
    RecordingApp app;
    // Steps are measured from the last position, starting at 0. A short step has six bits per
    // axis, and 31 is the largest positive value they hold with a sign. The second move is 63 - 31
    // = 32 pixels and no longer fits.
    app.Queue(WM_MOUSEMOVE, 0, MakePositionParam(31, 0));
    app.Queue(WM_MOUSEMOVE, 0, MakePositionParam(63, 0));
    app.Queue(WM_MOUSEMOVE, 0, MakePositionParam(63, 0));
    app.Queue(WM_RBUTTONDBLCLK, 0, MakePositionParam(63, 0));
    // The 31-pixel step (short 0), then the mouse entering (long 7).
    EXPECT_EQ(app.Bits(4), 0u);
    EXPECT_EQ(app.Bits(1), 1u);
    EXPECT_EQ(app.Bits(1), 0u);
    EXPECT_EQ(app.Bits(6), 31u);
    EXPECT_EQ(app.Bits(6), 0u);
    EXPECT_EQ(app.Bits(4), 0u);
    EXPECT_EQ(app.Bits(1), 0u);
    EXPECT_EQ(app.Bits(5), static_cast<uint32_t>(DEMO_MOUSE_ENTER));
    // 32 pixels: the long form with the absolute position.
    EXPECT_EQ(app.Bits(4), 0u);
    EXPECT_EQ(app.Bits(1), 0u);
    // Command 0 is the mouse move in its long form, followed by twelve bits for each coordinate.
    EXPECT_EQ(app.Bits(5), 0u);
    EXPECT_EQ(app.Bits(12), 63u);
    EXPECT_EQ(app.Bits(12), 0u);
    // No move for an unchanged position; a right double click is down 1, code -2.
    EXPECT_EQ(app.Bits(4), 0u);
    EXPECT_EQ(app.Bits(1), 1u);
    // Short command 1 is a mouse button, and the next bit says it went down. The code -2 is 110 in
    // three bits and is read lowest bit first, as 0, 1, 1.
    EXPECT_EQ(app.Bits(1), 1u);
    EXPECT_EQ(app.Bits(1), 1u);
    EXPECT_EQ(app.Bits(1), 0u);
    EXPECT_EQ(app.Bits(1), 1u);
    EXPECT_EQ(app.Bits(1), 1u);
    EXPECT_TRUE(app.m_DemoBuffer.AtEnd());
}

// Records a session of input into a buffer, then replays it into a second
// application and compares what the widgets saw.
class ReplayTest : public UserFoldersTest {
protected:
    // Builds the same application and widget for recording and replay, so that their logs can be
    // compared line by line.
    struct Session {
        explicit Session(std::vector<std::string>* log)
            : m_Widget(log, "w", 0, 0, 200, 200)
        {
            m_App.m_CommandLineParsed = true;
            m_App.m_HWnd = std::make_unique<Window>();
            // Both rectangles are equal, so mouse positions reach the widget unscaled.
            m_App.m_WidgetManager->SetMouseRects(Rect(0, 0, 640, 480), Rect(0, 0, 640, 480));
            m_App.m_WidgetManager->AddWidget(&m_Widget);
            m_App.m_WidgetManager->SetFocus(&m_Widget);
        }
        // The widget is a member and is destroyed before the application, so it has to leave the
        // manager first or the manager would keep a pointer to a dead widget.
        ~Session() { m_App.m_WidgetManager->RemoveWidget(&m_Widget); }
        AppBase m_App;
        LogWidget m_Widget;
    };
};

TEST_F(ReplayTest, InputAndSynchronisedValuesComeBackAtTheSameUpdates)
{
    std::vector<std::string> log;
    std::vector<std::string> recorded;
    Buffer stream;
    std::string clipboard = "from the recording";
    {
        Session session(&log);
        AppBase& app = session.m_App;
        app.m_RecordingDemoBuffer = true;
        auto send = [&](uint32_t message, uint32_t wParam, uint32_t lParam) {
            app.m_DeferredMessages.push_back(Message{ app.m_HWnd.get(), message, wParam, lParam });
            app.ProcessDeferredMessages(true);
        };
        send(WM_MOUSEMOVE, 0, MakePositionParam(10, 10));
        app.UpdateFrames();
        send(WM_LBUTTONDOWN, 0, MakePositionParam(12, 14));
        // Twenty updates without input exceed the 15 one command can bridge, so the replay has to
        // get past a filler as well. The count goes from 1 to 21.
        for (int i = 0; i < 20; ++i)
            app.UpdateFrames();
        send(WM_LBUTTONUP, 0, MakePositionParam(150, 100));
        send(WM_KEYDOWN, 'Q', 0);
        send(WM_CHAR, 'q', 0);
        // The wheel distance sits in the upper 16 bits; the cast to 16 bits first keeps the sign
        // from spreading: -240 becomes 0xFF10 and then 0xFF100000.
        send(WM_MOUSEWHEEL, static_cast<uint32_t>(static_cast<uint16_t>(-240)) << 16, 0);
        app.UpdateFrames();
        bool flag = true;
        // Recorded at update 22, after 1 + 20 + 1 updates. The replay has to ask for the same
        // values in the same order at that count, since they stand in the stream between the input
        // commands.
        app.DemoSyncBool(&flag);
        app.DemoSyncString(&clipboard);
        send(WM_CLOSE, 0, 0);
        // The stream and the log are copied while the session is alive; whatever its end might add
        // to the log stays out of the comparison.
        stream.AssignBytes(app.m_DemoBuffer.GetBytes(), app.m_DemoBuffer.GetByteLength());
        // With recording off, the application has no demo to write out when it is destroyed.
        app.m_RecordingDemoBuffer = false;
        recorded = log;
    }

    std::vector<std::string> replayed;
    Session session(&replayed);
    AppBase& app = session.m_App;
    app.m_PlayingDemoBuffer = true;
    app.m_DemoBuffer.AssignBytes(stream.GetBytes(), stream.GetByteLength());
    // The limit ends a replay that runs on without ever reaching the recorded close.
    while (app.m_UpdateCount < 100) {
        // Input due at the current count is delivered before the next update, as it was when
        // recorded.
        app.ProcessDemo();
        if (app.m_Shutdown)
            break;
        // No update took place, so the count is unchanged and the values below must not be read
        // yet.
        if (!app.DoUpdateFrames())
            continue;
        if (app.m_UpdateCount == 22) {
            // Both start out different from what was recorded, so a match can only come from the
            // stream.
            bool flag = false;
            std::string text = "live";
            app.DemoSyncBool(&flag);
            app.DemoSyncString(&text);
            EXPECT_TRUE(flag);
            EXPECT_EQ(text, clipboard);
        }
    }
    EXPECT_TRUE(app.m_Shutdown);
    EXPECT_EQ(app.m_UpdateCount, 22);
    EXPECT_FALSE(app.m_DemoBroken);
    EXPECT_EQ(replayed, recorded);
}

TEST_F(ReplayTest, ADamagedStreamStopsTheReplayWithAMessage)
{
    struct Case {
        char const* m_What;
        // Writes raw bits in the long form: four for the updates, one 0 for the form, five for the
        // command. The cut payload is a mouse move with 8 of the 24 position bits it needs.
        std::function<void(Buffer&)> m_Write;
    };
    for (Case const& c : {
             // A registry answer nobody asked for: the replay went another way.
             Case{ "unasked result",
                 [](Buffer& b) { b.WriteBits(0, 4), b.WriteBits(0, 1), b.WriteBits(11, 5), b.WriteBits(0, 1); } },
             Case{ "unused command", [](Buffer& b) { b.WriteBits(0, 4), b.WriteBits(0, 1), b.WriteBits(13, 5); } },
             Case{ "payload cut short",
                 [](Buffer& b) { b.WriteBits(0, 4), b.WriteBits(0, 1), b.WriteBits(0, 5), b.WriteBits(5, 8); } },
             Case{ "block longer than the stream",
                 [](Buffer& b) { b.WriteBits(0, 4), b.WriteBits(0, 1), b.WriteBits(18, 5), b.WriteInt32(1 << 30); } },
         }) {
        std::vector<std::string> log;
        Session session(&log);
        AppBase& app = session.m_App;
        app.m_PlayingDemoBuffer = true;
        Buffer stream;
        c.m_Write(stream);
        app.m_DemoBuffer.AssignBytes(stream.GetBytes(), stream.GetByteLength());
        // This block is read when the application asks for a string, not by ProcessDemo. The
        // claimed length is 1 << 30 bytes, and on failure the caller's text stays as it was.
        if (std::string(c.m_What) == "block longer than the stream") {
            std::string text = "kept";
            app.DemoSyncString(&text);
            EXPECT_EQ(text, "kept");
        } else {
            app.ProcessDemo();
        }
        EXPECT_TRUE(app.m_DemoBroken) << c.m_What;
        // Once stopped, nothing more is read and updates go on.
        app.ProcessDemo();
        EXPECT_TRUE(app.DoUpdateFrames()) << c.m_What;
    }
}

TEST_F(ReplayTest, TheDemoFileIsWrittenAtTheEndAndReadBackWithItsSeed)
{
    std::string name = (Data() / "run.dmo").string();
    {
        // The file is written when this application is destroyed, so the block has to end before
        // the checks.
        AppBase app;
        app.m_ProductVersion = "2.0";
        app.m_RecordingDemoBuffer = true;
        app.m_DemoFileName = name;
        app.m_RandSeed = 4242;
        // Becomes both the marker's update and the demo length that are read back below.
        app.m_UpdateCount = 7;
        app.AddDemoMarker("here");
        app.WriteDemoCommand(false, DEMO_CLOSE);
    }
    // The file can be read and written by its owner and by nobody else.
    EXPECT_EQ(Mode(name), 0600u);
    AppBase replay;
    // Has to equal the version the file was recorded with, or reading is refused.
    replay.m_ProductVersion = "2.0";
    replay.m_DemoFileName = name;
    std::string error;
    ASSERT_TRUE(replay.ReadDemoBuffer(error)) << error;
    EXPECT_EQ(replay.m_RandSeed, 4242u);
    EXPECT_EQ(replay.m_DemoLength, 7);
    ASSERT_EQ(replay.m_DemoMarkers.size(), 1u);
    EXPECT_EQ(replay.m_DemoMarkers.front().m_Update, 7);

    replay.m_DemoFileName = (Data() / "missing.dmo").string();
    EXPECT_FALSE(replay.ReadDemoBuffer(error));
    EXPECT_EQ(error, "Demo file not found: " + replay.m_DemoFileName);
}

}
