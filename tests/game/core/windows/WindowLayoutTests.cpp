// The layout of every window and message dialog the data describes, measured
// with the fonts the data names: each text lies inside its window and clear of
// every control, each button's label fits on it, and no two controls touch.
#include "engine/app/AppBase.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/imagefile/Jpeg2000Reader.h"
#include "engine/resources/ResourceManager.h"
#include "game/core/data/Constants.h"
#include "game/core/data/WindowDesc.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/text/StringTable.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/StandardDialog.h"
#include "tests/support/FakeSound.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using Engine::Rect;

// A font that measures as the font it stands for and, instead of drawing,
// notes the box each drawn string takes (its top at the baseline less the
// ascent). Its copies note into the same list.
class MeasuringFont : public Engine::Font {
public:
    // Both references are kept, not copied, so the font and the list must outlive this object and
    // any copy that still draws.
    MeasuringFont(Engine::Font& font, std::vector<Rect>& boxes)
        : m_Font(font)
        , m_Boxes(boxes)
    {
    }

    // The measurements come from the real font, so the dialog breaks and places its lines as it
    // would when drawing in earnest.
    int GetAscent() override { return m_Font.GetAscent(); }
    int GetAscentPadding() override { return m_Font.GetAscentPadding(); }
    int GetDescent() override { return m_Font.GetDescent(); }
    int GetHeight() override { return m_Font.GetHeight(); }
    int GetLineSpacingOffset() override { return m_Font.GetLineSpacingOffset(); }
    int GetLineSpacing() override { return m_Font.GetLineSpacing(); }
    int StringWidth(std::string const& text) override { return m_Font.StringWidth(text); }
    int CharWidth(char character) override { return m_Font.CharWidth(character); }
    int CharWidthKern(char character, char previous) override { return m_Font.CharWidthKern(character, previous); }
    void DrawString(
        Engine::Graphics*, int x, int y, std::string const& text, Engine::Color const&, Rect const&) override
    {
        // Empty strings and strings of spaces show nothing, so they leave no box that could be
        // reported as a fault. For the others y is the baseline: with y at 100 and an ascent of 20
        // the box starts at 80.
        if (text.find_first_not_of(' ') != std::string::npos)
            m_Boxes.push_back(Rect(x, y - GetAscent(), StringWidth(text), GetHeight()));
    }
    std::unique_ptr<Engine::Font> Duplicate() const override
    {
        // This wraps the same font again instead of duplicating it. A plain duplicate of m_Font
        // would really draw, and its strings would be missing from the list.
        return std::make_unique<MeasuringFont>(m_Font, m_Boxes);
    }

private:
    Engine::Font& m_Font;
    std::vector<Rect>& m_Boxes;
};

std::string Show(Rect const& r)
{
    std::ostringstream text;
    text << "(" << r.m_X << " " << r.m_Y << " " << r.m_Width << "x" << r.m_Height << ")";
    return text.str();
}

bool Inside(Rect const& inner, Rect const& outer)
{
    // Edges may coincide: a box from 300 to 400 lies inside a window 400 wide.
    return inner.m_X >= outer.m_X && inner.m_Y >= outer.m_Y && inner.m_X + inner.m_Width <= outer.m_X + outer.m_Width
        && inner.m_Y + inner.m_Height <= outer.m_Y + outer.m_Height;
}

// Two boxes that share a pixel or an edge.
bool Touch(Rect const& a, Rect const& b)
{
    // The comparisons include equality, so a box ending at 100 touches one starting at 100 but not
    // one starting at 101.
    return a.m_X <= b.m_X + b.m_Width && b.m_X <= a.m_X + a.m_Width && a.m_Y <= b.m_Y + b.m_Height
        && b.m_Y <= a.m_Y + a.m_Height;
}

// The pixels a text keeps from every control.
constexpr int kClearance = 4;

// Unlike Touch(), a shared edge does not count here. That makes the clearance exact: a text ending
// at 100 is widened to 104, so a control at 104 passes and one at 103 is a fault.
bool Overlap(Rect const& a, Rect const& b)
{
    return a.m_X < b.m_X + b.m_Width && b.m_X < a.m_X + a.m_Width && a.m_Y < b.m_Y + b.m_Height
        && b.m_Y < a.m_Y + a.m_Height;
}

// The texts and controls of one window, in its own coordinates.
struct Layout {
    std::string m_Name;
    Rect m_Window;
    std::vector<Rect> m_Texts;
    struct Control {
        std::string m_Id;
        Rect m_Box;
        // This is 0 where the label is not measured, which lets the control pass the width check.
        int m_LabelWidth;
    };
    std::vector<Control> m_Controls;
};

