/*
 * Turns rows of five interface tables into window and dialog descriptions kept in a registry. The
 * schema is declared first, a file is loaded into the reader, and the rows are then read table by
 * table, with windows ahead of the controls, images and labels that refer to them by name. Dialogs
 * stand on their own. Colours, sizes and positions are parsed on the way, and centred items are
 * placed using the width of their window. Lookups by id afterwards search the stored lists from
 * the front.
 */
#include "game/core/data/WindowDesc.h"

#include <cstdio>

#include <loki/Singleton.h>

#include "engine/graphics/Font.h"
#include "engine/support/Vector2.h"
#include "game/core/data/XmlDataReader.h"

namespace kelvo {

namespace {

    struct TableLayout {
        char const* m_Name;
        std::vector<char const*> m_Columns;
    };

    // The column order must match the order of the arguments in the GetRow calls below, since
    // cells are passed by position and not by name. A column added or moved here needs the same
    // change in its reader function.
    TableLayout const kTables[] = {
        { "window", { "id", "size", "pos" } },
        { "label", { "window_id", "text", "pos", "color", "font", "x_centered" } },
        { "image", { "window_id", "id", "pos", "alpha" } },
        { "widget",
            { "window_id", "id", "pos", "size", "image", "image_over", "image_press", "image_off", "text", "x_centered",
                "font", "color" } },
        { "dialog",
            { "id", "size", "title", "text", "left", "right", "center", "left_blink", "right_blink", "center_blink",
                "left_right_balance", "on_enter", "on_escape" } },
    };

    // Casting the const away is allowed because the registry itself comes in as non-const.
    CWindowDesc* FindWindow(CWindowDescList& registry, std::string const& id)
    {
        return const_cast<CWindowDesc*>(FindWindowDesc(registry, id));
    }

    // The window a control, image or label names; one of its own (without id) when
    // no window has that name.
    CWindowDesc& WindowOf(CWindowDescList& registry, std::string const& id)
    {
        if (CWindowDesc* window = FindWindow(registry, id))
            return *window;
        // The new window's id is not set, so a second row with the same unknown name does not find
        // it and adds another window. Callers finish with the reference within their row, before a
        // later row can add a window.
        return registry.m_Windows.emplace_back();
    }

    void ReadWindows(CWindowDescList& registry, CXmlDataReader const& reader)
    {
        for (int32_t row = 0; row < reader.GetRowCount("window"); ++row) {
            std::string id;
            Engine::Vector2 size;
            Engine::Vector2 pos;
            reader.GetRow("window", row, id, size, pos);
            CWindowDesc* window = FindWindow(registry, id);
            // A row whose id is already known overwrites the size and position of that window and
            // keeps its controls, images and labels.
            if (!window)
                window = &registry.m_Windows.emplace_back();
            window->m_Id = id;
            window->m_Width = size.m_X;
            window->m_Height = size.m_Y;
            window->m_X = pos.m_X;
            window->m_Y = pos.m_Y;
        }
    }

    void ReadControls(CWindowDescList& registry, CXmlDataReader const& reader)
    {
        for (int32_t row = 0; row < reader.GetRowCount("widget"); ++row) {
            std::string windowId;
            CWindowDesc::CControlDesc control;
            Engine::Vector2 pos;
            Engine::Vector2 size;
            std::string label;
            std::string color;
            // Position, size, label and colour go through local variables because the description
            // stores them in another form: coordinates one by one, the colour as parsed channels.
            reader.GetRow("widget", row, windowId, control.m_Id, pos, size, control.m_Image, control.m_ImageOver,
                control.m_ImagePress, control.m_ImageOff, label, control.m_XCentered, control.m_FontId, color);
            control.m_X = pos.m_X;
            control.m_Y = pos.m_Y;
            control.m_Width = size.m_X;
            control.m_Height = size.m_Y;
            control.m_Label = label;
            control.m_Color = ParseColor(color);
            // The window is needed before the control is stored, because a centred control takes
            // half the window's width in place of its own x. In a window 800 wide m_X becomes 400,
            // which is the control's middle and not yet its left edge.
            CWindowDesc& window = WindowOf(registry, windowId);
            // The control is moved left by half its own width when it is built.
            if (control.m_XCentered)
                control.m_X = window.m_Width * 0.5f;
            window.m_Controls.push_back(std::move(control));
        }
    }

    void ReadImages(CWindowDescList& registry, CXmlDataReader const& reader)
    {
        for (int32_t row = 0; row < reader.GetRowCount("image"); ++row) {
            std::string windowId;
            CWindowDesc::CImageDesc image;
            Engine::Vector2 pos;
            reader.GetRow("image", row, windowId, image.m_Id, pos, image.m_Alpha);
            image.m_X = pos.m_X;
            image.m_Y = pos.m_Y;
            WindowOf(registry, windowId).m_Images.push_back(std::move(image));
        }
    }

