// The help window: its size and buttons, ids and draw order of the scripted
// items, page switches against the F12 reload, what the script state may do,
// handles that outlive their items; and the credits window's keys.
#include "game/screens/HelpWindow.h"

#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include "engine/graphics/Graphics.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/screens/CreditsWindow.h"
#include "game/screens/FlashWidget.h"
#include "game/screens/HelpLua.h"
#include "tests/game/core/windows/WindowFixture.h"
#include "tests/game/screens/RecordingFont.h"

using Engine::Vector2;
using kelvo::CCreditsWindow;
using kelvo::CHelpWindow;

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kF1 = 112;
constexpr int kF12 = 123;

// The fixture runs the help window on small scripts written by each test. Open puts the script in
// place and builds the window, Drawn records one drawing of it as a list of names, and Global
// reads back what the script left in its variables.
class HelpWindow : public WindowFixture {
protected:
    HelpWindow()
    {
        // Pictures told apart by their heights, all taller than any piece of
        // the frame (which, drawn again, is one blit of the whole frame's
        // picture, taller than all of them).
        for (int height : { 101, 102, 103 })
            AddImage("IMAGE_H" + std::to_string(height), 4, height, [](int, int) { return 0xFFFFFFFFu; });
        AddImage("IMAGE_GUI_STANDARDBUTTON", 100, 30, [](int, int) { return 0xFF808080u; });
        // The buttons stand 100 apart in the order of the list: ok at 10, credits at 110, then the
        // pages at 210, 310 and 410. The first test reads these places back.
        int x = 10;
        for (char const* prefix : { "ok", "credits", "page1", "page2", "page3" }) {
            AddConstant("help_window", std::string(prefix) + "_text", std::string("label ") + prefix);
            AddConstant("help_window", std::string(prefix) + "_x", std::to_string(x));
            AddConstant("help_window", std::string(prefix) + "_y", "700");
            AddConstant("help_window", std::string(prefix) + "_width", "90");
            x += 100;
        }
        Load();
    }

    // Opens the window on the page with this as scripts/help.lua.
    std::unique_ptr<CHelpWindow> Open(std::string const& script, int page = 0)
    {
        // The script has to be on disk before the window is built, because the constructor already
        // runs it and calls the function of the given page.
        m_Scratch.Write("scripts/help.lua", script);
        return std::make_unique<CHelpWindow>(nullptr, page);
    }

    // The items drawn, in order: images by their heights, texts by their strings.
    std::vector<std::string> Drawn(CHelpWindow& window)
    {
        // The recording font reports each string as a call on m_Target. It is set anew at every
        // drawing, because a page switch or a reload makes new texts that do not have it yet.
        for (auto& [id, text] : window.m_Texts)
            text.SetFont(&m_Font);
        // Earlier calls are dropped so that the result holds this one drawing only.
        m_Target.m_Calls.clear();
        Engine::Graphics g(&m_Target);
        window.Draw(&g);
        std::vector<std::string> drawn;
        for (auto const& call : m_Target.m_Calls) {
            // A search from the end limited to position 0 is a test for the prefix. "text:two"
            // passes it and, without its first five characters, gives "two".
            if (call.m_Name.rfind("text:", 0) == 0)
                drawn.push_back(call.m_Name.substr(5));
            else if (call.m_Source.m_Height >= 101 && call.m_Source.m_Height <= 103)
                drawn.push_back("image " + std::to_string(call.m_Source.m_Height));
        }
        return drawn;
    }

    // Reads a global of the running script as a string. Numbers are converted, but booleans and
    // tables read as "nil" just like a missing variable, which is why the scripts pass such values
    // through tostring first. A window must be open, since s_Lua is null without one.
    static std::string Global(char const* name)
    {
        lua_State* state = CHelpWindow::s_Lua->GetState();
        lua_getglobal(state, name);
        char const* text = lua_tostring(state, -1);
        // Copied before the pop: once the value is off the stack, Lua may free the characters
        // behind the pointer.
        std::string value = text ? text : "nil";
        lua_pop(state, 1);
        return value;
    }

    // The flags come in page order, and the one that is true marks the page shown, as its own
    // button is off.
    static std::vector<bool> PageButtonsDisabled(CHelpWindow const& window)
    {
        return { window.m_Page1Button->m_Disabled, window.m_Page2Button->m_Disabled, window.m_Page3Button->m_Disabled };
    }

