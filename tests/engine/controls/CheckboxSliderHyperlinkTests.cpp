// Check box, slider and hyperlink: their reports and their pictures.
#include "engine/controls/Checkbox.h"
#include "engine/controls/HyperlinkWidget.h"
#include "engine/controls/Slider.h"

#include "engine/graphics/Graphics.h"
#include "tests/engine/controls/ControlTestSupport.h"
#include "tests/support/TestImages.h"

using namespace Engine;
using namespace ControlTests;

namespace {

using CheckboxTest = ControlTest;

TEST_F(CheckboxTest, EveryPressTogglesADoubleClickTwice)
{
    Checkbox box(nullptr, nullptr, 3, &m_Listener);
    box.Resize(0, 0, 10, 10);
    m_Manager->AddWidget(&box);
    m_Manager->MouseMove(5, 5);
    m_Manager->MouseDown(5, 5, 1);
    m_Manager->MouseUp(5, 5, 1);
    m_Manager->MouseDown(5, 5, 2);
    m_Manager->MouseUp(5, 5, 2);
    m_Manager->MouseDown(5, 5, -1);
    m_Manager->MouseUp(5, 5, -1);
    EXPECT_EQ(m_Listener.m_Log, (Log{ "checked 1", "checked 0", "checked 1" }));
    EXPECT_TRUE(box.IsChecked());

    // With notify the state is reported even when it stays; without, never.
    m_Listener.m_Log.clear();
    box.SetChecked(true, true);
    box.SetChecked(false, false);
    EXPECT_EQ(m_Listener.m_Log, (Log{ "checked 1" }));
    m_Manager->RemoveWidget(&box);
}

TEST(CheckboxDrawTest, ImagesRectanglesOrTheFlatCross)
{
    auto unchecked = Testing::MakeFilled(4, 4, 0xFFFF0000);
    auto checked = Testing::MakeFilled(4, 4, 0xFF00FF00);
    auto draw = [](Checkbox& box) {
        auto target = Testing::MakeFilled(4, 4, 0xFF000000);
        Graphics g(target.get());
        box.Resize(0, 0, 4, 4);
        box.Draw(&g);
        return Testing::PixelAt(*target, 1, 1);
    };
    Checkbox both(unchecked.get(), checked.get(), 1, nullptr);
    EXPECT_EQ(draw(both), 0xFFFF0000u);
    both.SetChecked(true, false);
    EXPECT_EQ(draw(both), 0xFF00FF00u);

    // One image without rectangles draws nothing.
    Checkbox one(unchecked.get(), nullptr, 1, nullptr);
    EXPECT_EQ(draw(one), 0xFF000000u);

    // Rectangles of the unchecked image: the sheet's left half is unchecked.
    auto sheet = Testing::MakeImage(2, 1, { 0xFF0000FF, 0xFFFFFF00 });
    Checkbox cut(sheet.get(), nullptr, 1, nullptr);
    cut.m_UncheckedRect = Rect(0, 0, 1, 1);
    cut.m_CheckedRect = Rect(1, 0, 1, 1);
    cut.SetChecked(true, false);
    auto target = Testing::MakeFilled(4, 4, 0xFF000000);
    Graphics g(target.get());
    cut.Resize(0, 0, 4, 4);
    cut.Draw(&g);
    EXPECT_EQ(Testing::PixelAt(*target, 0, 0), 0xFFFFFF00u);

    // The flat box: frame, fill, and the cross through the fill when checked.
    Checkbox flat(nullptr, nullptr, 1, nullptr);
    EXPECT_EQ(draw(flat), 0xFF505050u);
    flat.SetChecked(true, false);
    ARGB cross = draw(flat);
    EXPECT_GE(cross >> 16 & 0xFF, 254u) << std::hex << cross;
    EXPECT_GE(cross >> 8 & 0xFF, 254u) << std::hex << cross;
    EXPECT_EQ(cross & 0xFF, 0u) << std::hex << cross;
}

class SliderTest : public ControlTest {
protected:
    SliderTest()
    {
        m_Slider.Resize(0, 0, 100, 10);
        m_Manager->AddWidget(&m_Slider);
    }
    ~SliderTest() override { m_Manager->RemoveWidget(&m_Slider); }