    void ReadLabels(CWindowDescList& registry, CXmlDataReader const& reader, FontLookup const& findFont)
    {
        for (int32_t row = 0; row < reader.GetRowCount("label"); ++row) {
            std::string windowId;
            std::string text;
            Engine::Vector2 pos;
            std::string color;
            std::string fontId;
            bool centered = false;
            reader.GetRow("label", row, windowId, text, pos, color, fontId, centered);
            CWindowDesc::CLabelDesc label;
            label.m_Text = text;
            label.m_X = pos.m_X;
            label.m_Y = pos.m_Y;
            // Channels that the text leaves out keep these values, so "255 0 0" is opaque red. An
            // empty text gives opaque black here, whereas ParseColor, used for the controls, gives
            // opaque white.
            int32_t channels[4] = { 0, 0, 0, 255 };
            std::sscanf(color.c_str(), "%i %i %i %i", &channels[0], &channels[1], &channels[2], &channels[3]);
            label.m_Color = Engine::Color(channels[0], channels[1], channels[2], channels[3]);
            // Without a lookup function the label has no font, and the test below then leaves it
            // at the position from its row.
            label.m_Font = findFont ? findFont(fontId) : nullptr;
            CWindowDesc& window = WindowOf(registry, windowId);
            if (centered && label.m_Font) {
                // Unlike a control, a label gets its final left edge here: a text 200 wide in a
                // window 800 wide starts at 400 - 100 = 300. The resolved text is measured,
                // because its width can differ from that of the text written in the table.
                label.m_X = window.m_Width * 0.5f
                    - static_cast<float>(label.m_Font->StringWidth(label.m_Text.GetResolved())) * 0.5f;
            }
            window.m_Labels.push_back(std::move(label));
        }
    }

    void ReadDialogs(CWindowDescList& registry, CXmlDataReader const& reader)
    {
        int32_t const count = reader.GetRowCount("dialog");
        // Room for all the rows is made at once, on top of the dialogs that earlier calls left in
        // the registry.
        registry.m_Dialogs.reserve(registry.m_Dialogs.size() + static_cast<size_t>(count));
        for (int32_t row = 0; row < count; ++row) {
            CDialogDesc dialog;
            Engine::Vector2 size;
            std::string title;
            std::string text;
            std::string left;
            std::string right;
            std::string center;
            reader.GetRow("dialog", row, dialog.m_Id, size, title, text, left, right, center, dialog.m_LeftBlink,
                dialog.m_RightBlink, dialog.m_CenterBlink, dialog.m_LeftRightBalance, dialog.m_OnEnter,
                dialog.m_OnEscape);
            dialog.m_Width = size.m_X;
            dialog.m_Height = size.m_Y;
            dialog.m_Title = title;
            dialog.m_Text = text;
            dialog.m_Left = left;
            dialog.m_Right = right;
            dialog.m_Center = center;
            // Dialogs are appended without looking for an equal id. Since FindDialogDesc returns
            // the first match, a later row with the same id does not replace the earlier one, as
            // it would for a window.
            registry.m_Dialogs.push_back(std::move(dialog));
        }
    }

}

// Ids are compared exactly, including letter case. The result points into this window's own list,
// so it must not be used after the window is gone; null means that no control has the id.
CWindowDesc::CControlDesc const* CWindowDesc::FindControl(std::string const& id) const
{
    for (CControlDesc const& control : m_Controls) {
        if (control.m_Id == id)
            return &control;
    }
    return nullptr;
}

// Loki creates the registry on the first call and returns the same object from then on.
CWindowDescList& CWindowDescList::Instance()
{
    return Loki::SingletonHolder<CWindowDescList>::Instance();
}

// Every column defaults to the empty text, so a cell left out of a row goes through the same
// conversion as an empty one; a widget without a colour thus becomes opaque white.
void DeclareWindowSchema(CXmlDataReader& reader)
{
    for (TableLayout const& table : kTables) {
        reader.DefineTable(table.m_Name);
        for (char const* column : table.m_Columns)
            reader.DefineColumn(table.m_Name, column, "");
    }
}

// Windows have to come first: the next three steps look them up by name, and centring needs their
// width. If controls were read earlier, they would land in nameless windows of width 0 or whatever
// a new description starts with. Repeated calls add to the registry, so a row can refer to a
// window from an earlier file.
void ReadWindowDescs(CWindowDescList& registry, CXmlDataReader const& reader, FontLookup const& findFont)
{
    ReadWindows(registry, reader);
    ReadControls(registry, reader);
    ReadImages(registry, reader);
    ReadLabels(registry, reader, findFont);
    ReadDialogs(registry, reader);
}

// Returns the first window with exactly this id, or null. The pointer refers to the registry's own
// element, not to a copy.
CWindowDesc const* FindWindowDesc(CWindowDescList const& registry, std::string const& id)
{
    for (CWindowDesc const& window : registry.m_Windows) {
        if (window.m_Id == id)
            return &window;
    }
    return nullptr;
}

CDialogDesc const* FindDialogDesc(CWindowDescList const& registry, std::string const& id)
{
    for (CDialogDesc const& dialog : registry.m_Dialogs) {
        if (dialog.m_Id == id)
            return &dialog;
    }
    return nullptr;
}

// Only the numbers that can be read are written, so the caller must set all four beforehand; "10
// 20" leaves third and fourth as they were. An empty text is a separate case and sets all four to
// 255. The "%i" format also accepts hexadecimal and octal, so "010" is read as 8.
void ParseFourInts(std::string const& text, int32_t& first, int32_t& second, int32_t& third, int32_t& fourth)
{
    if (text.empty()) {
        first = second = third = fourth = 255;
        return;
    }
    std::sscanf(text.c_str(), "%i %i %i %i", &first, &second, &third, &fourth);
}

// The starting values are opaque black, which fills in for missing channels: "10 20" gives 10, 20,
// 0 and 255. An empty text gives opaque white instead, through the special case in ParseFourInts.
Engine::Color ParseColor(std::string const& text)
{
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t alpha = 255;
    ParseFourInts(text, red, green, blue, alpha);
    return Engine::Color(red, green, blue, alpha);
}

}
