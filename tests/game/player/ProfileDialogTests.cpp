// The profile dialogs with their input played through the windows' waits:
// names made, taken, renamed; the list selected, cancelled, scrolled; profiles
// deleted after the question, never from the line that makes a new one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/controls/ListWidget.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/MyEditWidget.h"
#include "game/core/windows/StandardDialog.h"
#include "game/player/ProfileManager.h"
#include "game/screens/player/CreateProfileWindow.h"
#include "game/screens/player/EditProfileWindow.h"
#include "game/screens/player/UserManagementWindow.h"
#include "tests/game/player/RecordsFixture.h"

namespace {

using kelvo::CCreateProfileWindow;
using kelvo::CEditProfileWindow;
using kelvo::CStandardDialog;
using kelvo::CUserManagementWindow;
using Names = std::vector<std::string>;

// 13 and 27 are the ASCII codes of carriage return and escape, handed straight to KeyDown.
constexpr int kReturnKey = 13;
constexpr int kEscapeKey = 27;

// Each test registers its answers with Expect before the press or click that opens the dialog,
// since the dialog is answered inside that same call. The handler's return value is what the
// waiting window gets as the dialog's result.
class ProfileDialogs : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        kelvo::CStringTable::Instance().Load(
            m_Scratch.Write("properties/strings.xml", "<strings><string id=\"135\">New player</string></strings>"));
        kelvo::CConstants::Instance().Load(m_Scratch.Write("properties/constants.xml",
            "<data><constant group=\"profile\" name=\"name_max_chars\" value=\"12\"/></data>"));
    }

    static kelvo::CProfileManager& Profiles() { return kelvo::CProfileManager::Instance(); }

    // Profiles of the names, the one at current made current.
    void MakeProfiles(Names const& names, size_t current)
    {
        for (std::string const& name : names)
            Profiles().AddProfile(name, false);
        // The index counts the manager's whole list, not just the names passed in. A second call
        // with 0 therefore makes the very first profile current again. It is looked up after the
        // loop because the names are added without becoming current.
        Profiles().m_CurrentProfile = Profiles().GetProfile(static_cast<int32_t>(current));
    }

    static Names ProfileNames()
    {
        Names names;
        for (kelvo::CProfile const& profile : Profiles().m_Profiles)
            names.push_back(profile.m_Name);
        return names;
    }

    static std::string Current()
    {
        // The placeholder lets a test without a current profile fail on a readable comparison
        // instead of following a null pointer.
        return Profiles().m_CurrentProfile ? Profiles().m_CurrentProfile->m_Name : "(none)";
    }

    static Names Lines(CUserManagementWindow& window) { return window.m_List->m_Lines; }

    // The next dialog is a name window: the name is typed and ok pressed.
    template <typename Window>
    void TypeName(std::string const& name)
    {
        // The name is captured by value because the handler runs later, when the dialog opens and
        // TypeName has long returned.
        Expect<Window>([name](Window& window) {
            window.m_Edit->SetText(name, false);
            window.Update();
            window.ButtonRelease(window.m_OkButton->m_Id);
            return window.m_Result;
        });
    }

    // The next dialog is a standard dialog of that title; it answers with the
    // button and its message is kept.
    void Answer(std::string const& title, int button)
    {
        // The title is compared when the dialog opens, not here. Messages are appended in the
        // order of the dialogs, so the first question of a test is m_Messages[0].
        Expect<CStandardDialog>([this, title, button](CStandardDialog& dialog) {
            EXPECT_EQ(dialog.m_DialogHeader, title);
            m_Messages.push_back(dialog.GetMessageText());
            return button;
        });
    }

    void Click(CUserManagementWindow& window, int line) { window.ListClicked(window.m_List->m_Id, line, 1); }

    Names m_Messages;
};

}

