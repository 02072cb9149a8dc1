// The replay's dialogs: L lists the markers still ahead and a double click
// fast-forwards to one; J takes a time before the end, stores it as
// "DemoJumpTime" and offers it again. The replay stands still while either is
// open, and the dialog takes the typed characters.
#include "engine/controls/ReplayDialogs.h"

#include "engine/controls/DialogButton.h"
#include "engine/controls/StandardDialogs.h"
#include "platform/Settings.h"
#include "platform/WindowMessages.h"
#include "tests/engine/controls/ControlTestSupport.h"
#include "tests/support/UserFolders.h"

using namespace Engine;
using namespace Engine::Testing;
using namespace ControlTests;

namespace {

class ReplayDialogsTest : public UserFoldersTest {
protected:
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        m_App = std::make_unique<AppBase>();
        m_App->m_RegKey = "Floeward Tests\\Replay";
        m_App->SetDialogHost(&StandardDialogs::Instance());
        m_App->m_WidgetManager->m_Width = m_App->m_Width;
        m_App->m_WidgetManager->m_Height = m_App->m_Height;
        m_App->m_PlayingDemoBuffer = true;
        // A demo of 60 seconds, 10 of them played.
        m_App->m_DemoLength = 6000;
        m_App->m_UpdateCount = 1000;
        m_App->m_DemoMarkers = { { "start", 500 }, { "first fish", 1500 }, { "level won", 5900 } };
    }
    void TearDown() override
    {
        m_App.reset();
        UserFoldersTest::TearDown();
    }

    void Char(char character)
    {
        m_App->WindowProc(plat::Message{ nullptr, plat::WM_CHAR, static_cast<uint8_t>(character), 0 });
        m_App->ProcessDeferredMessages(false);
    }
    DialogBase* ReplayDialog() { return m_App->GetDialog(AppBase::ReplayDialogId); }

    std::unique_ptr<AppBase> m_App;
};

TEST_F(ReplayDialogsTest, MarkerListShowsTheMarkersAheadAndADoubleClickFastForwards)
{
    Char('l');
    auto* dialog = dynamic_cast<MarkerListDialog*>(ReplayDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(m_App->m_Paused);
    EXPECT_EQ(dialog->m_DialogHeader, "Marker List");
    // Times count back from the end: 4500 updates of 10 ms are 45 seconds.
    EXPECT_EQ(dialog->m_List->m_Lines, (std::vector<std::string>{ "first fish (00:00:45)", "level won (00:00:01)" }));
    EXPECT_EQ(MarkerListDialog::MarkerLine("long", 370000, 10), "long (01:01:40)");

    // Replay keys are the dialog's now: J opens nothing.
    Char('j');
    EXPECT_EQ(ReplayDialog(), dialog);

    WidgetManager* manager = m_App->m_WidgetManager.get();
    Point list = dialog->m_List->GetAbsPos();
    int lineY = list.m_Y + 4 + dialog->m_List->m_ItemHeight + 2; // the second line
    manager->MouseMove(list.m_X + 10, lineY);
    manager->MouseDown(list.m_X + 10, lineY, 1);
    manager->MouseUp(list.m_X + 10, lineY, 1);
    EXPECT_EQ(ReplayDialog(), dialog);
    manager->MouseDown(list.m_X + 10, lineY, 2);
    manager->MouseUp(list.m_X + 10, lineY, 2);
    EXPECT_EQ(m_App->m_FastForwardToUpdateNum, 5900);
    EXPECT_EQ(ReplayDialog(), nullptr);
    EXPECT_FALSE(m_App->m_Paused);
}

TEST_F(ReplayDialogsTest, CancelClosesTheMarkerListWithoutEffect)
{
    m_App->m_Paused = true; // a paused replay stays paused
    Char('L');
    auto* dialog = dynamic_cast<Dialog*>(ReplayDialog());
    ASSERT_NE(dialog, nullptr);
    Rect cancel = dialog->m_YesButton->GetRect();
    WidgetManager* manager = m_App->m_WidgetManager.get();
    manager->MouseMove(cancel.m_X + 3, cancel.m_Y + 3);
    manager->MouseDown(cancel.m_X + 3, cancel.m_Y + 3, 1);
    manager->MouseUp(cancel.m_X + 3, cancel.m_Y + 3, 1);
    EXPECT_EQ(ReplayDialog(), nullptr);
    EXPECT_EQ(m_App->m_FastForwardToUpdateNum, 0);
    EXPECT_TRUE(m_App->m_Paused);
}

TEST_F(ReplayDialogsTest, JumpToTimeStoresTheTextAndJumpsThatLongBeforeTheEnd)
{
    Char('J');
    auto* dialog = dynamic_cast<JumpToTimeDialog*>(ReplayDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_Edit->m_Text, "");
    EXPECT_EQ(m_App->m_WidgetManager->m_FocusWidget, dialog->m_Edit.get());
    for (char c : std::string("1:30"))
        Char(c);
    EXPECT_EQ(dialog->m_Edit->m_Text, "1:30");
    Char('\r');
    m_App->m_WidgetManager->KeyDown(0x0D);
    // (90 + 1) seconds before the end of 60 000 ms: update 6000 - 9100.
    EXPECT_EQ(m_App->m_FastForwardToUpdateNum, 6000 - 9100);
    EXPECT_EQ(ReplayDialog(), nullptr);
    plat::SettingValue stored;
    ASSERT_TRUE(plat::ReadSetting("Floeward Tests\\Replay", "DemoJumpTime", stored));
    EXPECT_EQ(stored.m_Data, "1:30");
    m_App->ProcessSafeDeleteList();

    // The next time the stored text is offered, all of it selected.
    Char('j');
    auto* again = dynamic_cast<JumpToTimeDialog*>(ReplayDialog());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_Edit->m_Text, "1:30");
    EXPECT_EQ(again->m_Edit->m_Anchor, 0);
    // Cancel leaves the target alone.
    m_App->m_FastForwardToUpdateNum = 0;
    again->ButtonRelease(Dialog::NoButtonId);
    EXPECT_EQ(m_App->m_FastForwardToUpdateNum, 0);
    EXPECT_EQ(ReplayDialog(), nullptr);
}

TEST(JumpToTimeTest, TimesFoldAsHoursMinutesAndSeconds)
{
    struct Case {
        char const* m_Text;
        int m_Seconds;
    };
    for (Case const& c : { Case{ "", 0 }, Case{ "45", 45 }, Case{ "1:30", 90 }, Case{ "1:02:03", 3723 }, Case{ "x", 0 },
             Case{ "2:", 120 } })
        EXPECT_EQ(JumpToTimeDialog::ParseSeconds(c.m_Text), c.m_Seconds) << c.m_Text;
}

}
