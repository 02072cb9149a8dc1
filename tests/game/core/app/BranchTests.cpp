// The logos of the branch file: rows laid out from a group, sections and logos
// that inherit, loops in inheritance, and a click that opens a web address.
#include "game/core/app/Branch.h"

#include <gtest/gtest.h>

#include "engine/app/AppBase.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "engine/resources/ResourceManager.h"
#include "engine/widgets/WidgetManager.h"
#include "tests/engine/graphics/ImageTestFiles.h"
#include "tests/support/ScratchFolder.h"

using kelvo::CBranch;

namespace {

// Records the addresses it is asked to open instead of starting a browser.
struct OpeningApp : Engine::AppBase {
    bool OpenURL(std::string const& url, bool shutdownOnOpen) override
    {
        m_Opened.push_back(url);
        return true;
    }
    std::vector<std::string> m_Opened;
};

// Three logos of 100 x 40, 60 x 20 and 80 x 30 pixels in the group "Branch".
class Branch : public Engine::Testing::ScratchFolderTest {
protected:
    // The heights differ so that top, center and bottom alignment give different rows. The
    // pictures must be on disk before Read() has the resource manager load them.
    Branch()
    {
        int const sizes[3][2] = { { 100, 40 }, { 60, 20 }, { 80, 30 } };
        for (int i = 0; i < 3; ++i) {
            std::string const file = "logo" + std::to_string(i) + ".png";
            auto image = ImageTest::MakeImage(sizes[i][0], sizes[i][1], [](int, int) { return 0xFFFFFFFFu; });
            EXPECT_TRUE(ImageLib::WritePNG(m_Scratch.Path(file).c_str(), image.get()));
        }
    }

    // A branch file: the logo images, then the tags given.
    CBranch Read(std::string const& tags)
    {
        // One file plays two parts: the resource manager parses it as a manifest for the pictures,
        // then CBranch reads it for its sections. Each call overwrites it.
        m_Scratch.Write("branch.xml",
            "<ResourceManifest><Resources id=\"Branch\">"
            "<Image id=\"LOGO_A\" path=\"logo0.png\"/><Image id=\"LOGO_B\" path=\"logo1.png\"/>"
            "<Image id=\"LOGO_C\" path=\"logo2.png\"/></Resources>"
                + tags + "</ResourceManifest>");
        // The sprites of the layout find the pictures through the resource manager.
        m_App.m_ResourceManager->ParseResourcesFile("branch.xml");
        m_App.m_ResourceManager->LoadResources("Branch");
        return CBranch("branch.xml");
    }

    static std::vector<std::pair<float, float>> Positions(std::vector<CBranch::CButtonDesc> const& list)
    {
        std::vector<std::pair<float, float>> positions;
        for (CBranch::CButtonDesc const& desc : list)
            positions.emplace_back(desc.m_X, desc.m_Y);
        return positions;
    }