// The faults of a layout, one a line.
std::string Faults(Layout const& layout)
{
    // The result is empty for a faultless layout. Collecting text instead of failing at once lets
    // one run report all the faults of all the layouts together.
    std::string faults;
    auto const fault = [&](std::string const& what) { faults += layout.m_Name + ": " + what + "\n"; };
    for (Rect const& text : layout.m_Texts) {
        if (!Inside(text, layout.m_Window))
            fault("the text at " + Show(text) + " leaves the window " + Show(layout.m_Window));
        for (Layout::Control const& control : layout.m_Controls) {
            // The text is grown by the clearance on all four sides, hence twice the clearance in
            // width and height, and the control is tested as it is.
            Rect const around(text.m_X - kClearance, text.m_Y - kClearance, text.m_Width + 2 * kClearance,
                text.m_Height + 2 * kClearance);
            if (Overlap(around, control.m_Box))
                fault("the text at " + Show(text) + " comes within " + std::to_string(kClearance) + " pixels of "
                    + control.m_Id + " " + Show(control.m_Box));
        }
    }
    for (size_t i = 0; i < layout.m_Controls.size(); ++i) {
        Layout::Control const& control = layout.m_Controls[i];
        // A label exactly as wide as its control still fits.
        if (control.m_LabelWidth > control.m_Box.m_Width)
            fault("the label of " + control.m_Id + " is wider than its " + std::to_string(control.m_Box.m_Width)
                + " pixels");
        // Starting at i + 1 takes each pair once and keeps a control from being compared with
        // itself; three controls give the pairs 0-1, 0-2 and 1-2.
        for (size_t j = i + 1; j < layout.m_Controls.size(); ++j) {
            if (Touch(control.m_Box, layout.m_Controls[j].m_Box))
                fault(control.m_Id + " " + Show(control.m_Box) + " touches " + layout.m_Controls[j].m_Id + " "
                    + Show(layout.m_Controls[j].m_Box));
        }
    }
    return faults;
}

// The game's data folder as the working folder, its fonts, pictures, constants,
// strings and window descriptions loaded as the game loads them.
class WindowLayout : public testing::Test {
protected:
    // This runs once, before the first fixture is constructed, so the codec is there when the
    // constructor loads the pictures.
    static void SetUpTestSuite() { ImageLib::LoadJpeg2000Codec(); }

    WindowLayout()
    {
        m_App.m_SoundManager = std::make_unique<Engine::Testing::FakeSoundManager>();
        m_App.m_Width = 1024;
        m_App.m_Height = 768;
        Engine::ResourceManager& resources = *m_App.m_ResourceManager;
        // The checks here are EXPECT and not ASSERT because the fatal kind returns from its
        // function, which a constructor does not allow. A failed load is therefore reported and
        // the test body still runs.
        EXPECT_TRUE(resources.ParseResourcesFile("properties\\resources.xml")) << resources.GetErrorText();
        // The groups are loaded ahead of the window descriptions because the function given to
        // ReadWindowDescs() looks up fonts by id while it reads.
        for (char const* group : { "Init", "MainMenu", "General" })
            EXPECT_TRUE(resources.LoadResources(group)) << group << ": " << resources.GetErrorText();
        EXPECT_TRUE(kelvo::CConstants::Instance().Load("properties/constants.xml"));
        EXPECT_TRUE(kelvo::CStringTable::Instance().Load("properties/strings.xml"));
        kelvo::CXmlDataReader reader;
        kelvo::DeclareWindowSchema(reader);
        // Both files add to the same m_Descs. The schema is declared once before the loop, and the
        // reader is cleared after each file.
        for (char const* file : { "properties\\gui.xml", "properties\\mainmenu.xml" }) {
            reader.LoadFile(file);
            kelvo::ReadWindowDescs(m_Descs, reader, [&](std::string const& id) { return resources.GetFont(id); });
            reader.Clear();
        }
    }

    Engine::Font* FontOfConstant(char const* group, char const* name)
    {
        // The constant holds the resource id of a font, not the font itself, so the lookup takes
        // two steps.
        std::string id;
        kelvo::CConstants::Instance().GetString(group, name, id);
        return m_App.m_ResourceManager->GetFont(id);
    }

    Engine::Image* Picture(std::string const& id)
    {
        // A control without a picture name gets null here and is accepted by Lay(); a name that
        // leads to no picture is reported there.
        return id.empty() ? nullptr : m_App.m_ResourceManager->GetImage(id).GetImage();
    }