TEST_F(ProfileDialogs, ANewNameIsAddedAndMadeCurrentATakenOneIsRefused)
{
    MakeProfiles({ "Anna" }, 0);
    CCreateProfileWindow window(Profiles(), false, "");
    ASSERT_NE(window.m_Edit, nullptr);
    window.Update();
    EXPECT_TRUE(window.m_OkButton->m_Disabled) << "an empty name cannot be confirmed";
    // Return has to respect the same rule as the disabled button: the empty name neither closes
    // the window nor opens a message.
    window.KeyDown(kReturnKey);
    EXPECT_EQ(window.m_Result, Engine::DialogBase::NoResult);

    // A taken name: the conflict message, during which the window takes no input.
    window.m_Edit->SetText("Anna", false);
    window.Update();
    // This handler runs inside the KeyDown below, while the window waits for the message. Escape
    // would end this cancellable window with 0 if it were taken, so the NoResult checked
    // afterwards shows that the key was ignored.
    Expect<CStandardDialog>([&](CStandardDialog&) {
        EXPECT_TRUE(window.m_Busy);
        window.KeyDown(kEscapeKey);
        return CStandardDialog::BUTTON_CENTER;
    });
    window.KeyDown(kReturnKey);
    // Exactly one dialog was opened so far, which also proves that Return on the empty name asked
    // nothing.
    EXPECT_EQ(m_Asked, std::vector<int>{ CStandardDialog::kDialogId });
    EXPECT_FALSE(window.m_Busy);
    EXPECT_EQ(window.m_Result, Engine::DialogBase::NoResult);
    EXPECT_EQ(window.m_Edit->m_Text, "Anna");

    // Letter case makes another name; a per cent sign stays as typed and a
    // control character leaves the name.
    window.m_Edit->SetText("anna %d\t%s", false);
    window.Update();
    window.KeyDown(kReturnKey);
    EXPECT_EQ(window.m_Result, 1);
    // The new profile goes to the end of the list, and the tab is gone while both per cent signs
    // are still there.
    EXPECT_EQ(ProfileNames(), (Names{ "Anna", "anna %d%s" }));
    EXPECT_EQ(Current(), "anna %d%s");
}

TEST_F(ProfileDialogs, WithoutCancelEscapeDoesNothingAndOkTakesTheWholeRow)
{
    // Two windows that differ only in the flag, so that the button widths of the one can be
    // measured against the other. True means there is no cancel.
    CCreateProfileWindow cancellable(Profiles(), false, "Skipper");
    CCreateProfileWindow window(Profiles(), true, "Skipper");
    EXPECT_EQ(window.m_Edit->m_Text, "Skipper");
    // Anchor 0 and caret 7 span the seven letters of "Skipper": the suggested name starts out
    // selected.
    EXPECT_EQ(window.m_Edit->m_Anchor, 0);
    EXPECT_EQ(window.m_Edit->m_Caret, 7);
    EXPECT_EQ(window.m_Edit->m_CharLimit, 12);
    EXPECT_FALSE(window.m_CancelButton->m_Visible);
    // With cancel hidden, ok grows by exactly the width of the missing button.
    EXPECT_EQ(window.m_OkButton->m_Width, cancellable.m_OkButton->m_Width + cancellable.m_CancelButton->m_Width);
    window.KeyDown(kEscapeKey);
    EXPECT_EQ(window.m_Result, Engine::DialogBase::NoResult);
    cancellable.KeyDown(kEscapeKey);
    EXPECT_EQ(cancellable.m_Result, 0);
    // Building or cancelling a window adds no profile, even with a name already suggested.
    EXPECT_TRUE(Profiles().m_Profiles.empty());
}

