// Every standard control in each of its states, drawn headless onto one
// picture and compared pixel for pixel with tests/data/controls/controls.png.
// The images come from integer rules; the text is the image font of
// data/fonts. A run that differs leaves its picture in the scratch folder.
#include "engine/controls/ButtonWidget.h"
#include "engine/controls/Checkbox.h"
#include "engine/controls/Dialog.h"
#include "engine/controls/DialogButton.h"
#include "engine/controls/EditWidget.h"
#include "engine/controls/FlashWidget.h"
#include "engine/controls/HyperlinkWidget.h"
#include "engine/controls/ListWidget.h"
#include "engine/controls/ScrollbarWidget.h"
#include "engine/controls/Slider.h"

#include "engine/app/AppBase.h"
#include "engine/fonts/FontData.h"
#include "engine/fonts/ImageFont.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/imagefile/ImageLib.h"
#include "tests/support/SceneCapture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;

namespace {

// The rows below are placed by fixed coordinates inside this size. The rightmost item, the movie
// widget, ends at x 470 + 40 = 510, which leaves 10 pixels free.
constexpr int PictureWidth = 520;
constexpr int PictureHeight = 560;

// Calls the rule row by row from the top, so pixel (x, y) lands at index y * width + x. Swapping
// the two loops would transpose every image that isn't symmetric.
std::unique_ptr<MemoryImage> MakeImage(int width, int height, std::function<ARGB(int x, int y)> const& rule)
{
    std::vector<ARGB> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(rule(x, y));
    auto image = std::make_unique<MemoryImage>();
    image->SetBits(pixels.data(), width, height, true);
    return image;
}

// Packs an opaque colour. The components are not masked, so each must stay within 0 to 255: a blue
// of 300 would carry into green. The rules in this file keep to that range through their divisors
// and small steps.
ARGB Rgb(int r, int g, int b)
{
    return 0xFF000000u | static_cast<ARGB>(r) << 16 | static_cast<ARGB>(g) << 8 | static_cast<ARGB>(b);
}

// A look of a button: a vertical ramp of the hue with a dark rim.
std::unique_ptr<MemoryImage> Look(int r, int g, int b)
{
    // The 59 and 21 in the rim test are the last column and row of this 60 x 22 size and must
    // change with it. Inside, a component of 200 runs from 200 * 23 / 44 = 104 at y 1 to 200 * 42
    // / 44 = 190 at y 20.
    return MakeImage(60, 22, [=](int x, int y) {
        if (x == 0 || y == 0 || x == 59 || y == 21)
            return Rgb(r / 3, g / 3, b / 3);
        return Rgb(r * (22 + y) / 44, g * (22 + y) / 44, b * (22 + y) / 44);
    });
}

// A nine-part box, 9 pixels wide: a 3-pixel rim around a plain centre.
std::unique_ptr<MemoryImage> Box(int r, int g, int b, int height = 9)
{
    // The centre is columns 3 to 5 and rows 3 to height - 4. For height 9 that is a 3 x 3 square,
    // for height 24 it is rows 3 to 20, so the rim stays 3 pixels thick at any height used here.
    return MakeImage(9, height, [=](int x, int y) {
        bool rim = x < 3 || y < 3 || x > 5 || y > height - 4;
        return rim ? Rgb(r, g, b) : Rgb(r / 2, g / 2, b / 2);
    });
}

class ControlsGoldenTest : public testing::Test {
protected:
    // The font path climbs from the test data folder to the shipped fonts. A failed load is not
    // caught here, because ASSERT macros cannot be used in a constructor; the test checks it
    // first. The fill gives every pixel a known value before anything is drawn.
    ControlsGoldenTest()
    {
        std::string path = std::string(FLOEWARD_TEST_DATA) + "/../../data/fonts/DejaVuSans10.txt";
        m_Font = std::make_unique<ImageFont>(&m_App, path);
        m_Picture.Create(PictureWidth, PictureHeight);
        Graphics g(&m_Picture);
        g.SetColor(Color(40, 60, 90));
        g.FillRect(0, 0, PictureWidth, PictureHeight);
    }

