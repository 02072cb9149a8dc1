/*
 * Turns key, character and mouse events into changes of the text, caret, anchor and scroll
 * position, and draws the result. KeyDown and KeyChar lead to HandleKey, which saves the old
 * state, applies one edit, cuts the text to the limits and asks the listener whether to keep it.
 * Mouse presses and drags place caret and anchor through GetCharIndexAt. These positions are
 * indices into m_Text; the masked text has the same length, so they serve for both. Measuring
 * needs m_Font, which comes from SetFont or the first Draw.
 */
#include "engine/controls/EditWidget.h"

#include "engine/app/AppBase.h"
#include "engine/controls/ControlSupport.h"
#include "engine/graphics/Graphics.h"
#include "engine/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>

namespace Engine {

namespace {
    constexpr int KeyBackspace = 0x08;
    constexpr int KeyReturn = 0x0D;
    constexpr int KeyShift = 0x10;
    constexpr int KeyControl = 0x11;
    constexpr int KeyEnd = 0x23;
    constexpr int KeyHome = 0x24;
    constexpr int KeyLeft = 0x25;
    constexpr int KeyRight = 0x27;
    constexpr int KeyDelete = 0x2E;
    constexpr char CharCopy = 3;
    constexpr char CharPaste = 22;
    constexpr char CharCut = 24;
    constexpr char CharUndo = 26;
    constexpr int TextInset = 4;
    constexpr int CaretWidth = 2;