TEST_F(ProfileDialogs, TheRenameWindowKeepsItsOwnNameAndRefusesAnothersName)
{
    MakeProfiles({ "Anna", "Bert" }, 1);
    {
        // The window takes no arguments and works on the manager's current profile, here Bert at
        // index 1. The inner scope ends this window before the next one opens.
        CEditProfileWindow window;
        EXPECT_EQ(window.m_Edit->m_Text, "Bert");
        // No answer is registered, as comparing the name with its own profile must not count as a
        // conflict.
        window.KeyDown(kReturnKey);
        EXPECT_EQ(window.m_Result, 1) << "its own name closes without a message";
    }
    CEditProfileWindow window;
    window.m_Edit->SetText("Anna", false);
    Answer("Name taken", CStandardDialog::BUTTON_CENTER);
    window.KeyDown(kReturnKey);
    EXPECT_EQ(window.m_Result, Engine::DialogBase::NoResult);
    window.m_Edit->SetText("Berta", false);
    window.KeyDown(kReturnKey);
    EXPECT_EQ(window.m_Result, 1);
    // The rename happens in place: Berta keeps index 1 and no third profile appears.
    EXPECT_EQ(ProfileNames(), (Names{ "Anna", "Berta" }));
}

TEST_F(ProfileDialogs, TheListSelectsAndCancelBringsBackTheProfileOfTheOpening)
{
    MakeProfiles({ "Anna", "Bert", "Cleo" }, 1);
    CUserManagementWindow window(Profiles());
    ASSERT_NE(window.m_List, nullptr);
    EXPECT_EQ(Lines(window), (Names{ "New player", "Anna", "Bert", "Cleo" }));
    EXPECT_EQ(window.m_List->m_SelectIdx, 2);
    // A click changes the manager's current profile at once, without waiting for ok. That is why
    // cancelling has something to undo.
    Click(window, 3);
    EXPECT_EQ(Current(), "Cleo");
    Click(window, 1);
    EXPECT_EQ(Current(), "Anna");
    window.KeyDown(kEscapeKey);
    EXPECT_EQ(window.m_Result, 0);
    // After clicks on Cleo and Anna, escape returns to Bert, the profile at the opening, and not
    // to the one clicked before last.
    EXPECT_EQ(Current(), "Bert");

    // Ok keeps the selection.
    CUserManagementWindow kept(Profiles());
    Click(kept, 3);
    kept.ButtonRelease(kept.m_OkButton->m_Id);
    EXPECT_EQ(Current(), "Cleo");
}

TEST_F(ProfileDialogs, LineZeroMakesANewProfileAndIsNeitherRenamedNorDeleted)
{
    MakeProfiles({ "Anna" }, 0);
    CUserManagementWindow window(Profiles());
    window.m_List->SetSelectIdx(0);
    window.ButtonRelease(window.m_DeleteButton->m_Id);
    window.ButtonRelease(window.m_RenameButton->m_Id);
    EXPECT_TRUE(m_Asked.empty()) << "no question, no rename window";
    EXPECT_EQ(ProfileNames(), Names{ "Anna" });

    // A new profile cancelled: the window stays open.
    Expect<CCreateProfileWindow>([](CCreateProfileWindow& create) {
        // Cancel is offered here because Anna still exists to go back to; compare the test that
        // deletes the only profile.
        EXPECT_TRUE(create.m_CancelButton->m_Visible);
        create.ButtonRelease(create.m_CancelButton->m_Id);
        return create.m_Result;
    });
    Click(window, 0);
    EXPECT_EQ(window.m_Result, Engine::DialogBase::NoResult);
    // One made: the window closes with it current.
    TypeName<CCreateProfileWindow>("Bert");
    Click(window, 0);
    // The result is 0, the same as for a cancel, but the profile of the opening is not brought
    // back: Bert stays current.
    EXPECT_EQ(window.m_Result, 0);
    EXPECT_EQ(Current(), "Bert");
}

TEST_F(ProfileDialogs, RenamingReplacesTheSelectedLine)
{
    MakeProfiles({ "Anna", "Bert" }, 1);
    CUserManagementWindow window(Profiles());
    TypeName<CEditProfileWindow>("Berta");
    window.ButtonRelease(window.m_RenameButton->m_Id);
    // The line is replaced where it stands, so line numbers and profile indices still differ by
    // one.
    EXPECT_EQ(Lines(window), (Names{ "New player", "Anna", "Berta" }));
    EXPECT_EQ(Current(), "Berta");
}

