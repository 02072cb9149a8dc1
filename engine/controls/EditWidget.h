#pragma once

#include "engine/graphics/Font.h"
#include "engine/widgets/Widget.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class Graphics;

// What an edit field tells its owner, and the vetoes the owner may put on
// keys, characters and whole new texts.
class EditListener {
public:
    virtual ~EditListener() = default;

    // Return was pressed.
    virtual void EditWidgetText(int id, std::string const& text) { }
    virtual bool AllowKey(int id, int keyCode) { return true; }
    virtual bool AllowChar(int id, char character) { return true; }
    // The text an edit would leave; false undoes the edit.
    virtual bool AllowText(int id, std::string const& text) { return true; }
};

// The engine's single-line text field: 8-bit text with a caret and a selection,
// keyboard editing with the clipboard (Ctrl+C, Ctrl+X, Ctrl+V) and one step of
// undo (Ctrl+Z, again to redo), mouse placement and word selection, a password
// mask, and limits in characters and in pixels (of its own font and of further
// fonts). Typing or pasting what the limits cannot take is refused: the text
// stays as it was.
//
// Colours: 0 background, 1 outline, 2 text, 3 selection and caret, 4 selected text.
class EditWidget : public Widget {
public:
    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    void MarkDirty() override;
    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    bool WantsFocus() override;
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(char character) override;
    // Letter keys only reach the base (they come again as characters).
    void KeyDown(int keyCode) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    // A key code (character 0) or a typed character (key code 0).
    virtual void HandleKey(int keyCode, char character);
    // Selects the word around the caret.
    virtual void SelectWord();
    // Keeps a copy of the font; a second font is one the text must also fit in.
    virtual void SetFont(Font* font, Font* widthLimitFont = nullptr);
    // Selects the whole new text, caret at its end.
    virtual void SetText(std::string const& text, bool fromStart = true);
    virtual bool IsWordChar(char character);
    // The caret position for a point.
    virtual int GetCharIndexAt(int x, int y);
    // Keeps the caret in view, in steps of 10 characters or of 1.
    virtual void ScrollToCaret(bool bigStep);

    // A further font the text must fit in, within limit pixels (0 or less: m_PixelLimit).
    void AddWidthLimitFont(Font* font, int limit);
    // The text as shown: the mask characters in password mode.
    std::string const& GetDisplayText();

    int32_t m_Id = 0;
    std::string m_Text;
    std::string m_MaskedText;
    std::unique_ptr<Font> m_Font;
    std::vector<std::pair<std::unique_ptr<Font>, int32_t>> m_WidthLimits;
    EditListener* m_Listener = nullptr;
    bool m_CaretVisible = true;
    bool m_DoubleClicked = false;
    int32_t m_Caret = 0;
    // The other end of the selection, -1 for none.
    int32_t m_Anchor = -1;
    int32_t m_BlinkCounter = 0;
    int32_t m_BlinkPeriod = 40;
    // The first visible character.
    int32_t m_ScrollPos = 0;
    // -1: no limit.
    int32_t m_CharLimit = -1;
    // 0 or less: no limit.
    int32_t m_PixelLimit = -1;
    // 0: no mask.
    char m_MaskChar = 0;
    std::string m_UndoText;
    int32_t m_UndoCaret = 0;
    int32_t m_UndoAnchor = 0;
    // Where the last typing or deleting left off, so that a run of keystrokes
    // is one undo step.
    int32_t m_LastEditPos = 0;

private:
    bool HasSelection() const { return m_Anchor != -1 && m_Anchor != m_Caret; }
    // Deletes the selection; the caret goes to its start.
    void DeleteSelection();
    // Whether the text fits every limit.
    bool FitsLimits(std::string const& text);
    int DisplayWidth(int from, int to);
};

}