    constexpr int Colors[5][3] = {
        { 255, 255, 255 },
        { 0, 0, 0 },
        { 0, 0, 0 },
        { 0, 0, 0 },
        { 255, 255, 255 },
    };
}

EditWidget::EditWidget(int id, EditListener* listener)
    : m_Id(id)
    , m_Listener(listener)
{
    SetColorsRGB(Colors, 5);
}

EditWidget::~EditWidget() = default;

// Clears the width limits, so AddWidthLimitFont has to be called after it. The -1 stored with the
// second font means no limit of its own: FitsLimits then uses m_PixelLimit.
void EditWidget::SetFont(Font* font, Font* widthLimitFont)
{
    m_Font = font->Duplicate();
    m_WidthLimits.clear();
    if (widthLimitFont)
        m_WidthLimits.emplace_back(widthLimitFont->Duplicate(), -1);
}

void EditWidget::AddWidthLimitFont(Font* font, int limit)
{
    m_WidthLimits.emplace_back(font->Duplicate(), limit);
}

// Checks no limit and asks no listener; a text that is too long stays until the next HandleKey
// cuts it. Anchor 0 and caret at the end make the selection, so a letter typed next replaces the
// text.
void EditWidget::SetText(std::string const& text, bool fromStart)
{
    m_Text = text;
    m_Caret = static_cast<int32_t>(m_Text.size());
    m_Anchor = 0;
    if (fromStart)
        m_ScrollPos = 0;
    else
        ScrollToCaret(true);
    MarkDirty();
}

std::string const& EditWidget::GetDisplayText()
{
    if (m_MaskChar == 0)
        return m_Text;
    if (m_MaskedText.size() != m_Text.size())
        m_MaskedText.assign(m_Text.size(), m_MaskChar);
    return m_MaskedText;
}

bool EditWidget::IsWordChar(char character)
{
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')
        || (character >= '0' && character <= '9') || character == '_';
}

int EditWidget::DisplayWidth(int from, int to)
{
    if (!m_Font || to <= from)
        return 0;
    return m_Font->StringWidth(GetDisplayText().substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

int EditWidget::GetCharIndexAt(int x, int y)
{
    std::string const& text = GetDisplayText();
    int result = 0;
    int length = static_cast<int>(text.size());
    for (int i = m_ScrollPos; i < length; ++i) {
        int before = DisplayWidth(m_ScrollPos, i);
        int through = DisplayWidth(m_ScrollPos, i + 1);
        // x counts from the widget's edge and so includes the text inset, which is why the
        // character's middle is moved right by 5. With characters 10 wide and no scrolling, x 9
        // gives 0, x 10 gives 1 and x 20 gives 2.
        if ((before + through) / 2 + 5 <= x)
            result = i + 1;
    }
    return result;
}

// The anchor walks back to the word's start, the caret forward to its last character and then one
// past it: in "ab cd" a caret at 1 gives anchor 0 and caret 2. At the end of the text nothing is
// selected. It reads the shown text, so with a mask of asterisks it selects a single character.
void EditWidget::SelectWord()
{
    std::string const& text = GetDisplayText();
    int length = static_cast<int>(text.size());
    if (m_Caret >= length)
        return;
    m_Anchor = m_Caret;
    while (m_Anchor > 0 && IsWordChar(text[static_cast<size_t>(m_Anchor - 1)]))
        --m_Anchor;
    while (m_Caret < length - 1 && IsWordChar(text[static_cast<size_t>(m_Caret + 1)]))
        ++m_Caret;
    if (m_Caret < length)
        ++m_Caret;
}

void EditWidget::ScrollToCaret(bool bigStep)
{
    int step = bigStep ? 10 : 1;
    while (m_Caret < m_ScrollPos) {
        m_ScrollPos = std::max(0, m_ScrollPos - step);
        MarkDirty();
    }
    if (!m_Font || m_Width <= 8)
        return;
    int last = std::max(0, static_cast<int>(GetDisplayText().size()) - 1);
    // The caret has to stay less than m_Width - 8 pixels from the first visible character, 8 being
    // the two insets. Stopping at the last character ends the loop even if one character is wider
    // than the field.
    while (m_ScrollPos < last && DisplayWidth(0, m_Caret) - DisplayWidth(0, m_ScrollPos) >= m_Width - 8) {
        m_ScrollPos = std::min(last, m_ScrollPos + step);
        MarkDirty();
    }
}

bool EditWidget::FitsLimits(std::string const& text)
{
    if (m_CharLimit != -1 && static_cast<int>(text.size()) > m_CharLimit)
        return false;
    // Once there are width-limit fonts, they are measured instead of m_Font, and the text must
    // pass each one. With m_PixelLimit 100, an entry of 60 allows 60 pixels and an entry of -1
    // allows 100.
    if (m_WidthLimits.empty())
        return m_PixelLimit <= 0 || !m_Font || m_Font->StringWidth(text) <= m_PixelLimit;
    for (auto const& [font, ownLimit] : m_WidthLimits) {
        int limit = ownLimit > 0 ? ownLimit : m_PixelLimit;
        if (limit > 0 && font->StringWidth(text) > limit)
            return false;
    }
    return true;
}

// Needs a selection: with the anchor at -1 the range would start before the text.
void EditWidget::DeleteSelection()
{
    int start = std::min(m_Caret, m_Anchor);
    int end = std::max(m_Caret, m_Anchor);
    m_Text.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    m_Caret = start;
    m_Anchor = -1;
}

void EditWidget::HandleKey(int keyCode, char character)
{
    // Pressing Control alone must not reach the end of this method, which clears the selection
    // when Shift is up; Ctrl+C would then find nothing to copy.
    if (keyCode == KeyShift || keyCode == KeyControl)
        return;
    bool shift = m_WidgetManager && m_WidgetManager->m_KeyDown[KeyShift];
    bool control = m_WidgetManager && m_WidgetManager->m_KeyDown[KeyControl];
    std::string const oldText = m_Text;
    int32_t const oldCaret = m_Caret;
    int32_t const oldAnchor = m_Anchor;
    bool clearSelection = !shift;
    bool changed = false;
    // Shift starts a selection at the caret's old place. If the key does not move the caret, the
    // two are equal and the anchor goes back to -1 below.
    if (shift && m_Anchor == -1)
        m_Anchor = m_Caret;
    int length = static_cast<int>(m_Text.size());

    // Inserts at the caret, or in place of the selection, as much of the text
    // as the limits let in; false when nothing of it fits.
    auto insert = [this](std::string piece) {
        int start = HasSelection() ? std::min(m_Caret, m_Anchor) : m_Caret;
        int end = HasSelection() ? std::max(m_Caret, m_Anchor) : m_Caret;
        std::string candidate;
        // Drops characters from the end of the piece until the whole text fits. With a limit of 5
        // characters, "wxyz" inserted at position 1 of "abc" shrinks to "wx" and gives "awxbc"
        // with the caret at 3.
        for (;;) {
            candidate = m_Text.substr(0, static_cast<size_t>(start)) + piece + m_Text.substr(static_cast<size_t>(end));
            if (FitsLimits(candidate) || piece.empty())
                break;
            piece.pop_back();
        }
        if (piece.empty())
            return false;
        m_Text = candidate;
        m_Caret = start + static_cast<int>(piece.size());
        m_Anchor = -1;
        return true;
    };

    if (keyCode == 0 && (character == CharCopy || character == CharCut)) {
        if (HasSelection()) {
            int start = std::min(m_Caret, m_Anchor);
            int end = std::max(m_Caret, m_Anchor);
            // Takes the shown text, so a masked field puts its mask characters on the clipboard.
            if (gAppBase)
                gAppBase->CopyToClipboard(
                    GetDisplayText().substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
            if (character == CharCut) {
                DeleteSelection();
                changed = true;
            } else {
                clearSelection = false; // a copy keeps the selection
            }
        }
    } else if (keyCode == 0 && character == CharPaste) {
        std::string clipboard = gAppBase ? gAppBase->GetClipboard() : std::string();
        if (!clipboard.empty()) {
            clipboard = clipboard.substr(0, clipboard.find_first_of("\r\n"));
            std::string kept;
            for (char c : clipboard) {
                if (m_Font && m_Font->CharWidth(c) > 0 && (!m_Listener || m_Listener->AllowChar(m_Id, c)))
                    kept += c;
            }
            if (kept.empty()) {
                if (HasSelection())
                    DeleteSelection();
                changed = true;
            } else if (insert(kept)) {
                changed = true;
            }
        }
    } else if (keyCode == 0 && character == CharUndo) {
        // The swap leaves the present state in the undo slot, so a second undo is a redo. changed
        // stays false, or the end of the method would overwrite that slot, and clearSelection is
        // off to let the restored anchor survive.
        std::swap(m_Text, m_UndoText);
        std::swap(m_Caret, m_UndoCaret);
        std::swap(m_Anchor, m_UndoAnchor);
        m_LastEditPos = -1;
        clearSelection = false;
    } else if (keyCode == KeyLeft) {
        if (control) {
            while (m_Caret > 0 && !IsWordChar(m_Text[static_cast<size_t>(m_Caret - 1)]))
                --m_Caret;
            while (m_Caret > 0 && IsWordChar(m_Text[static_cast<size_t>(m_Caret - 1)]))
                --m_Caret;
        } else if (HasSelection() && !shift) {
            m_Caret = std::min(m_Caret, m_Anchor);
        } else {
            // At the start of the text this gives -1, which the clamp below turns back into 0; a
            // step right past the end is caught there too.
            --m_Caret;
        }
    } else if (keyCode == KeyRight) {
        if (control) {
            // Looks at the character after the caret's, so the last step below
            // lands on the start of the next word.
            while (m_Caret < length - 1 && IsWordChar(m_Text[static_cast<size_t>(m_Caret + 1)]))
                ++m_Caret;
            while (m_Caret < length - 1 && !IsWordChar(m_Text[static_cast<size_t>(m_Caret + 1)]))
                ++m_Caret;
        }
        if (HasSelection() && !shift)
            m_Caret = std::max(m_Caret, m_Anchor);
        else
            ++m_Caret;
    } else if (keyCode == KeyBackspace || keyCode == KeyDelete) {
        if (!m_Text.empty()) {
            if (HasSelection()) {
                DeleteSelection();
                changed = true;
            } else if (keyCode == KeyBackspace) {
                if (m_Caret > 0) {
                    m_Text.erase(static_cast<size_t>(m_Caret - 1), 1);
                    --m_Caret;
                }
                m_Anchor = -1;
                // A backspace that goes on where the last one stopped joins its undo step. From 5
                // the caret goes to 4 and m_LastEditPos to 3; the next one brings the caret to 3,
                // which matches, so the older undo text is kept.
                changed = m_Caret != m_LastEditPos;
                m_LastEditPos = m_Caret - 1;
            } else {
                if (m_Caret < length)
                    m_Text.erase(static_cast<size_t>(m_Caret), 1);
                changed = m_Caret != m_LastEditPos;
                m_LastEditPos = m_Caret;
            }
        }
    } else if (keyCode == KeyHome) {
        m_Caret = 0;
    } else if (keyCode == KeyEnd) {
        m_Caret = length;
    } else if (keyCode == KeyReturn) {
        if (m_Listener)
            m_Listener->EditWidgetText(m_Id, m_Text);
    } else if (keyCode == 0) {
        // char may be signed; without the cast, codes above 0x7F could compare as negative.
        auto code = static_cast<unsigned char>(character);
        bool allowHigh = gAppBase && gAppBase->m_EditAcceptsHighChars;
        bool typeable = (code >= 0x20 && code <= 0x7F) || (code > 0x7F && allowHigh);
        if (typeable && m_Font && m_Font->CharWidth(character) >= 1
            && (!m_Listener || m_Listener->AllowChar(m_Id, character))) {
            bool replacing = HasSelection();
            int caret = replacing ? std::min(m_Caret, m_Anchor) : m_Caret;
            if (insert(std::string(1, character))) {
                // Typing at 5, 6 and 7 is one undo step, as each caret is one past m_LastEditPos.
                // Replacing a selection or typing elsewhere starts a new one.
                changed = replacing || caret != m_LastEditPos + 1;
                m_LastEditPos = caret;
                ScrollToCaret(false);
            } else {
                clearSelection = false; // refused: nothing changes
            }
        } else {
            clearSelection = false;
        }
    }

    // A text that was already too long (a lowered limit, SetText) is cut.
    if (m_CharLimit != -1 && static_cast<int>(m_Text.size()) > m_CharLimit)
        m_Text.resize(static_cast<size_t>(m_CharLimit));
    while (!m_Text.empty() && !FitsLimits(m_Text))
        m_Text.pop_back();
    m_Caret = std::clamp(m_Caret, 0, static_cast<int32_t>(m_Text.size()));
    if (m_Caret != oldCaret) {
        m_BlinkCounter = 0;
        m_CaretVisible = true;
    }
    ScrollToCaret(true);
    if (clearSelection || m_Anchor == m_Caret)
        m_Anchor = -1;

    // The listener is asked after the limits are applied, also for keys that just move the caret.
    // A refusal restores text, caret and anchor together, because a caret from the new text could
    // lie past the end of the old one.
    if (m_Listener && !m_Listener->AllowText(m_Id, m_Text)) {
        m_Text = oldText;
        m_Caret = oldCaret;
        m_Anchor = oldAnchor;
    } else if (changed) {
        m_UndoText = oldText;
        m_UndoCaret = oldCaret;
        m_UndoAnchor = oldAnchor;
    }
    MarkDirty();
}

void EditWidget::KeyDown(int keyCode)
{
    bool letter = keyCode >= 'A' && keyCode <= 'Z';
    if (!letter && (!m_Listener || m_Listener->AllowKey(m_Id, keyCode)))
        HandleKey(keyCode, 0);
    Widget::KeyDown(keyCode);
}

void EditWidget::KeyChar(char character)
{
    HandleKey(0, character);
}

void EditWidget::MouseDown(int x, int y, int button, int clickCount)
{
    m_Anchor = -1;
    m_Caret = GetCharIndexAt(x, y);
    if (clickCount > 1) {
        m_DoubleClicked = true;
        SelectWord();
    }
    MarkDirty();
    ScrollToCaret(false);
}

void EditWidget::MouseDrag(int x, int y)
{
    // The first drag after a press pins the anchor at the pressed position; later ones move the
    // caret alone.
    if (m_Anchor == -1)
        m_Anchor = m_Caret;
    m_Caret = GetCharIndexAt(x, y);
    MarkDirty();
    ScrollToCaret(false);
}

void EditWidget::MouseUp(int x, int y, int button, int clickCount)
{
    if (m_Anchor == m_Caret)
        m_Anchor = -1;
    if (m_DoubleClicked) {
        m_Caret = GetCharIndexAt(x, y);
        SelectWord();
        m_DoubleClicked = false;
    }
    MarkDirty();
}

void EditWidget::MouseEnter()
{
    SetAppCursor(3);
}

void EditWidget::MouseLeave()
{
    SetAppCursor(0);
}

bool EditWidget::WantsFocus()
{
    return true;
}

void EditWidget::GotFocus()
{
    Widget::GotFocus();
    m_CaretVisible = true;
    m_BlinkCounter = 0;
}

void EditWidget::LostFocus()
{
    Widget::LostFocus();
    m_CaretVisible = false;
}

void EditWidget::MarkDirty()
{
    if (GetColor(0).m_Alpha == 255)
        Widget::MarkDirty();
    else
        MarkDirtyFull();
}

void EditWidget::Update()
{
    Widget::Update();
    if (!m_HasFocus)
        return;
    // The counter has to exceed the period, so with 40 the caret flips on the 41st update.
    if (++m_BlinkCounter > m_BlinkPeriod) {
        m_CaretVisible = !m_CaretVisible;
        m_BlinkCounter = 0;
        MarkDirty();
    }
}

void EditWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    ScrollToCaret(false);
}

void EditWidget::Draw(Graphics* g)
{
    // Until SetFont or this line provides a font, HandleKey accepts no typed character and
    // DisplayWidth is 0.
    if (!m_Font)
        m_Font = MakeControlFont(10, 0);
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, m_Width, m_Height);

    // substr throws for a start past the end of the string, hence the min.
    std::string const visible = GetDisplayText().substr(
        static_cast<size_t>(std::min(m_ScrollPos, static_cast<int32_t>(GetDisplayText().size()))));
    int top = (m_Height - m_Font->GetHeight()) / 2;
    int baseline = m_Font->GetAscent() + top;
    {
        Graphics text(*g);
        text.SetFont(m_Font.get());
        text.ClipRect(TextInset, 0, m_Width - 2 * TextInset, m_Height);
        text.SetColor(GetColor(2));
        text.DrawString(visible, TextInset, baseline);
    }
    {
        int caretX = DisplayWidth(0, m_Caret) - DisplayWidth(0, m_ScrollPos);
        int otherX = HasSelection() ? DisplayWidth(0, m_Anchor) - DisplayWidth(0, m_ScrollPos) : caretX + CaretWidth;
        // Without a selection, hiding the caret closes the strip to be marked: with the caret at
        // 30, 30 to 32 becomes 32 to 32. With the anchor at 10 the strip stays and its caret edge
        // blinks between 30 and 32.
        if (!m_CaretVisible)
            caretX += CaretWidth;
        int limit = std::max(0, m_Width - 8);
        caretX = std::clamp(caretX, 0, limit);
        otherX = std::clamp(otherX, 0, limit);
        Graphics mark(*g);
        mark.SetFont(m_Font.get());
        // The text is drawn a second time through a clip over the strip, so a character cut by its
        // edge shows both colours. Without focus there is no fill and the text keeps its normal
        // colour.
        mark.ClipRect(TextInset + std::min(caretX, otherX), top, std::abs(otherX - caretX), m_Font->GetHeight());
        if (m_HasFocus) {
            mark.SetColor(GetColor(3));
            mark.FillRect(0, 0, m_Width, m_Height);
            mark.SetColor(GetColor(4));
        } else {
            mark.SetColor(GetColor(2));
        }
        mark.DrawString(visible, TextInset, baseline);
    }
    g->SetColor(GetColor(1));
    g->DrawRect(0, 0, m_Width - 1, m_Height - 1);
}

}