    // Declared before m_Font, which is built on it. Its size is that of the help window, so
    // nothing the window draws falls outside.
    RecordingImage m_Target{ 1033, 777 };
    RecordingFont m_Font{ m_Target };
};

}

TEST_F(HelpWindow, CoversTheScreenWithItsButtonsPlacedByConstants)
{
    auto window = Open("function second_init(window) end", 1);
    EXPECT_EQ(window->GetRect(), Engine::Rect(0, 0, 1033, 777));
    EXPECT_EQ(window->m_Id, CHelpWindow::kDialogId);
    EXPECT_TRUE(window->IsModal());
    EXPECT_EQ(CHelpWindow::s_Current, window.get());
    EXPECT_EQ(Played("SOUND_WINDOW_OPEN"), 1);

    EXPECT_EQ(window->m_OkButton->m_Id, 1);
    EXPECT_EQ(window->m_CreditsButton->m_Id, 0);
    EXPECT_EQ(window->m_Page3Button->m_Id, 4);
    EXPECT_EQ(window->m_OkButton->m_Label, "label ok");
    EXPECT_EQ(window->m_OkButton->GetRect(), Engine::Rect(10, 700, 90, 30)); // the look's height
    EXPECT_EQ(window->m_Page3Button->GetRect(), Engine::Rect(410, 700, 90, 30));
    EXPECT_TRUE(window->HasWidget(window->m_Page1Button));
    // Opened on the second page, only its button is off.
    EXPECT_EQ(PageButtonsDisabled(*window), (std::vector<bool>{ false, true, false }));

    // Deleting the window plays the closing sound and, as this one is the current window, clears
    // both shared pointers.
    window.reset();
    EXPECT_EQ(CHelpWindow::s_Current, nullptr);
    EXPECT_EQ(CHelpWindow::s_Lua, nullptr);
    EXPECT_EQ(Played("SOUND_WINDOW_CLOSE"), 1);
}

TEST_F(HelpWindow, IdsFillTheFirstGapOnceRemovalsAreDone)
{
    auto window = Open("");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window->AddImage("IMAGE_H101", 0, Vector2(), 0.0f), i);
    // Texts count on their own.
    EXPECT_EQ(window->AddText("t", Vector2(), Engine::Color(), "FONT_NONE"), 0);

    // A removal only queues the id; the item goes in the next UpdateF. Until then a script can
    // still use the image it has just removed.
    window->RemoveImage(2);
    // Queued, the image is still found and its id still taken.
    EXPECT_NE(window->GetImage(2), nullptr);
    // Ids 0 to 3 all count as taken, the queued 2 included, so the new image gets 4.
    EXPECT_EQ(window->AddImage("IMAGE_H101", 0, Vector2(), 0.0f), 4);
    window->UpdateF(1.0f);
    EXPECT_EQ(window->GetImage(2), nullptr);
    EXPECT_EQ(window->AddImage("IMAGE_H101", 0, Vector2(), 0.0f), 2); // 0, 1, 3, 4 in use

    // The same id queued twice must take out one image only, and the second request must find
    // nothing left to do.
    window->RemoveImage(0);
    window->RemoveImage(0);
    window->RemoveImage(99); // not in use: nothing
    window->UpdateF(1.0f);
    // The search for a gap counts up from the lowest id in use: it starts at 1, passes 2, 3 and 4
    // and ends at 5. A free id below the lowest one is not seen.
    EXPECT_EQ(window->AddImage("IMAGE_H101", 0, Vector2(), 0.0f), 5); // 1 to 4 in use: no reuse of 0
    EXPECT_EQ(window->m_Images.size(), 5u);
    // The images are held by id and also in drawing order, and a removal has to reach both. Five
    // images less one plus one leaves five in each.
    EXPECT_EQ(window->m_ImageOrder.size(), 5u);
}