    // Members are built in this order and destroyed in reverse, so the working folder is in place
    // before the application and outlasts it.
    Engine::Testing::WorkingFolder m_WorkingFolder{ m_Root };
    OpeningApp m_App;
};

// Only the third logo has a place of its own, so a row that is not laid out shows 0, 0 twice and
// then 3, 4.
std::string const kLogos = "<button_widget image=\"LOGO_A\"/><button_widget image=\"LOGO_B\"/>"
                           "<button_widget image=\"LOGO_C\" x=\"3\" y=\"4\"/>";

TEST_F(Branch, AGroupLaysItsLogosOutInARow)
{
    struct Case {
        char const* m_Group;
        std::vector<std::pair<float, float>> m_Expected;
    };
    // The first logo stays at the group's x and y, and the others align to its height of 40.
    // Bottom gives 700 + 40 - 20 = 720 and 700 + 40 - 30 = 710; center shifts by half as much, to
    // 710 and 705. To the right x runs 10, 10 + 100 + 5 = 115, 115 + 60 = 175. To the left each
    // logo's own width is taken off: 10 - 60 - 5 = -55, then -55 - 80 = -135.
    Case const cases[] = {
        { "x=\"10\" y=\"700\" dx=\"5\" align=\"bottom\"", { { 10, 700 }, { 115, 720 }, { 175, 710 } } },
        { "x=\"10\" y=\"700\" dx=\"5\" align=\"top\"", { { 10, 700 }, { 115, 700 }, { 175, 700 } } },
        { "x=\"10\" y=\"700\" dx=\"5\" align=\"center\"", { { 10, 700 }, { 115, 710 }, { 175, 705 } } },
        { "x=\"10\" y=\"700\" dx=\"5\" align=\"bottom\" direction=\"left\"",
            { { 10, 700 }, { -55, 720 }, { -135, 710 } } },
        // Without a gap every logo keeps its own place.
        { "x=\"10\" y=\"700\" align=\"bottom\"", { { 0, 0 }, { 0, 0 }, { 3, 4 } } },
    };
    for (Case const& c : cases) {
        CBranch branch = Read("<loading_logos/><logos_group " + std::string(c.m_Group) + "/>" + kLogos);
        EXPECT_EQ(Positions(branch.ReadSection("loading_logos")), c.m_Expected) << c.m_Group;
    }
}

TEST_F(Branch, SectionsAndLogosInheritAndLoopsStop)
{
    // The LOGO_A button gets x 33 from placed and y 44 from back, which points to placed again, so
    // the lookup has to end there. mainmenu_logos has a LOGO_B of its own, yet the section it
    // inherits supplies the list, hence the single LOGO_A below.
    CBranch branch
        = Read("<loading_logos/><button_widget image=\"LOGO_A\" inherite=\"placed\" url=\"https://a.invalid/\"/>"
               "<mainmenu_logos inherite=\"loading_logos\"/><button_widget image=\"LOGO_B\"/>"
               "<placed x=\"33\" inherite=\"back\"/><back y=\"44\" inherite=\"placed\"/>"
               "<first_loop inherite=\"second_loop\"/><second_loop inherite=\"first_loop\"/>");
    std::vector<CBranch::CButtonDesc> const menu = branch.ReadSection("mainmenu_logos");
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].m_Normal, "LOGO_A");
    EXPECT_EQ(menu[0].m_X, 33.0f);
    EXPECT_EQ(menu[0].m_Y, 44.0f);
    EXPECT_EQ(menu[0].m_Url, "https://a.invalid/");
    // The two sections that inherit from each other must give an empty list and leave some message
    // on the standard output.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(branch.ReadSection("first_loop").empty());
    EXPECT_FALSE(testing::internal::GetCapturedStdout().empty());
}

TEST_F(Branch, AnyClickOnALogoOpensItsWebAddressAndNothingElse)
{
    // The value of disabled matters: 1 disables a button, 2 leaves it enabled. The second logo's
    // refusal below therefore comes from its address, not from this attribute.
    CBranch branch
        = Read("<loading_logos/>"
               "<button_widget image=\"LOGO_A\" x=\"10\" y=\"10\" url=\"https://floeward.invalid/\"/>"
               "<button_widget image=\"LOGO_B\" x=\"200\" y=\"10\" url=\"file:///etc/passwd\" disabled=\"2\"/>"
               "<button_widget image=\"LOGO_C\" x=\"400\" y=\"10\" disabled=\"1\"/>");
    branch.ShowButtons("loading_logos");
    ASSERT_EQ(branch.m_Buttons.size(), 3u);
    EXPECT_EQ(branch.m_Buttons[0]->GetRect(), Engine::Rect(10, 10, 100, 40));
    EXPECT_FALSE(branch.m_Buttons[1]->m_Disabled);
    EXPECT_TRUE(branch.m_Buttons[2]->m_Disabled);
    EXPECT_TRUE(m_App.m_WidgetManager->HasWidget(branch.m_Buttons[0].get()));

    // A right click opens the address; a local file is refused.
    branch.m_Buttons[0]->MouseDownClicks(5, 5, -1);
    testing::internal::CaptureStdout();
    branch.m_Buttons[1]->MouseDownClicks(5, 5, 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("file:///etc/passwd"), std::string::npos);
    EXPECT_EQ(m_App.m_Opened, std::vector<std::string>{ "https://floeward.invalid/" });

    // HideButtons() empties the list, so the pointer is taken first and afterwards serves only as
    // an address to look up.
    Engine::Widget* shown = branch.m_Buttons[0].get();
    branch.HideButtons();
    EXPECT_TRUE(branch.m_Buttons.empty());
    EXPECT_FALSE(m_App.m_WidgetManager->HasWidget(shown));
}

}