    // Draws the widget with its top-left corner at (x, y) of the picture.
    void Place(Widget& widget, int x, int y)
    {
        // A new Graphics for each widget keeps one widget's translation and clip from reaching the
        // next. The translation comes before the clip, whose rectangle is given in the widget's
        // own coordinates. The widget's m_X and m_Y play no part, but its size does, so it must be
        // resized before it is placed.
        Graphics g(&m_Picture);
        g.Translate(x, y);
        g.ClipRect(0, 0, widget.m_Width, widget.m_Height);
        widget.Draw(&g);
    }
    // A container with its children at their places.
    void PlaceWithChildren(Widget& widget, int x, int y)
    {
        // The parent goes first so that the children lie on top of it. Only one level is drawn:
        // children of children would be left out.
        Place(widget, x, y);
        for (Widget* child : widget.m_Widgets)
            Place(*child, x + child->m_X, y + child->m_Y);
    }

    // Declared before the font, which is built with its address: members are destroyed in reverse
    // order, so the font goes first.
    AppBase m_App;
    std::unique_ptr<ImageFont> m_Font;
    MemoryImage m_Picture;
};

TEST_F(ControlsGoldenTest, EveryControlInEachStateMatchesTheGoldenPicture)
{
    // Without the font every label would differ from the golden picture, so the test stops here
    // with the real cause.
    ASSERT_TRUE(m_Font->m_FontData->m_Initialized);
    struct State {
        bool m_Over;
        bool m_Down;
        bool m_Disabled;
    };
    // The order is normal, over, pressed, held away, disabled. Row 3 picks its states by index, so
    // a state inserted in the middle would change that row too.
    State const states[] = { { false, false, false }, { true, false, false }, { true, true, false },
        { false, true, false }, { false, false, true } };
    // Writes the flags directly instead of sending mouse events, so no widget manager is involved
    // and no listener is needed. Held away means down but not over.
    auto setState = [](Widget& widget, State const& state) {
        widget.m_IsOver = state.m_Over;
        widget.m_IsDown = state.m_Down;
        widget.m_Disabled = state.m_Disabled;
    };

    // Row 1: the plain button (normal, over, pressed, held away, disabled) and a frameless one.
    int column = 0;
    for (State const& state : states) {
        ButtonWidget button(1, nullptr);
        button.SetFont(m_Font.get());
        button.m_Label = "Plain";
        button.m_Colors[1] = Color(0, 0, 160);
        button.Resize(0, 0, 70, 24);
        setState(button, state);
        // The five states stand at x 8, 88, 168, 248 and 328. The column is left at 5, which puts
        // the extra button of the row at 408.
        Place(button, 8 + 80 * column++, 8);
    }
    {
        ButtonWidget frameless(1, nullptr);
        frameless.SetFont(m_Font.get());
        frameless.m_Label = "Bare";
        frameless.m_NoFrame = true;
        frameless.m_LabelAlign = 1;
        frameless.Resize(0, 0, 70, 24);
        Place(frameless, 8 + 80 * column, 8);
    }

    // Row 2: the image button in the same states, and one fading its over look.
    auto normal = Look(200, 120, 40);
    auto over = Look(240, 200, 60);
    auto down = Look(160, 60, 20);
    auto disabled = Look(120, 120, 120);
    column = 0;
    for (State const& state : states) {
        ButtonWidget button(1, nullptr);
        button.SetFont(m_Font.get());
        button.m_Label = "Image";
        button.m_ButtonImage = normal.get();
        button.m_OverImage = over.get();
        button.m_DownImage = down.get();
        button.m_DisabledImage = disabled.get();
        button.Resize(0, 0, 60, 22);
        setState(button, state);
        Place(button, 8 + 80 * column++, 40);
    }
    {
        ButtonWidget fading(1, nullptr);
        fading.SetFont(m_Font.get());
        fading.m_Label = "Fade";
        fading.m_ButtonImage = normal.get();
        fading.m_OverImage = over.get();
        // A fade caught half way: the alpha is set by hand and the button is not marked as over,
        // so the picture does not depend on timing.
        fading.m_OverAlpha = 0.5;
        fading.Resize(0, 0, 60, 22);
        Place(fading, 8 + 80 * column, 40);
    }

    // Row 3: dialog buttons on a nine-part box (normal, pressed), and with
    // rectangles of a sheet (normal, over, pressed, disabled).
    auto box = Box(90, 160, 220);
    // Four 9 x 9 cels side by side, each a nine-part box in its own hue. Cel 0 has a rim of (60,
    // 60, 255) and a centre of (60, 60, 160); cel 3 is (60, 180, 100) throughout, since none of
    // its components uses the shade.
    auto sheet = MakeImage(36, 9, [](int x, int y) {
        int cel = x / 9;
        bool rim = x % 9 < 3 || y < 3 || x % 9 > 5 || y > 5;
        int shade = rim ? 255 : 160;
        return Rgb(cel == 1 ? shade : 60, cel == 2 ? shade : 60 + cel * 40, cel == 3 ? 100 : shade);
    });
    column = 0;
    for (bool pressed : { false, true }) {
        DialogButton button(box.get(), 1000, nullptr);
        button.SetFont(m_Font.get());
        button.m_Label = "Box";
        button.Resize(0, 0, 64, 24);
        // Both flags are needed for the pressed look; down alone would be the held-away state.
        button.m_IsOver = button.m_IsDown = pressed;
        Place(button, 8 + 80 * column++, 72);
    }
    // Leaves out the held-away state. The column runs on from the two box buttons, so these stand
    // at x 168 to 408.
    for (State const& state : { states[0], states[1], states[2], states[4] }) {
        DialogButton button(sheet.get(), 1000, nullptr);
        button.SetFont(m_Font.get());
        button.m_Label = "Sheet";
        // Each rectangle starts at 9 times its cel number and must match the cel width of the
        // sheet.
        button.m_NormalRect = Rect(0, 0, 9, 9);
        button.m_OverRect = Rect(9, 0, 9, 9);
        button.m_DownRect = Rect(18, 0, 9, 9);
        button.m_DisabledRect = Rect(27, 0, 9, 9);
        button.Resize(0, 0, 64, 24);
        setState(button, state);
        Place(button, 8 + 80 * column++, 72);
    }

    // Row 4: check boxes (flat and from images, unchecked and checked), hyperlinks.
    auto unchecked
        = MakeImage(16, 16, [](int x, int y) { return (x + y) % 4 == 0 ? Rgb(200, 200, 200) : Rgb(60, 60, 60); });
    auto checked
        = MakeImage(16, 16, [](int x, int y) { return x == y || x == 15 - y ? Rgb(80, 240, 80) : Rgb(60, 60, 60); });
    column = 0;
    for (bool withImages : { false, true }) {
        for (bool isChecked : { false, true }) {
            // Two null images select the flat box that the check box draws itself.
            Checkbox box16(withImages ? unchecked.get() : nullptr, withImages ? checked.get() : nullptr, 1, nullptr);
            box16.SetChecked(isChecked, false);
            box16.Resize(0, 0, 16, 16);
            Place(box16, 8 + 40 * column++, 108);
        }
    }
    for (bool isOver : { false, true }) {
        HyperlinkWidget link(1, nullptr);
        link.SetFont(m_Font.get());
        link.m_Label = "floeward";
        link.m_OverColor = Color(255, 220, 0);
        link.m_UnderlineSize = isOver ? 2 : 1;
        link.m_IsOver = isOver;
        link.Resize(0, 0, 90, 24);
        Place(link, 180 + 100 * (isOver ? 1 : 0), 104);
    }

    // Row 5: sliders, horizontal at 0, 0.5 and 1, and a vertical one.
    auto track = MakeImage(30, 8, [](int x, int y) {
        int cel = x / 10;
        return cel == 1 ? Rgb(100, 100, 140 + y * 10) : Rgb(180, 60 + cel * 60, 60);
    });
    auto thumb
        = MakeImage(10, 16, [](int x, int y) { return x == 0 || x == 9 ? Rgb(20, 20, 20) : Rgb(230, 230, 230); });
    column = 0;
    for (double value : { 0.0, 0.5, 1.0 }) {
        Slider slider(track.get(), thumb.get(), 1, nullptr);
        slider.Resize(0, 0, 110, 16);
        // The thumb travels the track's length less its own: at 0.5 it starts at 0.5 * (110 - 10)
        // = 50, at 1 it starts at 100 and touches the right end.
        slider.SetValue(value);
        Place(slider, 8 + 120 * column++, 136);
    }
    {
        auto verticalTrack = MakeImage(8, 30, [](int x, int y) { return Rgb(60, 180, 60 + y / 10 * 80); });
        auto verticalThumb = MakeImage(16, 10, [](int x, int y) { return Rgb(230, 200, 100); });
        Slider slider(verticalTrack.get(), verticalThumb.get(), 1, nullptr);
        slider.m_Horizontal = false;
        slider.Resize(0, 0, 16, 70);
        slider.SetValue(0.25);
        Place(slider, 380, 120);
    }

    // Row 6: edit fields: plain, focused with its caret, a selection, a password.
    column = 0;
    for (int look = 0; look < 4; ++look) {
        EditWidget edit(1, nullptr);
        edit.SetFont(m_Font.get());
        edit.Resize(0, 0, 110, 22);
        edit.SetText(look == 3 ? "secret" : "Floeward 2");
        // An anchor of -1 means no selection; anchor 2 with caret 7 selects "oewar". These fields
        // are written after SetText, so whatever it leaves in them doesn't matter, and the caret's
        // visibility is fixed by hand rather than left to blinking.
        edit.m_Anchor = look == 2 ? 2 : -1;
        edit.m_Caret = look == 2 ? 7 : 4;
        edit.m_HasFocus = look >= 1;
        edit.m_CaretVisible = look != 0;
        edit.m_MaskChar = look == 3 ? '*' : 0;
        Place(edit, 8 + 120 * column++, 196);
    }

    // Row 7: scroll bars: a disabled one, one with a thumb, one paging, a
    // horizontal one with a pressed arrow; and a list following a bar.
    column = 0;
    for (int look = 0; look < 3; ++look) {
        ScrollbarWidget bar(1, nullptr);
        bar.ResizeBar(0, 0, 16, 120);
        // The first bar gets no range at all, which is what makes it the disabled one.
        if (look > 0) {
            bar.SetMaxValue(40);
            bar.SetPageSize(10);
            bar.SetValue(look == 1 ? 0 : 20);
        }
        bar.m_PagingDirection = look == 2 ? 2 : 0;
        PlaceWithChildren(bar, 8 + 30 * column++, 230);
    }
    {
        ScrollbarWidget bar(1, nullptr);
        bar.SetHorizontal(true);
        bar.ResizeBar(0, 0, 150, 16);
        bar.SetMaxValue(100);
        bar.SetPageSize(25);
        bar.SetValue(50);
        // Must come before the placing below, which draws at once; a flag set later would not
        // show.
        bar.m_DownButton->m_IsDown = bar.m_DownButton->m_IsOver = true;
        PlaceWithChildren(bar, 100, 230);
    }
    {
        ListWidget list(1, m_Font.get(), nullptr);
        // The two are linked both ways: the list is the bar's listener and the bar is the list's
        // m_ScrollBar. That lets the bar's SetValue(1) further down scroll the list, so it has to
        // run before the list is placed.
        ScrollbarWidget bar(2, &list);
        list.m_ScrollBar = &bar;
        list.Resize(0, 0, 140, 100);
        for (char const* line : { "pearl", "fish", "crab", "snail", "octopus", "shark", "medusa" })
            list.AddLine(line, true);
        // Colour, hilite and selection go to three different lines, "crab", "fish" and "snail", so
        // that each look can be seen by itself.
        list.SetLineColor(2, Color(160, 0, 0));
        list.SetHiliteIdx(1, false);
        list.SetSelectIdx(3);
        bar.ResizeBar(140, 0, 16, 100);
        bar.SetValue(1);
        Place(list, 270, 230);
        PlaceWithChildren(bar, 270 + 140, 230);

        ListWidget centred(2, m_Font.get(), nullptr);
        centred.m_Justify = 1;
        centred.m_HiliteBar = true;
        centred.Resize(0, 0, 80, 60);
        for (char const* line : { "one", "two", "three" })
            centred.AddLine(line, false);
        centred.SetHiliteIdx(0, false);
        Place(centred, 100, 260);
    }

    // Row 8: dialogs: the flat panel with every text and two buttons, and a
    // framed one with a single button; and the movie widget's background.
    {
        Dialog dialog(nullptr, nullptr, 5, true, "Question", "Do you want to melt this location? It cannot be undone.",
            "Think twice", 1);
        dialog.SetHeaderFont(m_Font.get());
        dialog.SetLinesFont(m_Font.get());
        dialog.SetButtonFont(m_Font.get());
        // The height is measured from the texts, so the fonts must be set first. The dialog sits
        // at 0, 0 because its buttons are placed in the coordinates of the dialog's parent; this
        // way their m_X and m_Y are also offsets within the dialog.
        dialog.Resize(0, 0, 240, dialog.GetPreferredHeight(240));
        Place(dialog, 8, 350);
        // The buttons are siblings of the dialog, not children, so PlaceWithChildren would miss
        // them.
        for (DialogButton* button : { dialog.m_YesButton.get(), dialog.m_NoButton.get() })
            Place(*button, 8 + button->m_X, 350 + button->m_Y);
        // The No button is drawn a second time, pressed, over its normal look. The golden picture
        // holds the result of both passes in this order.
        dialog.m_NoButton->m_IsOver = dialog.m_NoButton->m_IsDown = true;
        Place(*dialog.m_NoButton, 8 + dialog.m_NoButton->m_X, 350 + dialog.m_NoButton->m_Y);

        auto frame = Box(200, 170, 90);
        // The dialog takes its button height from this image, hence a box 24 pixels high instead
        // of 9.
        auto tallBox = Box(90, 160, 220, 24);
        // In mode 3 the footer text becomes the label of the single button, which is m_YesButton;
        // there is no second button to draw.
        Dialog framed(frame.get(), tallBox.get(), 6, false, "Framed", "A nine-part frame.", "Close", 3);
        framed.SetHeaderFont(m_Font.get());
        framed.SetLinesFont(m_Font.get());
        framed.SetButtonFont(m_Font.get());
        framed.m_BackgroundInsets = Insets(4, 4, 4, 4);
        framed.Resize(0, 0, 200, framed.GetPreferredHeight(200));
        Place(framed, 260, 350);
        Place(*framed.m_YesButton, 260 + framed.m_YesButton->m_X, 350 + framed.m_YesButton->m_Y);

        FlashWidget flash(1, nullptr);
        flash.m_BackgroundColor = Color(255, 255, 255);
        flash.Resize(0, 0, 40, 30);
        Place(flash, 470, 350);
    }

    ImageLib::Image actual(PictureWidth, PictureHeight);
    // Both images hold their rows without gaps and have the same size, so one copy of width *
    // height pixels moves the whole picture.
    std::copy(m_Picture.GetBits(), m_Picture.GetBits() + PictureWidth * PictureHeight, actual.GetBits());
    EXPECT_TRUE(Testing::MatchesGolden(actual, "controls/controls.png"));
}

}