TEST_F(HelpWindow, ImagesAndTextsDrawByLayerWithImagesUnderTextsOfTheirLayer)
{
    // The items are added out of layer order on purpose, with two images on layer 5 to show that
    // equal layers keep the order of adding. The texts get the ids 0 to 3 as they come, so "on
    // top" is 1 and "removed" is 3.
    auto window = Open(R"(
function first_init(window)
    window:add_image("IMAGE_H101", 5, vector2(0, 0), 0)
    window:add_image("IMAGE_H102", 1, vector2(0, 0), 0)
    window:add_image("IMAGE_H103", 5, vector2(0, 0), 0)
    window:add_text("on five", vector2(0, 10), color(), "FONT_NONE", nil, 5)
    window:add_text("on top", vector2(0, 10), color(), "FONT_NONE")
    window:add_text("on zero", vector2(0, 10), color(), "FONT_NONE", nil, 0)
    gone = window:add_text("removed", vector2(0, 10), color(), "FONT_NONE", nil, 2)
    window:remove_text(window:get_text(gone))
    kept = tostring(window:get_text(gone) ~= nil)
end)");
    // Layer 0 holds a text, layer 1 image 102, and layer 5 both its images before its text. "on
    // top" was given no layer and comes last.
    EXPECT_EQ(Drawn(*window),
        (std::vector<std::string>{ "on zero", "image 102", "image 101", "image 103", "on five", "on top" }));
    // A text added without a layer gets this one, far above the layers the script uses.
    EXPECT_EQ(window->GetText(1)->m_Layer, 99999);
    // A removed text is no longer drawn but lives until the next update.
    EXPECT_EQ(Global("kept"), "true");
    window->UpdateF(1.0f);
    EXPECT_EQ(window->GetText(3), nullptr);
}

TEST_F(HelpWindow, APageSwitchClearsThePageWhileF12RunsTheFileAgain)
{
    // The counter sits outside the functions, so it goes up only when the file itself runs, not
    // when a page function is called.
    auto window = Open(R"(
runs = (runs or 0) + 1
function second_init(window)
    window:add_image("IMAGE_H101", 1, vector2(0, 0), 0)
    window:add_text("two", vector2(0, 0), color(), "FONT_NONE")
    window:add_flash("movies/two.swf", vector2(3.7, 4.2))
end
function third_init(window)
    window:add_image("IMAGE_H102", 1, vector2(0, 0), 0)
end)",
        1);
    ASSERT_EQ(window->m_Flashes.size(), 1u);
    kelvo::CFlashWidget* movie = window->m_Flashes.front().get();
    EXPECT_TRUE(window->HasWidget(movie));
    // The position 3.7, 4.2 is cut to whole pixels, 3 and 4, not rounded.
    EXPECT_EQ(movie->GetRect(), Engine::Rect(3, 4, 0, 0)); // no player: no size
    EXPECT_EQ(Drawn(*window), (std::vector<std::string>{ "image 101", "two" }));

    // The reload keeps the movie and makes the page anew.
    window->KeyDown(kF12);
    // The count reaches 2 rather than starting again at 1, so the reload runs the file in the same
    // Lua state and globals survive it.
    EXPECT_EQ(Global("runs"), "2");
    // The reload does not clear movies, and second_init adds its own again: one kept and one new.
    // Images and texts are cleared first, so they do not double.
    EXPECT_EQ(window->m_Flashes.size(), 2u);
    EXPECT_EQ(window->m_Flashes.front().get(), movie);
    EXPECT_EQ(Drawn(*window), (std::vector<std::string>{ "image 101", "two" }));

    // The page button clears images, texts and movies but not the buttons, and
    // calls the page's function without running the file.
    window->ButtonRelease(CHelpWindow::Page3ButtonId);
    EXPECT_EQ(window->m_Page, 2);
    EXPECT_EQ(Global("runs"), "2");
    EXPECT_TRUE(window->m_Flashes.empty());
    EXPECT_EQ(Drawn(*window), (std::vector<std::string>{ "image 102" }));
    EXPECT_EQ(PageButtonsDisabled(*window), (std::vector<bool>{ false, false, true }));
    EXPECT_TRUE(window->HasWidget(window->m_OkButton));
    EXPECT_EQ(Played("SOUND_BUTTON_CLICK"), 1);
}

