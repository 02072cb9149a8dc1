// The application's dialogs by id: sizing and placing a new dialog, replacing
// one of the same id, killing it (its result is left alone), modality, the
// button ids the application hears, and the dialogs left at its end.
#include "engine/app/AppBase.h"

#include "engine/controls/Dialog.h"
#include "engine/controls/DialogButton.h"
#include "engine/controls/StandardDialogs.h"
#include "tests/engine/controls/ControlTestSupport.h"

#include <algorithm>

using namespace Engine;
using namespace ControlTests;

namespace {

// Tells which dialogs were deleted.
struct CountedDialog : Dialog {
    CountedDialog(int id, bool isModal, int* deleted)
        : Dialog(nullptr, nullptr, id, isModal, "", "Body", "", 1)
        , m_Deleted(deleted)
    {
        ControlFont font;
        SetHeaderFont(&font);
        SetLinesFont(&font);
    }
    // The counter belongs to the test and has to outlive the dialog.
    ~CountedDialog() override { ++*m_Deleted; }
    int* m_Deleted;
};

struct ListeningApp : AppBase {
    // The host is what lets DoDialog build a dialog; a bare AppBase gets none.
    ListeningApp() { SetDialogHost(&StandardDialogs::Instance()); }
    void ButtonPress(int id) override { m_Log.push_back("press " + std::to_string(id)); }
    void ButtonRelease(int id) override { m_Log.push_back("release " + std::to_string(id)); }
    void ModalOpen() override { m_Log.push_back("modal open"); }
    void ModalClose() override { m_Log.push_back("modal close"); }
    Log m_Log;
};

// Compares addresses without following them, so it may be asked about a widget that has been taken
// out.
bool InManager(AppBase& app, Widget* widget)
{
    auto const& widgets = app.m_WidgetManager->m_Widgets;
    return std::find(widgets.begin(), widgets.end(), widget) != widgets.end();
}

TEST(AppDialogsTest, ADialogWithoutWidthIsHalfTheScreenAtAFifthOfItsHeight)
{
    ListeningApp app;
    int deleted = 0;
    auto* dialog = new CountedDialog(4, false, &deleted);
    app.AddDialog(dialog);
    // The screen is 640 x 480: half the width is 320, centred at (640 - 320) / 2 = 160, and a
    // fifth of the height is 96. The height is whatever the dialog prefers at that width.
    EXPECT_EQ(dialog->GetRect(), Rect(160, 96, 320, dialog->GetPreferredHeight(320)));
    EXPECT_EQ(app.GetDialog(4), dialog);
    EXPECT_EQ(app.GetDialogCount(), 1);
    EXPECT_TRUE(InManager(app, dialog));
    // The buttons are widgets of their own, so adding and killing a dialog has to carry them
    // along.
    EXPECT_TRUE(InManager(app, dialog->m_YesButton.get()));

    // A dialog that has a size keeps it.
    auto* sized = new CountedDialog(5, false, &deleted);
    sized->Resize(1, 2, 30, 40);
    app.AddDialogPtr(sized);
    EXPECT_EQ(sized->GetRect(), Rect(1, 2, 30, 40));
}

TEST(AppDialogsTest, ReplacingAndKillingLeaveTheResultAndDeleteAfterTheStep)
{
    ListeningApp app;
    int deleted = 0;
    auto* first = new CountedDialog(100, true, &deleted);
    app.AddDialog(first);
    EXPECT_EQ(app.m_WidgetManager->m_BaseModalWidget, first);
    auto* second = new CountedDialog(100, true, &deleted);
    // The same id takes the first dialog's place: it leaves the manager at once, but is deleted
    // later. That is why its members can still be read below.
    app.AddDialog(second);
    EXPECT_EQ(app.GetDialogCount(), 1);
    EXPECT_FALSE(InManager(app, first));
    EXPECT_FALSE(InManager(app, first->m_YesButton.get()));
    EXPECT_EQ(first->m_Result, DialogBase::NoResult);
    EXPECT_EQ(deleted, 0);
    // Deletion waits for this call, so a dialog may be killed from within its own button handler.
    app.ProcessSafeDeleteList();
    EXPECT_EQ(deleted, 1);

    // The pointer form kills only the dialog registered under its id.
    int unrelatedDeleted = 0;
    // Has the registered id but was never added, so it stays the test's own. Killing by id alone
    // would hit the second dialog instead.
    CountedDialog unrelated(100, false, &unrelatedDeleted);
    EXPECT_FALSE(app.KillDialog(&unrelated));
    EXPECT_EQ(app.GetDialog(100), second);
    EXPECT_FALSE(app.KillDialog(7));
    app.KillDialogPtr(second);
    // With the last modal dialog gone the manager must not keep a pointer to it.
    EXPECT_EQ(app.m_WidgetManager->m_BaseModalWidget, nullptr);
    EXPECT_EQ(second->m_Result, DialogBase::NoResult);
    EXPECT_EQ(app.GetDialogCount(), 0);
    // The replaced dialog closes before its successor opens, so the application never hears of two
    // open at once.
    EXPECT_EQ(app.m_Log, (Log{ "modal open", "modal close", "modal open", "modal close" }));
    app.ProcessSafeDeleteList();
    EXPECT_EQ(deleted, 2);
}

TEST(AppDialogsTest, DoDialogMakesAPlainDialogAndItsButtonsReachTheApplication)
{
    ListeningApp app;
    app.m_WidgetManager->m_Width = app.m_Width;
    app.m_WidgetManager->m_Height = app.m_Height;
    auto* dialog = static_cast<Dialog*>(app.DoDialog(5, true, "Question", "Go on?", "", 1));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_ComponentImage, nullptr);
    EXPECT_EQ(dialog->m_YesButton->m_Label, "YES");
    WidgetManager* manager = app.m_WidgetManager.get();
    for (DialogButton* button : { dialog->m_YesButton.get(), dialog->m_NoButton.get() }) {
        // Two pixels in from the corner is inside the button. The move comes first so that the
        // button knows the mouse is over it.
        Rect rect = button->GetRect();
        manager->MouseMove(rect.m_X + 2, rect.m_Y + 2);
        manager->MouseDown(rect.m_X + 2, rect.m_Y + 2, 1);
        manager->MouseUp(rect.m_X + 2, rect.m_Y + 2, 1);
    }
    // No was clicked last, so its result stands. The application hears 2000 plus the dialog's id
    // for Yes and 3000 plus it for No. No "modal close" follows, as a click does not kill the
    // dialog.
    EXPECT_EQ(dialog->m_Result, 1001);
    EXPECT_EQ(app.m_Log, (Log{ "modal open", "press 2005", "release 2005", "press 3005", "release 3005" }));
}

TEST(AppDialogsTest, WithoutADialogHostNoDialogIsMade)
{
    AppBase app;
    EXPECT_EQ(app.DoDialog(5, true, "Question", "Go on?", "", 1), nullptr);
    EXPECT_EQ(app.GetDialogCount(), 0);
}

TEST(AppDialogsTest, TheApplicationsEndDeletesOpenAndKilledDialogs)
{
    // Declared outside the block because the dialogs' destructors still write to it while the
    // application ends.
    int deleted = 0;
    {
        ListeningApp app;
        app.AddDialog(new CountedDialog(1, true, &deleted));
        app.AddDialog(new CountedDialog(2, false, &deleted));
        app.AddDialog(new CountedDialog(3, false, &deleted));
        // Killed but not yet deleted, so the application's end has to clear the waiting list as
        // well as the open dialogs, each once: a total of 3.
        app.KillDialog(3);
    }
    EXPECT_EQ(deleted, 3);
}

}