    std::unique_ptr<MemoryImage> m_Thumb = Testing::MakeFilled(20, 10, 0xFFFFFFFF);
    Slider m_Slider{ nullptr, m_Thumb.get(), 4, &m_Listener };
};

TEST_F(SliderTest, ATrackClickMovesTheThumbAndReportsOnRelease)
{
    m_Manager->MouseMove(75, 5);
    m_Manager->MouseDown(75, 5, 1);
    EXPECT_DOUBLE_EQ(m_Slider.m_Value, 0.75);
    EXPECT_TRUE(m_Listener.m_Log.empty());
    m_Manager->MouseUp(75, 5, 1);
    // A click on the thumb and a release without moving reports the value once.
    m_Manager->MouseDown(65, 5, 1);
    m_Manager->MouseUp(65, 5, 1);
    EXPECT_EQ(m_Listener.m_Log, (Log{ "slider 0.750", "slider 0.750" }));
}

TEST_F(SliderTest, DraggingHoldsTheEndsAndReportsOnlyChanges)
{
    m_Manager->MouseMove(5, 5);
    m_Manager->MouseDown(5, 5, 1); // on the thumb, 5 pixels into it
    for (int x : { 45, 45, 200, 300, -50 })
        m_Manager->MouseMove(x, 5);
    m_Manager->MouseUp(-50, 5, 1);
    EXPECT_EQ(m_Listener.m_Log, (Log{ "slider 0.500", "slider 1.000", "slider 0.000", "slider 0.000" }));
}

TEST_F(SliderTest, AThumbAsLongAsTheTrackStaysWhereItIs)
{
    m_Slider.Resize(0, 0, 20, 10);
    m_Manager->MouseMove(5, 5);
    m_Manager->MouseDown(5, 5, 1);
    m_Manager->MouseMove(15, 5);
    m_Manager->MouseUp(15, 5, 1);
    EXPECT_EQ(m_Listener.m_Log, (Log{ "slider 0.000" }));
}

// A track image of three 10-pixel cels in red, green and blue, drawn on one
// row; the colour of each pixel of the row tells which cel lies there.
std::string DrawTrack(int sliderWidth, int imageWidth)
{
    std::vector<ARGB> pixels;
    for (int x = 0; x < imageWidth; ++x) {
        int cel = imageWidth >= 3 ? x / (imageWidth / 3) : 0;
        pixels.push_back(cel == 0 ? 0xFFFF0000 : cel == 1 ? 0xFF00FF00 : 0xFF0000FF);
    }
    auto track = Testing::MakeImage(imageWidth, 1, pixels);
    Slider slider(track.get(), nullptr, 1, nullptr);
    slider.Resize(0, 0, sliderWidth, 1);
    auto target = Testing::MakeFilled(sliderWidth, 1, 0xFF000000);
    Graphics g(target.get());
    slider.Draw(&g);
    std::string row;
    for (int x = 0; x < sliderWidth; ++x) {
        ARGB pixel = Testing::PixelAt(*target, x, 0);
        row += pixel == 0xFFFF0000 ? 'r' : pixel == 0xFF00FF00 ? 'g' : pixel == 0xFF0000FF ? 'b' : '.';
    }
    return row;
}

TEST(SliderDrawTest, TheTrackHasCapsAndAsManyMiddleCelsAsFit)
{
    std::string const r(10, 'r');
    std::string const g(10, 'g');
    std::string const b(10, 'b');
    // 30 pixels: one middle cel, (30 - 10 - 1) / 10.
    EXPECT_EQ(DrawTrack(30, 30), r + g + b);
    // 45 pixels: three middle copies clipped to the 25 pixels between the caps.
    EXPECT_EQ(DrawTrack(45, 30), r + g + g + std::string(5, 'g') + b);
    // A track image under 3 pixels has no cels: nothing of it is drawn.
    EXPECT_EQ(DrawTrack(20, 2), std::string(20, '.'));
}

TEST_F(SliderTest, TheThumbSitsAtItsValueCentredAcross)
{
    auto target = Testing::MakeFilled(100, 16, 0xFF000000);
    Graphics g(target.get());
    m_Slider.Resize(0, 0, 100, 16);
    m_Slider.SetValue(1.5); // limited to 1
    m_Slider.Draw(&g);
    EXPECT_EQ(Testing::PixelAt(*target, 79, 3), 0xFF000000u);
    EXPECT_EQ(Testing::PixelAt(*target, 80, 3), 0xFFFFFFFFu);
    EXPECT_EQ(Testing::PixelAt(*target, 99, 12), 0xFFFFFFFFu);
    EXPECT_EQ(Testing::PixelAt(*target, 99, 13), 0xFF000000u);
}

TEST(HyperlinkTest, AnEmptyLabelStillGetsItsFontAndAZeroWidthUnderline)
{
    AppBase app;
    HyperlinkWidget link(1, nullptr);
    link.Resize(0, 0, 20, 20);
    auto target = Testing::MakeFilled(20, 20, 0xFF000000);
    Graphics g(target.get());
    link.Draw(&g);
    EXPECT_NE(link.m_Font, nullptr);
    for (int i = 0; i < 20 * 20; ++i)
        ASSERT_EQ(target->GetBits()[i], 0xFF000000u);
}

}
