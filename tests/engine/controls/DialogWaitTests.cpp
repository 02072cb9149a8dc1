// Dialogs in the running sample application, driven by scripted input: a
// question waited for in a nested main loop and answered with the mouse, a
// dialog killed during its own wait, an edit field that a recorded run types
// and pastes into replays to the same text, and the Marker List of a replay.
#include "engine/app/DemoFile.h"
#include "engine/controls/Dialog.h"
#include "engine/controls/DialogButton.h"
#include "engine/controls/EditWidget.h"
#include "engine/controls/ReplayDialogs.h"
#include "engine/controls/StandardDialogs.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/ShellCommandLine.h"
#include "platform/WindowMessages.h"
#include "tests/engine/app/SampleApp.h"
#include "tests/support/FakeClock.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;
using namespace Engine::Testing;
using Kind = SampleApp::ScriptStep::Kind;
using Names = std::vector<std::string>;

namespace {

void SetGameCommandLine(std::vector<std::string> const& options)
{
    std::vector<char const*> argv{ "sample" };
    for (std::string const& option : options)
        argv.push_back(option.c_str());
    plat::SetCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The sample with the standard dialogs: at m_AskAt it asks a question and
// waits for the answer inside that update; the clicks on the button named by
// m_Click are scripted once the dialog is placed.
class DialogSampleApp : public SampleApp {
public:
    DialogSampleApp() { SetDialogHost(&StandardDialogs::Instance()); }

    void UpdateFrames() override
    {
        SampleApp::UpdateFrames();
        if (m_UpdateCount == m_KillAt)
            KillDialog(5);
        if (m_UpdateCount != m_AskAt)
            return;
        auto* question = static_cast<Dialog*>(DoDialog(5, true, "Question", "Go on?", "", 1));
        if (m_Click) {
            DialogButton* button = m_Click == 1000 ? question->m_YesButton.get() : question->m_NoButton.get();
            int x = button->m_X + button->m_Width / 2;
            int y = button->m_Y + button->m_Height / 2;
            m_Script.push_back({ m_UpdateCount + 2, Kind::Move, x, y });
            m_Script.push_back({ m_UpdateCount + 4, Kind::Press, x, y });
            m_Script.push_back({ m_UpdateCount + 6, Kind::Release, x, y });
        }
        int depth = m_UpdateAppDepth;
        int answer = question->WaitForResult(true);
        Log("answer " + std::to_string(answer) + " at depth " + std::to_string(depth) + " after update "
            + std::to_string(m_UpdateCount));
    }
    void ButtonPress(int id) override { Log("press " + std::to_string(id)); }
    void ButtonRelease(int id) override { Log("release " + std::to_string(id)); }

    int m_AskAt = 5;
    int m_Click = 0;
    int m_KillAt = -1;
};

Names Picked(Names const& log)
{
    Names picked;
    for (std::string const& entry : log) {
        if (entry.rfind("press ", 0) == 0 || entry.rfind("release ", 0) == 0 || entry.rfind("answer ", 0) == 0)
            picked.push_back(entry);
    }
    return picked;
}

class DialogWaitTest : public UserFoldersTest {
protected:
    FakeClock m_Clock;
};

TEST_F(DialogWaitTest, AQuestionAnsweredWithNoReturnsItsIdAndTheApplicationHearsIt)
{
    SetGameCommandLine({});
    DialogSampleApp app;
    app.m_Click = 1001;
    app.m_Script = { { 40, Kind::Close, 0, 0 } };
    app.Init();
    app.Start();
    EXPECT_EQ(Picked(app.m_Log), (Names{ "press 3005", "release 3005", "answer 1001 at depth 1 after update 11" }));
    EXPECT_EQ(app.GetDialogCount(), 0);
}

TEST_F(DialogWaitTest, ADialogKilledDuringItsWaitEndsTheWaitWithNoResult)
{
    SetGameCommandLine({});
    DialogSampleApp app;
    app.m_KillAt = 9;
    app.m_Script = { { 30, Kind::Close, 0, 0 } };
    app.Init();
    app.Start();
    // The dialog was deleted only after the wait returned (AddressSanitizer
    // would see the wait read it otherwise).
    EXPECT_EQ(Picked(app.m_Log), (Names{ "answer 2147483647 at depth 1 after update 9" }));
    EXPECT_TRUE(app.m_SafeDeleteList.empty());
}

TEST_F(DialogWaitTest, ClosingTheWindowDuringAWaitEndsItAndTheRun)
{
    SetGameCommandLine({});
    DialogSampleApp app;
    app.m_Script = { { 12, Kind::Close, 0, 0 } };
    app.Init();
    app.Start();
    EXPECT_EQ(Picked(app.m_Log), (Names{ "answer 2147483647 at depth 1 after update 12" }));
    EXPECT_TRUE(app.m_ClosedByUser);
}

// The sample with an edit field that has the keyboard focus.
class EditSampleApp : public SampleApp {
public:
    void InitHook() override
    {
        SampleApp::InitHook();
        m_Edit = std::make_unique<EditWidget>(1, nullptr);
        m_Edit->Resize(10, 10, 200, 24);
        m_WidgetManager->AddWidget(m_Edit.get());
        m_WidgetManager->SetFocus(m_Edit.get());
    }
    ~EditSampleApp() override { m_WidgetManager->RemoveWidget(m_Edit.get()); }

    std::unique_ptr<EditWidget> m_Edit;
};

TEST_F(DialogWaitTest, ARecordedRunThatTypesAndPastesReplaysToTheSameText)
{
    std::vector<SampleApp::ScriptStep> script;
    int update = 5;
    for (char c : std::string("Hi "))
        script.push_back({ update++, Kind::Key, c, 0 });
    script.push_back({ update++, Kind::Key, 22, 0 }); // Ctrl+V
    script.push_back({ update++, Kind::Key, '!', 0 });
    script.push_back({ update + 5, Kind::Close, 0, 0 });

    std::string demo = (m_Root / "typing.dmo").string();
    std::string recorded;
    {
        SetGameCommandLine({ "-record", "-demofile=" + demo });
        EditSampleApp app;
        app.m_Script = script;
        app.Init();
        app.CopyToClipboard("Zo\xEB\r\nand more");
        app.Start();
        recorded = app.m_Edit->m_Text;
    }
    EXPECT_EQ(recorded, "Hi Zo\xEB!");

    SetGameCommandLine({ "-play", "-demofile=" + demo });
    EditSampleApp replay;
    replay.Init();
    // The replay pastes what the recording pasted, whatever the clipboard holds now.
    replay.CopyToClipboard("something else");
    replay.Start();
    EXPECT_FALSE(replay.m_DemoBroken);
    EXPECT_EQ(replay.m_Edit->m_Text, recorded);
}

// A replay that types L at update 20, and double-clicks the first line of the
// Marker List once it shows: live input, while the replay stands still.
class MarkerReplayApp : public SampleApp {
public:
    MarkerReplayApp() { SetDialogHost(&StandardDialogs::Instance()); }

    void UpdateFrames() override
    {
        SampleApp::UpdateFrames();
        if (m_UpdateCount == 20)
            Send(plat::WM_CHAR, 'L', 0);
        m_Updates.push_back(m_UpdateCount);
    }
    bool DrawDirtyStuff() override
    {
        auto* list = dynamic_cast<MarkerListDialog*>(m_ReplayDialog);
        if (list && !m_Clicked) {
            m_Clicked = true;
            m_Listed = list->m_List->m_Lines;
            Point at = list->m_List->GetAbsPos();
            uint32_t position = plat::MakePositionParam(at.m_X + 10, at.m_Y + 6);
            m_PausedWhileOpen = m_Paused;
            Send(plat::WM_MOUSEMOVE, 0, position);
            Send(plat::WM_LBUTTONDBLCLK, 0, position);
            Send(plat::WM_LBUTTONUP, 0, position);
        }
        return SampleApp::DrawDirtyStuff();
    }

    void Send(uint32_t message, uint32_t wParam, uint32_t lParam)
    {
        WindowProc(plat::Message{ m_HWnd.get(), message, wParam, lParam });
    }

    bool m_Clicked = false;
    bool m_PausedWhileOpen = false;
    Names m_Listed;
    std::vector<int> m_Updates;
};

TEST_F(DialogWaitTest, TheMarkerListOfAReplayFastForwardsToTheMarkerDoubleClicked)
{
    std::string demo = (m_Root / "markers.dmo").string();
    {
        SetGameCommandLine({ "-record", "-demofile=" + demo });
        SampleApp app;
        app.m_Script = { { 300, Kind::Close, 0, 0 } };
        app.Init();
        app.Start();
    }
    // Markers go into the file: one behind update 20, one ahead of it.
    std::vector<uint8_t> bytes;
    {
        std::string text = ReadFile(demo);
        bytes.assign(text.begin(), text.end());
    }
    DemoFile file;
    std::string error;
    ASSERT_TRUE(ParseDemoFile(bytes, "sample 1", file, error)) << error;
    file.m_Markers = { { "early", 10 }, { "late", 250 } };
    std::vector<uint8_t> marked = FormatDemoFile(file);
    WriteFile(demo, std::string(marked.begin(), marked.end()));

    SetGameCommandLine({ "-play", "-demofile=" + demo });
    MarkerReplayApp replay;
    replay.Init();
    ASSERT_TRUE(replay.m_PlayingDemoBuffer);
    replay.Start();
    EXPECT_FALSE(replay.m_DemoBroken);
    EXPECT_TRUE(replay.m_PausedWhileOpen);
    // 50 updates of 10 ms lie between the marker and the end of the demo.
    EXPECT_EQ(replay.m_Listed, (Names{ "late (00:00:00)" }));
    EXPECT_EQ(replay.m_FastForwardToUpdateNum, 250);
    EXPECT_FALSE(replay.m_Paused);
    EXPECT_EQ(replay.GetDialogCount(), 0);
    // The replay went on to its end, every update once.
    ASSERT_FALSE(replay.m_Updates.empty());
    EXPECT_GE(replay.m_Updates.back(), 300);
    for (size_t i = 1; i < replay.m_Updates.size(); ++i)
        ASSERT_EQ(replay.m_Updates[i], replay.m_Updates[i - 1] + 1);
}

}