    // A window as the widget controller lays it out: labels drawn at their
    // baselines, controls sized by their first picture where they ask for it.
    Layout Lay(kelvo::CWindowDesc const& desc)
    {
        Layout layout;
        layout.m_Name = "window " + desc.m_Id;
        layout.m_Window = Rect(0, 0, static_cast<int>(desc.m_Width), static_cast<int>(desc.m_Height));
        for (kelvo::CWindowDesc::CLabelDesc const& label : desc.m_Labels) {
            EXPECT_NE(label.m_Font, nullptr) << layout.m_Name << " names an unknown font";
            // Without a font the label has no size to measure. It has been reported above, and the
            // remaining labels are still laid out.
            if (!label.m_Font)
                continue;
            std::string const text = label.m_Text.GetResolved();
            layout.m_Texts.push_back(
                Rect(static_cast<int>(label.m_X), static_cast<int>(label.m_Y) - label.m_Font->GetAscent(),
                    label.m_Font->StringWidth(text), label.m_Font->GetHeight()));
        }
        Engine::Font* buttonFont = FontOfConstant("dialog_button", "font");
        for (kelvo::CWindowDesc::CControlDesc const& control : desc.m_Controls) {
            Engine::Image* image = Picture(control.m_Image);
            EXPECT_TRUE(control.m_Image.empty() || image) << layout.m_Name << ": no picture " << control.m_Image;
            float width = control.m_Width;
            float height = control.m_Height;
            // -1 asks for the picture's size, separately for width and height: a picture of 120 x
            // 40 with width -1 and height 30 gives 120 x 30.
            if (image && width == -1.0f)
                width = static_cast<float>(image->GetWidth());
            if (image && height == -1.0f)
                height = static_cast<float>(image->GetHeight());
            // For a centred control m_X is its middle, so the width must be settled first: 512
            // with a width of 120 gives a left edge of 452.
            float const x = control.m_XCentered ? control.m_X - width * 0.5f : control.m_X;
            // The standard buttons write their labels in the button font;
            // other controls choose fonts of their own.
            bool const standard = control.m_Image == "IMAGE_GUI_STANDARDBUTTON" && buttonFont;
            layout.m_Controls.push_back({ control.m_Id,
                Rect(static_cast<int>(x), static_cast<int>(control.m_Y), static_cast<int>(width),
                    static_cast<int>(height)),
                standard ? buttonFont->StringWidth(control.m_Label.GetResolved()) : 0 });
        }
        return layout;
    }

    // A message dialog as it is drawn, plain or as a story page whose words
    // have all appeared.
    Layout Lay(kelvo::CDialogDesc const& desc, bool story)
    {
        // The dialog looks its id up in the shared registry, so the caller must have put the
        // descriptions there; otherwise the error dialog would be measured instead.
        kelvo::CStandardDialog dialog(desc.m_Id, false);
        if (story)
            dialog.ReadStoryTextEffect("35 45");
        Layout layout;
        layout.m_Name = "dialog " + desc.m_Id + (story ? " as a story" : "");
        layout.m_Window = Rect(0, 0, dialog.m_Width, dialog.m_Height);
        // Both fonts write into layout.m_Texts, so header and lines end up in one list and are
        // checked alike.
        MeasuringFont header(*FontOfConstant("standard_dialog", "title_font"), layout.m_Texts);
        MeasuringFont lines(*FontOfConstant("standard_dialog", "lines_font"), layout.m_Texts);
        dialog.SetHeaderFont(&header);
        dialog.SetLinesFont(&lines);
        // The count is set to 1,048,576 directly instead of calling Update() that often, which
        // puts it far past the start of the last word.
        dialog.m_UpdateCount = 1 << 20;
        // Draw() needs a target, but its pixels are not looked at; what counts are the strings it
        // passes to the measuring fonts.
        Engine::MemoryImage target;
        target.Create(dialog.m_Width, dialog.m_Height);
        Engine::Graphics g(&target);
        dialog.Draw(&g);
        for (kelvo::CMyDialogButton* button :
            { dialog.m_LeftButton.get(), dialog.m_RightButton.get(), dialog.m_CenterButton.get() }) {
            // A dialog has just the buttons its description names, so any of the three pointers
            // may be null.
            if (button)
                layout.m_Controls.push_back({ button->m_Label, button->GetRect(),
                    button->m_Font ? button->m_Font->StringWidth(button->m_Label) : 0 });
        }
        return layout;
    }

    Engine::Testing::WorkingFolder m_Data{ std::filesystem::path(FLOEWARD_TEST_DATA) / ".." / ".." / "data" };
    Engine::AppBase m_App;
    kelvo::CWindowDescList m_Descs;
};

TEST_F(WindowLayout, EveryWindowKeepsItsTextsInsideAndClearOfItsControls)
{
    std::string faults;
    int windows = 0;
    for (kelvo::CWindowDesc const& desc : m_Descs.m_Windows) {
        // Windows without a size of their own offer no area to measure against and are left out of
        // the count as well.
        if (desc.m_Width <= 0.0f || desc.m_Height <= 0.0f)
            continue;
        faults += Faults(Lay(desc));
        ++windows;
    }
    // If no descriptions were loaded the list of faults would be empty too, so this check keeps
    // the test from passing on nothing.
    EXPECT_GT(windows, 10);
    EXPECT_EQ(faults, "");
}

TEST_F(WindowLayout, EveryMessageDialogKeepsItsTextsInsideAndClearOfItsButtons)
{
    std::string faults;
    // The dialogs find their descriptions in the game's registry.
    kelvo::CWindowDescList::Instance().m_Dialogs = m_Descs.m_Dialogs;
    for (kelvo::CDialogDesc const& desc : m_Descs.m_Dialogs) {
        for (bool story : { false, true }) {
            Layout const layout = Lay(desc, story);
            // No texts at all would mean that the drawing went past the measuring fonts, and the
            // layout would then pass unchecked.
            EXPECT_FALSE(layout.m_Texts.empty()) << layout.m_Name;
            faults += Faults(layout);
        }
    }
    // As with the windows, this guards against passing because there was nothing to check.
    EXPECT_GT(m_Descs.m_Dialogs.size(), 20u);
    EXPECT_EQ(faults, "");
}

}