TEST_F(ProfileDialogs, DeletingAsksWithTheNameAsItStandsAndKeepsTheListInStep)
{
    // The "%d" in the name would be changed or read as a conversion if the name itself were ever
    // used as a format string.
    MakeProfiles({ "Anna", "Bert %d", "Cleo" }, 1);
    CUserManagementWindow window(Profiles());
    // "No": nothing is deleted.
    Answer("Delete player", CStandardDialog::BUTTON_RIGHT);
    window.ButtonRelease(window.m_DeleteButton->m_Id);
    ASSERT_EQ(m_Messages.size(), 1u);
    EXPECT_NE(m_Messages[0].find("Bert %d"), std::string::npos) << m_Messages[0];
    // No "%s" may be left over: the placeholder of the message has been filled with the name.
    EXPECT_EQ(m_Messages[0].find("%s"), std::string::npos);
    EXPECT_EQ(ProfileNames().size(), 3u);

    // The last line of a longer list: the new last line's profile is current.
    Click(window, 3);
    Answer("Delete player", CStandardDialog::BUTTON_LEFT);
    window.ButtonRelease(window.m_DeleteButton->m_Id);
    EXPECT_EQ(ProfileNames(), (Names{ "Anna", "Bert %d" }));
    EXPECT_EQ(Lines(window), (Names{ "New player", "Anna", "Bert %d" }));
    EXPECT_EQ(window.m_List->m_SelectIdx, 2);
    EXPECT_EQ(Current(), "Bert %d");

    // A question that goes away unanswered deletes nothing.
    Answer("Delete player", Engine::DialogBase::NoResult);
    window.ButtonRelease(window.m_DeleteButton->m_Id);
    EXPECT_EQ(ProfileNames().size(), 2u);
}

TEST_F(ProfileDialogs, DeletingTheOnlyProfileAsksForANewOneWithoutCancel)
{
    MakeProfiles({ "Anna" }, 0);
    CUserManagementWindow window(Profiles());
    // Both answers are registered up front, in the order of the dialogs, because the single press
    // on delete below opens the question and then the create window.
    Answer("Delete player", CStandardDialog::BUTTON_LEFT);
    Expect<CCreateProfileWindow>([](CCreateProfileWindow& create) {
        // With no profile left there is nothing to return to, so the window cannot be cancelled.
        EXPECT_FALSE(create.m_CancelButton->m_Visible);
        create.m_Edit->SetText("Dora", false);
        create.KeyDown(kReturnKey);
        return create.m_Result;
    });
    window.ButtonRelease(window.m_DeleteButton->m_Id);
    EXPECT_EQ(ProfileNames(), Names{ "Dora" });
    EXPECT_EQ(Lines(window), (Names{ "New player", "Dora" }));
    EXPECT_EQ(window.m_List->m_SelectIdx, 1);
    EXPECT_EQ(Current(), "Dora");
}

TEST_F(ProfileDialogs, TheArrowsScrollOnlyAListLongerThanItsPage)
{
    MakeProfiles({ "Anna", "Bert" }, 0);
    CUserManagementWindow shortList(Profiles());
    shortList.m_List->m_PageSize = 5;
    shortList.ButtonRelease(shortList.m_ScrollDownButton->m_Id);
    EXPECT_EQ(shortList.m_List->m_Position, 0.0);

    MakeProfiles({ "Cleo", "Dora", "Emil", "Finn", "Gero", "Hans" }, 0);
    CUserManagementWindow window(Profiles());
    window.m_List->m_PageSize = 4;
    window.ButtonRelease(window.m_ScrollDownButton->m_Id);
    EXPECT_EQ(window.m_List->m_Position, 1.0);
    window.ButtonRelease(window.m_ScrollUpButton->m_Id);
    // The second press finds the list already at the top, where the position stops at 0 instead of
    // turning negative.
    window.ButtonRelease(window.m_ScrollUpButton->m_Id);
    EXPECT_EQ(window.m_List->m_Position, 0.0);
}
