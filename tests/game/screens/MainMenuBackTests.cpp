// The main menu's scene: its picture rows, the layers around the clouds and
// birds, and the pictures above every widget.
#include "game/screens/MainMenuBack.h"

#include <gtest/gtest.h>

#include "engine/controls/ButtonWidget.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/widgets/ButtonListener.h"
#include "tests/game/screens/FrontEndFixture.h"

namespace {

using kelvo::g_MainMenuImages;

// A test first reads its rows into the global list and then builds a scene from them; the order
// matters, as Build works on the rows present at that moment.
class MainMenuBack : public FrontEndTest {
protected:
    void SetUp() override
    {
        // The base class goes first here and last in TearDown, so its set-up is in place for
        // everything this fixture does.
        FrontEndTest::SetUp();
        // The row list is global and Read only appends to it, so it is emptied before and after
        // each test to keep rows from leaking into the next.
        g_MainMenuImages.clear();
        // One white cloud over the corner and no birds.
        m_Scratch.Write("scripts/mainmenu.lua",
            "function clouds_init(system) system:emit(0, particle_class(\"CLOUD\", vector2(8, 8), 0, 100000)) end\n"
            "function clouds_update(system, dt) end\n"
            "function birds_init(system) end\n"
            "function birds_update(system, dt) end\n");
        // Both functions are empty, so the snow widget exists but emits no flakes.
        m_Scratch.Write("scripts/main_snow.lua", "function init(snow, image) end\nfunction update(snow, image) end\n");
    }
    void TearDown() override
    {
        g_MainMenuImages.clear();
        FrontEndTest::TearDown();
    }

    // Adds the rows to those already read. The root element is supplied here, so callers pass the
    // bare row elements.
    void Read(std::string const& rows)
    {
        kelvo::CXmlDataReader reader;
        kelvo::DeclareMainMenuImageSchema(reader);
        reader.LoadText("<data>" + rows + "</data>");
        kelvo::ReadMainMenuImages(reader, nullptr);
    }

    // The colour of one pixel of the layer list drawn on black, each channel
    // to its upper four bits (the pictures are drawn as they load: 565 on the way).
    uint32_t LayerPixel(int x, int y)
    {
        // The screen is 40 pixels square and starts as opaque black. Only what is in the shared
        // layer list gets drawn, so pictures and snow that are widgets never show up in the
        // result. The mask drops the lower four bits of red, green and blue: a white that comes
        // back from 565 as F8 FC F8 still reads as F0F0F0.
        Engine::MemoryImage screen;
        screen.Create(40, 40);
        std::fill(screen.GetBits(), screen.GetBits() + 40 * 40, 0xFF000000u);
        Engine::Graphics g(&screen);
        kelvo::CLayerRenderableList::Instance().DrawAll(g);
        return screen.GetBits()[y * 40 + x] & 0xFFF0F0F0u;
    }
};

class CClickCounter : public Engine::ButtonListener {
public:
    void ButtonRelease(int id) override { ++m_Releases; }
    int m_Releases = 0;
};

}

TEST_F(MainMenuBack, RowsKeepFileOrderReadTheirLayerAndDropOnlyAbra)
{
    Read("<mainmenu_image image=\"A\" pos=\"12.5 40\" z=\"top\" oscillation=\"4000 0.1 0 5 6\"/>"
         "<mainmenu_image image=\"B\" z=\"50\" state=\"abra\"/>"
         "<mainmenu_image image=\"C\" z=\"150px\" state=\"Abra\"/>"
         "<mainmenu_image image=\"D\" z=\"Top\"/>"
         "<mainmenu_image image=\"E\"/>");
    // A second file's rows come after the first's.
    Read("<mainmenu_image image=\"F\" z=\"-3\" state=\"cadabra\"/>");
    struct Expected {
        char const* m_Image;
        int32_t m_Z;
    };
    // B is gone because its state is exactly "abra"; "Abra" and "cadabra" do not match. The layer
    // "top" is stored as -1, but it is case-sensitive too: "Top" counts as a number without digits
    // and gives 0, like a missing layer. "150px" keeps its leading digits.
    Expected const expected[] = { { "A", -1 }, { "C", 150 }, { "D", 0 }, { "E", 0 }, { "F", -3 } };
    ASSERT_EQ(g_MainMenuImages.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(g_MainMenuImages[i].m_Image, expected[i].m_Image);
        EXPECT_EQ(g_MainMenuImages[i].m_Z, expected[i].m_Z) << expected[i].m_Image;
    }
    EXPECT_EQ(g_MainMenuImages[0].m_Pos, Engine::Vector2(12.5f, 40.0f));
    EXPECT_EQ(g_MainMenuImages[0].m_Oscillation, "4000 0.1 0 5 6");
    // This is C, which has no position and therefore lies at the origin.
    EXPECT_EQ(g_MainMenuImages[1].m_Pos, Engine::Vector2(0.0f, 0.0f));
}

