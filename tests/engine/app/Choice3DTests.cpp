// The stored "Is3D" choice: a stored "on" runs the 3D test and draws through
// the renderer; the questions at exit, with scripted answers.
#include "engine/app/AppBase.h"
#include "engine/graphics/d3d/D3DInterface.h"
#include "engine/graphics/d3d/D3DTester.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/MessageBox.h"
#include "platform/gl/GLContext.h"
#include "tests/support/FakeSound.h"
#include "tests/support/Stored3DChoice.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>

using namespace Engine;
using namespace Engine::Testing;

namespace {

// An application that answers its own message boxes. SystemMsgBox keeps the text and title and
// takes the next scripted answer, so no box waits for a user. The instances share one registry
// key, which is how a value stored by one is found by the next.
class ChoiceApp : public AppBase {
public:
    ChoiceApp()
    {
        // ReadCommandLine leaves this flag set; setting it here marks the test program's own
        // arguments as already dealt with.
        m_CommandLineParsed = true;
        m_RegKey = "Halvane Studio\\Floeward 2\\";
        // The title of the exit question begins with this name, and ExitQuestions compares the
        // whole title.
        m_CompanyName = "Merrowin Halvane";
        m_SoundManager = std::make_unique<FakeSoundManager>();
        m_MusicInterface = std::make_unique<FakeMusic>();
        m_Width = 64;
        m_Height = 48;
    }

    int SystemMsgBox(std::string const& text, std::string const& title, uint32_t flags) override
    {
        m_Questions.push_back(text);
        m_Titles.push_back(title);
        // With no answers left the reply is No, so a question nobody expected still returns and
        // shows up in m_Questions.
        int answer = m_Answers.empty() ? plat::IDNO : m_Answers.front();
        if (!m_Answers.empty())
            m_Answers.pop_front();
        return answer;
    }

    bool StoredIs3D(bool& value) { return RegistryReadBoolean("Is3D", &value); }
    void Store(bool is3D) { RegistryWriteBoolean("Is3D", is3D); }
    bool StoredRuntimeError(std::string& text)
    {
        uint8_t buffer[256];
        // The size goes in as the room in the buffer and comes back as the length read. The text
        // is cut by that length, not at a terminator.
        uint32_t type = 0, size = sizeof(buffer);
        if (!RegistryReadKey("Test3D\\RuntimeError", &type, buffer, &size))
            return false;
        text.assign(reinterpret_cast<char const*>(buffer), size);
        return true;
    }

    std::deque<int> m_Answers;
    std::vector<std::string> m_Questions;
    std::vector<std::string> m_Titles;
};

class Choice3DTest : public UserFoldersTest {
protected:
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        // Must come before the context is created, because SDL picks its video driver when video
        // starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string reason;
        // A machine without OpenGL skips these tests instead of failing them; a skip in SetUp
        // keeps the test body from running.
        if (!plat::GLContext::CreateHeadless(reason))
            GTEST_SKIP() << "no OpenGL here: " << reason;
    }
};

TEST_F(Choice3DTest, AStoredOnIsTestedAndDrawsThroughTheRenderer)
{
    {
        // The storing application is gone before the one under test is built, so the choice has to
        // come from the registry and not from a live object.
        ChoiceApp setup;
        setup.Store(true);
    }
    ChoiceApp app;
    // Set on purpose, so that finding it false after MakeWindow proves that the stored choice
    // replaced the automatic one.
    app.m_AutoEnable3D = true;
    app.MakeWindow();
    ASSERT_NE(app.m_DDInterface->m_D3DTester, nullptr);
    EXPECT_FALSE(app.m_AutoEnable3D);
    EXPECT_TRUE(app.m_Test3D);
    EXPECT_TRUE(app.Is3DAccelerationSupported());
    ASSERT_TRUE(app.Is3DAccelerated());
    EXPECT_TRUE(app.m_DDInterface->GetScreenImage()->Check3D());
    // No question: nothing changed and every frame began.
    app.Confirm3DChoice();
    EXPECT_TRUE(app.m_Questions.empty());
}

