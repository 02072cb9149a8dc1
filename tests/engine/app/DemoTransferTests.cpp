#include "engine/app/AppBase.h"
#include "engine/app/DemoFile.h"
#include "engine/support/HTTPTransfer.h"
#include "tests/engine/support/LoopbackServer.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

using namespace Engine;
using namespace Engine::Testing;

namespace {

using DemoTransferTest = UserFoldersTest;

std::vector<DemoEvent> Events(Buffer const& recorded)
{
    Buffer stream;
    stream.AssignBytes(recorded.GetBytes(), recorded.GetByteLength());
    std::vector<DemoEvent> events;
    DemoEvent event;
    while (ReadDemoEventHeader(stream, event) && ReadDemoEventPayload(stream, event))
        events.push_back(event);
    return events;
}

}

TEST_F(DemoTransferTest, ARecordingKeepsEveryResultAndEveryFileRead)
{
    std::string path = (Data() / "level.txt").string();
    std::ofstream(path) << "ten";
    LoopbackServer server("HTTP/1.0 200 OK\r\n\r\nscores");
    AppBase app;
    app.m_RecordingDemoBuffer = true;
    HTTPTransfer transfer(&app);
    transfer.Post(server.Address(), "");
    while (transfer.GetResultCode() == HTTPTransfer::InProgress)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Buffer contents;
    EXPECT_TRUE(app.ReadBufferFromFile(path, &contents, false));
    EXPECT_FALSE(app.ReadBufferFromFile((Data() / "missing.txt").string(), &contents, false));
    EXPECT_TRUE(app.ReadBufferFromFile(path, &contents, true)) << "not recorded";

    // The first poll may already see the end: then "in progress" was never recorded.
    std::vector<DemoEvent> events = Events(app.m_DemoBuffer);
    ASSERT_GE(events.size(), 3u);
    DemoEvent const& result = events[events.size() - 3];
    EXPECT_EQ(result.m_Command, DEMO_HTTP_RESULT);
    EXPECT_EQ(result.m_Id, static_cast<uint32_t>(transfer.GetTransferId()));
    EXPECT_EQ(result.m_Value, HTTPTransfer::Finished);
    EXPECT_EQ(result.m_Data, "scores");
    DemoEvent const& found = events[events.size() - 2];
    EXPECT_EQ(found.m_Command, DEMO_FILE_READ);
    EXPECT_TRUE(found.m_Flag);
    EXPECT_EQ(found.m_Data, "ten");
    EXPECT_EQ(events.back().m_Command, DEMO_FILE_READ);
    EXPECT_FALSE(events.back().m_Flag);
    app.m_RecordingDemoBuffer = false;
}

TEST_F(DemoTransferTest, AReplayHandsEachTransferItsOwnResultWithoutASocket)
{
    AppBase player;
    player.m_PlayingDemoBuffer = true;
    HTTPTransfer first(&player);
    HTTPTransfer second(&player);
    // Nobody listens here: a socket would fail.
    first.Post("127.0.0.1:1", "");
    second.Post("127.0.0.1:1", "");

    AppBase recorder;
    recorder.m_RecordingDemoBuffer = true;
    recorder.RecordHTTPResult(second.GetTransferId(), HTTPTransfer::Finished, "for the second");
    recorder.RecordHTTPResult(first.GetTransferId(), HTTPTransfer::NotFound, "");
    std::string path = (Data() / "board.txt").string();
    std::ofstream(path) << "recorded board";
    Buffer unused;
    recorder.ReadBufferFromFile(path, &unused, false);
    recorder.m_RecordingDemoBuffer = false;
    player.m_DemoBuffer.AssignBytes(recorder.m_DemoBuffer.GetBytes(), recorder.m_DemoBuffer.GetByteLength());

    // The next result is the second transfer's: the first one leaves it there.
    EXPECT_EQ(first.GetResultCode(), HTTPTransfer::InProgress);
    EXPECT_EQ(second.GetResultCode(), HTTPTransfer::Finished);
    EXPECT_EQ(second.GetContent(), "for the second");
    EXPECT_EQ(first.GetResultCode(), HTTPTransfer::NotFound);

    std::filesystem::remove(path);
    Buffer board;
    EXPECT_TRUE(player.ReadBufferFromFile(path, &board, false));
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(board.GetBytes()), board.GetByteLength()), "recorded board");
    EXPECT_FALSE(player.m_DemoBroken);
    player.m_PlayingDemoBuffer = false;
}