TEST_F(MainMenuBack, LayersBelowAHundredLieUnderTheCloudsAndTheOthersOver)
{
    struct Case {
        char const* m_Rows;
        uint32_t m_Pixel;
    };
    // The white cloud and the pictures at 9, 9 both cover the pixel that is read, so its colour
    // tells which was drawn last. White means the cloud lies over the picture; 50 is below it,
    // while 100 itself is already above. In the last row green wins with 150 over 120 although it
    // comes first in the file.
    Case const cases[] = {
        { "<mainmenu_image image=\"BLUE\" pos=\"9 9\" z=\"50\"/>", 0xFFF0F0F0u },
        { "<mainmenu_image image=\"BLUE\" pos=\"9 9\" z=\"100\"/>", 0xFF0000F0u },
        { "<mainmenu_image image=\"BLUE\" pos=\"9 9\" z=\"150\"/>", 0xFF0000F0u },
        // Not in the layer list at all: it is a widget.
        { "<mainmenu_image image=\"BLUE\" pos=\"9 9\" z=\"top\"/>", 0xFFF0F0F0u },
        // Equal layers: the earlier row first.
        { "<mainmenu_image image=\"RED\" pos=\"9 9\" z=\"120\"/><mainmenu_image image=\"GREEN\" pos=\"9 9\" "
          "z=\"120\"/>",
            0xFF00F000u },
        { "<mainmenu_image image=\"GREEN\" pos=\"9 9\" z=\"150\"/><mainmenu_image image=\"RED\" pos=\"9 9\" "
          "z=\"120\"/>",
            0xFF00F000u },
    };
    for (Case const& c : cases) {
        // Without this the rows of the earlier cases would be built again.
        g_MainMenuImages.clear();
        Read(c.m_Rows);
        // Each case gets a scene of its own, which has to take its pictures out of the shared
        // layer list when it goes: the blue of the third case would otherwise still cover the
        // white expected in the fourth.
        kelvo::CMainMenuBack back;
        back.Build();
        EXPECT_EQ(LayerPixel(10, 10), c.m_Pixel) << c.m_Rows;
    }
}

TEST_F(MainMenuBack, TopPicturesLieOverTheButtonsAndLetTheirClicksThrough)
{
    CClickCounter listener;
    Engine::ButtonWidget button(1, &listener);
    button.Resize(0, 0, 20, 20);
    Widgets().AddWidget(&button);
    Read("<mainmenu_image image=\"BLUE\" pos=\"2 2\" z=\"top\"/>");
    {
        // The inner block ends the scene's life before the test does, so that the widget count
        // after it can show what the scene leaves behind.
        kelvo::CMainMenuBack back;
        back.Build();
        ASSERT_EQ(back.m_TopImages.size(), 1u);
        kelvo::CMainMenuBack::CWidgetImage& top = back.m_TopImages.front();
        // Above the button, then the snow above all.
        ASSERT_EQ(Widgets().m_Widgets.size(), 3u);
        // Later widgets in the list lie higher, so the order has to be button, picture, snow.
        EXPECT_EQ(*std::next(Widgets().m_Widgets.begin()), &top);
        EXPECT_EQ(Widgets().m_Widgets.back(), &back.m_Snow);
        EXPECT_EQ(top.m_Image.m_Pos, Engine::Vector2(2.0f, 2.0f));

        Widgets().MouseMove(0, 0);
        Widgets().MouseDown(0, 0, 1);
        Widgets().MouseUp(0, 0, 1);
        EXPECT_EQ(listener.m_Releases, 1);
    }
    // The scene takes its widgets along when it goes.
    EXPECT_EQ(Widgets().m_Widgets.size(), 1u);
    // The list holds the address of a local button, so it is taken out before the button goes out
    // of scope.
    Widgets().RemoveWidget(&button);
}

TEST_F(MainMenuBack, WithoutRowsTheCloudsAndTheSnowStillShow)
{
    kelvo::CMainMenuBack back;
    back.Build();
    EXPECT_EQ(back.m_Clouds.enum_particles(), 1);
    EXPECT_TRUE(back.m_LayerImages.empty());
    ASSERT_EQ(Widgets().m_Widgets.size(), 1u);
    EXPECT_EQ(Widgets().m_Widgets.front(), &back.m_Snow);
    // White here is the cloud alone: the scene puts it into the layer list even when there is no
    // picture row.
    EXPECT_EQ(LayerPixel(10, 10), 0xFFF0F0F0u);
}