TEST_F(Choice3DTest, ARendererFailureSetsTheDisplayUpInSoftware)
{
    {
        ChoiceApp setup;
        setup.Store(true);
    }
    ChoiceApp app;
    app.MakeWindow();
    ASSERT_TRUE(app.Is3DAccelerated());
    // Reports a failed draw by hand, after the display came up accelerated. The checks follow a
    // Redraw, which is where the display has been set up again in software.
    app.m_DDInterface->m_D3DInterface->CheckDXError(DDERR_SURFACELOST, "DrawPrimitive (Rect)");
    app.Redraw(nullptr);
    EXPECT_FALSE(app.Is3DAccelerated());
    EXPECT_TRUE(app.m_DDInterface->m_Initialized);
    EXPECT_FALSE(app.m_DDInterface->GetScreenImage()->Check3D());
    // The display has a new screen image after the change; a widget manager still holding the old
    // one would draw into the wrong image.
    EXPECT_EQ(app.m_WidgetManager->m_ScreenImage, app.m_DDInterface->GetScreenImage());
    std::string stored;
    EXPECT_TRUE(app.StoredRuntimeError(stored));
    EXPECT_EQ(stored, "DrawPrimitive (Rect): DDERR_SURFACELOST");
}

TEST_F(Choice3DTest, ExitQuestions)
{
    struct Case {
        char const* m_Name;
        bool m_Stored;
        bool m_StoredValue;
        bool m_SwitchOn;
        bool m_FrameFailed;
        int m_Answer;
        // A part of the expected question, or null when none may be asked.
        char const* m_Question;
        // -1: nothing stored.
        int m_Result;
    };
    // In the third row "off" is stored and 3D is then switched on: the result is 1 although the
    // scripted answer is No, because nobody is asked. In the second row the same answer is used
    // and nothing ends up stored.
    Case const cases[] = {
        { "switched on, kept", false, false, true, false, plat::IDYES, "switched on", 1 },
        { "switched on, refused", false, false, true, false, plat::IDNO, "switched on", -1 },
        { "stored choice, changed: stored without asking", true, false, true, false, plat::IDNO, nullptr, 1 },
        { "frames failed, turned off", true, true, false, true, plat::IDNO, "may not have been working", 0 },
        { "frames failed, kept", true, true, false, true, plat::IDYES, "may not have been working", 1 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // Clears what the previous case stored, before the application is built.
        std::filesystem::remove_all(Config());
        ChoiceApp app;
        // A stored choice is made on stored results: a fresh test erases it.
        if (c.m_Stored) {
            // The stored results come first and the case's own value is written over them; both
            // must be in place before MakeWindow reads them.
            StoreThe3DChoice(app);
            app.Store(c.m_StoredValue);
        }
        app.MakeWindow();
        if (c.m_SwitchOn)
            app.Set3DAcceleration(true, true);
        // Only the rows that switch 3D on need it to be running; the others pass this check either
        // way.
        ASSERT_TRUE(app.Is3DAccelerated() || !c.m_SwitchOn);
        // Stands in for a frame that could not begin, and is set after MakeWindow so that setting
        // up the display cannot change it.
        app.m_DDInterface->m_3DFrameFailed = c.m_FrameFailed;
        app.m_Answers.push_back(c.m_Answer);
        app.Confirm3DChoice();
        if (c.m_Question) {
            // Stops here on a wrong count, since the next checks index the first question and
            // title.
            ASSERT_EQ(app.m_Questions.size(), 1u);
            EXPECT_NE(app.m_Questions[0].find(c.m_Question), std::string::npos) << app.m_Questions[0];
            EXPECT_EQ(app.m_Titles[0], "Merrowin Halvane Hardware Acceleration Confirmation");
        } else {
            EXPECT_TRUE(app.m_Questions.empty());
        }
        bool stored = false;
        // Folds two facts into one number: -1 for no stored value, 0 for a stored "off", 1 for a
        // stored "on".
        int result = app.StoredIs3D(stored) ? (stored ? 1 : 0) : -1;
        EXPECT_EQ(result, c.m_Result);
        // Asked once: the destructor asks nothing more.
        app.m_Questions.clear();
        app.Confirm3DChoice();
        EXPECT_TRUE(app.m_Questions.empty());
    }
}

}