TEST_F(HelpWindow, TheScriptHasNoFileAccessAndItsErrorsAreReportedOnly)
{
    // The script writes what it can see into a text: io and os are missing, the string, table and
    // math libraries are there, and so is the game's own local_string.
    auto window = Open(R"(
function first_init(window)
    window:add_text(tostring(io) .. " " .. tostring(os) .. " " .. type(string.format) .. " " .. type(table.insert)
        .. " " .. type(math.floor) .. " " .. type(local_string), vector2(0, 0), color(), "FONT_NONE")
end)");
    ASSERT_NE(window->GetText(0), nullptr);
    EXPECT_EQ(window->GetText(0)->GetText(), "nil nil function function function function");

    testing::internal::CaptureStdout();
    // Deleted first, because the assignment alone would build the new window while the old one
    // still lives.
    window.reset();
    window = Open("this is not lua");
    // Text that does not parse defines no first_init, so each run prints two lines, one for the
    // file and one for the call. Opening and reloading make four.
    window->KeyDown(kF12);
    std::string const printed = testing::internal::GetCapturedStdout();
    // The file and the missing page function, both times.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 4) << printed;
    EXPECT_EQ(printed.rfind("-- ", 0), 0u) << printed;
    EXPECT_NE(printed.find("-- attempt to call a nil value (global 'first_init')\n"), std::string::npos) << printed;
}

TEST_F(HelpWindow, AHandleKeptPastItsItemDoesNothing)
{
    // The script keeps its handles in globals, so they outlive the page function and the items.
    // The functions poke and remove_kept are called by the test, once the items are in the state
    // it wants.
    auto window = Open(R"(
function first_init(window)
    help = window
    kept_image = window:get_image(window:add_image("IMAGE_H101", 1, vector2(1, 2), 0))
    kept_text = window:get_text(window:add_text("old", vector2(0, 0), color(), "FONT_NONE"))
    missing = tostring(window:get_image(7)) .. " " .. tostring(window:get_text(7))
end
function second_init(window)
    window:add_image("IMAGE_H102", 1, vector2(7, 8), 0)
    window:add_text("new", vector2(0, 0), color(), "FONT_NONE")
end
function poke()
    kept_image.pos = vector2(50, 60)
    kept_image.alpha = 3
    kept_image:set_image("IMAGE_H103")
    add_move_action(kept_image, vector2(90, 90), 10, "", 0)
    add_delayed_call_action(kept_image, "poke", 0)
    kept_text.text = "changed"
    kept_text.pos = vector2(5, 5)
    seen = kept_image.pos.x .. " " .. kept_image.alpha .. " " .. kept_text.text .. " " .. tostring(kept_image:get_image())
end
function remove_kept()
    help:remove_image(kept_image)
    help:remove_text(kept_text)
end)");
    // An id that is not in use gives nil, not a handle to nothing.
    EXPECT_EQ(Global("missing"), "nil nil");
    // While the items live, the handles reach them.
    CHelpWindow::s_Lua->CallFunction("poke");
    EXPECT_EQ(window->GetImage(0)->GetPos(), Vector2(50, 60));
    EXPECT_EQ(window->GetText(0)->GetText(), "changed");
    // The move and the delayed call are both still waiting, since no update has run since poke
    // added them.
    EXPECT_EQ(window->GetImage(0)->m_Actions.size(), 2u);

    // The next page reuses the ids 0; the old handles find nothing.
    window->SwitchPage(1);
    CHelpWindow::s_Lua->CallFunction("poke");
    // Reads through a dead handle give neutral values: x 0, alpha 0, an empty text between two
    // spaces, and nil for the picture. The first poke left other values in this variable, so the
    // new ones also show that the second ran to its end without an error.
    EXPECT_EQ(Global("seen"), "0 0  nil");
    EXPECT_EQ(window->GetImage(0)->GetPos(), Vector2(7, 8));
    // The new image keeps its full alpha; the 3 that poke wrote went nowhere although both images
    // have the id 0.
    EXPECT_EQ(window->GetImage(0)->GetAlpha(), 255);
    EXPECT_TRUE(window->GetImage(0)->m_Actions.empty());
    EXPECT_EQ(window->GetText(0)->GetText(), "new");
    EXPECT_EQ(window->GetText(0)->GetPos(), Vector2());
    // Removing by a dead handle must not queue its id, or the next update would delete the new
    // items that now hold it. The empty queues below prove this, as drawing alone could not rule
    // out a later removal.
    CHelpWindow::s_Lua->CallFunction("remove_kept");
    EXPECT_EQ(Drawn(*window), (std::vector<std::string>{ "image 102", "new" }));
    EXPECT_TRUE(window->m_ImageRemovals.empty());
    EXPECT_TRUE(window->m_TextRemovals.empty());
}

TEST_F(HelpWindow, AWindowThatReplacedAnotherKeepsTheSharedStateWhenTheOldOneGoes)
{
    // The delayed call names a global function, which gets the window and the image it was set on.
    // It therefore needs both the Lua state and the current window when its time comes.
    std::string const script = R"(
function first_init(window)
    add_delayed_call_action(window:get_image(window:add_image("IMAGE_H101", 1, vector2(0, 0), 0)), "on_time", 10)
end
function on_time(window, image)
    image.pos = vector2(9, 9)
    called_with_window = tostring(window ~= nil)
end)";
    // A window added under the id of one still shown replaces it; the old one
    // is deleted later.
    auto old = Open(script);
    auto replacement = Open(script);
    // The replacement has already taken over the shared pointers, so the old window may clear them
    // only if they are still its own.
    old.reset();
    EXPECT_EQ(CHelpWindow::s_Current, replacement.get());
    ASSERT_NE(CHelpWindow::s_Lua, nullptr);
    // One whole step is a hundredth of a second, enough for the delay of 10 to run out.
    replacement->UpdateF(1.0f);
    EXPECT_EQ(replacement->GetImage(0)->GetPos(), Vector2(9, 9));
    EXPECT_EQ(Global("called_with_window"), "true");
}

TEST_F(HelpWindow, EscapeEnterAndF1PressOkOtherKeysNothing)
{
    auto window = Open("");
    for (int key : { kEscape, kEnter, kF1, int('A') })
        window->KeyDown(key);
    // Each press of OK clicks once, and the letter adds nothing: three clicks for four keys. The
    // test owns the window, so it stays alive through all of them.
    EXPECT_EQ(Played("SOUND_BUTTON_CLICK"), 3);
}

namespace {

// The fixture shows the credits window as a dialog of the application. Its layout comes from a
// window description, so DescribeCredits has to run before Show.
class CreditsWindow : public WindowFixture {
protected:
    CreditsWindow() { Load(); }

    // Describes "credits" with or without its "ok" control.
    static void DescribeCredits(bool withOk)
    {
        kelvo::CWindowDesc desc;
        desc.m_Id = "credits";
        desc.m_Width = 400;
        desc.m_Height = 300;
        if (withOk)
            desc.m_Controls = { Button("ok", 150, 240) };
        // The list of descriptions is shared by the whole process, so an entry left by an earlier
        // test is taken out before the new one goes in. Otherwise there would be two with the same
        // id.
        auto& windows = kelvo::CWindowDescList::Instance().m_Windows;
        windows.erase(std::remove_if(windows.begin(), windows.end(),
                          [](kelvo::CWindowDesc const& window) { return window.m_Id == "credits"; }),
            windows.end());
        windows.push_back(desc);
    }

    CCreditsWindow* Show()
    {
        auto* window = new CCreditsWindow();
        m_App.AddDialog(window);
        return window;
    }
};

}

TEST_F(CreditsWindow, EnterEscapeAndOkCloseItSilently)
{
    DescribeCredits(true);
    // The 0 is no key but stands for a click on the OK button. Each round needs a new window, as
    // the one before has been closed.
    for (int key : { kEnter, kEscape, 0 }) {
        CCreditsWindow* window = Show();
        ASSERT_NE(window->m_OkButton, nullptr);
        EXPECT_EQ(m_App.GetDialog(CCreditsWindow::kDialogId), window);
        if (key)
            window->KeyDown(key);
        else
            window->ButtonRelease(window->m_OkButton->m_Id);
        // The result is read after the close, so the test relies on the window outliving its
        // removal from the application's dialogs.
        EXPECT_EQ(window->m_Result, 0);
        EXPECT_EQ(m_App.GetDialog(CCreditsWindow::kDialogId), nullptr) << key;
    }
    // The keys close the window without the click that they cause in the help window.
    EXPECT_EQ(Played("SOUND_BUTTON_CLICK"), 0);
}

TEST_F(CreditsWindow, WithoutOkOnlyEscapeClosesIt)
{
    DescribeCredits(false);
    CCreditsWindow* window = Show();
    EXPECT_EQ(window->m_OkButton, nullptr);
    // With no OK button, Enter has nothing to press, and a button id of 0 belongs to no control,
    // so the dialog must still be open after all three.
    window->KeyDown(kEnter);
    window->KeyDown('A');
    window->ButtonRelease(0);
    EXPECT_EQ(m_App.GetDialog(CCreditsWindow::kDialogId), window);
    window->KeyDown(kEscape);
    EXPECT_EQ(window->m_Result, 0);
    EXPECT_EQ(m_App.GetDialog(CCreditsWindow::kDialogId), nullptr);
}
