/*
 * Lays out and paints a message panel with up to two buttons, lets the mouse drag it, and turns a
 * button release into the dialog's result. The dialog owns its buttons, but they sit beside it in
 * the widget manager as siblings, so adding, removing, restacking and resizing must each be passed
 * on to them. GetPreferredHeight, Draw and Resize share the same insets and spacings, and a change
 * to the layout in one has to be matched in the others. A release stores m_Result, which ends the
 * loop in WaitForResult.
 */
#include "engine/controls/Dialog.h"

#include "engine/app/AppBase.h"
#include "engine/controls/ControlSupport.h"
#include "engine/controls/DialogButton.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/widgets/DialogListener.h"
#include "engine/widgets/WidgetManager.h"

#include <algorithm>

namespace Engine {

namespace {
    // In order: header, body lines, footer, button label, button label under the mouse, panel fill
    // and panel frame.
    constexpr int Colors[7][3] = {
        { 255, 255, 255 },
        { 255, 255, 0 },
        { 255, 255, 255 },
        { 255, 255, 255 },
        { 255, 255, 255 },
        { 80, 80, 80 },
        { 255, 255, 255 },
    };
    constexpr int FooterGap = 8;
    // How far a dragged dialog may leave the screen, and how far inside its edge
    // the grab point stays.
    constexpr int DragSlack = 8;

    char const* const YesLabel = "YES";
    char const* const NoLabel = "NO";
    char const* const OkLabel = "OK";
    char const* const CancelLabel = "CANCEL";
}

Dialog::Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal, std::string const& header,
    std::string const& lines, std::string const& footer, int buttonMode)
    : DialogBase(id, isModal)
    , m_DialogListener(gAppBase)
    , m_ComponentImage(componentImage)
    , m_DialogHeader(header)
    , m_DialogFooter(footer)
    , m_DialogLines(lines)
    , m_ButtonMode(buttonMode)
{
    // Each button reports to the dialog itself, which passes the event on to its own listener
    // together with the dialog's id.
    auto makeButton = [&](int buttonId, std::string const& label) {
        auto button = std::make_unique<DialogButton>(buttonComponentImage, buttonId, this);
        button->m_Label = label;
        return button;
    };
    if (buttonMode == 1 || buttonMode == 2) {
        m_YesButton = makeButton(YesButtonId, buttonMode == 1 ? YesLabel : OkLabel);
        m_NoButton = makeButton(NoButtonId, buttonMode == 1 ? NoLabel : CancelLabel);
    } else if (buttonMode == 3) {
        // The single button uses the yes id, so closing it gives the same result as YES or OK. The
        // footer text becomes its label, which is why Draw and GetPreferredHeight leave the footer
        // out in this mode.
        m_YesButton = makeButton(YesButtonId, footer);
    }
    m_ButtonHeight = buttonComponentImage ? buttonComponentImage->GetHeight() : 24;
    m_Translucent = true;
    m_SeeThrough = true;
    m_Priority = 1;
    // The table goes through this class's SetColor so that entries 3 and 4
    // reach the buttons. Without a button image the buttons keep their plain
    // grey face, on which the labels are black.
    int colors[7][3];
    std::copy(&Colors[0][0], &Colors[0][0] + 7 * 3, &colors[0][0]);
    if (!buttonComponentImage) {
        for (int index : { 3, 4 })
            colors[index][0] = colors[index][1] = colors[index][2] = 0;
    }
    // Runs after the buttons are made, because SetColor can forward only to buttons that exist.
    SetColorsRGB(colors, 7);
}

Dialog::~Dialog() = default;

void Dialog::EnsureFonts()
{
    // Called from both Draw and GetPreferredHeight, since either may be the first to need the
    // fonts. A font set earlier is kept.
    if (!m_HeaderFont)
        m_HeaderFont = MakeControlFont(14, 0);
    if (!m_LinesFont)
        m_LinesFont = MakeControlFont(12, 0);
}

void Dialog::AddedToManager(WidgetManager* manager)
{
    DialogBase::AddedToManager(manager);
    for (DialogButton* button : { m_YesButton.get(), m_NoButton.get() }) {
        if (button)
            manager->AddWidget(button);
    }
}

void Dialog::RemovedFromManager(WidgetManager* manager)
{
    DialogBase::RemovedFromManager(manager);
    for (DialogButton* button : { m_YesButton.get(), m_NoButton.get() }) {
        if (button)
            manager->RemoveWidget(button);
    }
}

void Dialog::OrderInManagerChanged()
{
    if (!m_WidgetManager)
        return;
    for (DialogButton* button : { m_YesButton.get(), m_NoButton.get() }) {
        // Puts the buttons back above the panel after the dialog changes its place in the stacking
        // order; otherwise the panel could cover them.
        if (button)
            m_WidgetManager->PutInFront(button, this);
    }
}

void Dialog::SetColor(int index, Color const& color)
{
    DialogBase::SetColor(index, color);
    if (index != 3 && index != 4)
        return;
    for (DialogButton* button : { m_YesButton.get(), m_NoButton.get() }) {
        // Dialog colours 3 and 4 become the button's colours 0 and 1, its normal and hover label.
        if (button)
            button->SetColor(index - 3, color);
    }
}

void Dialog::SetButtonFont(Font* font)
{
    for (DialogButton* button : { m_YesButton.get(), m_NoButton.get() }) {
        // Each button makes its own copy, so the caller's font is not shared between them.
        if (button)
            button->SetFont(font);
    }
}

void Dialog::SetHeaderFont(Font* font)
{
    m_HeaderFont = font->Duplicate();
}

void Dialog::SetLinesFont(Font* font)
{
    m_LinesFont = font->Duplicate();
}

void Dialog::Draw(Graphics* g)
{
    EnsureFonts();
    int w = m_Width;
    int h = m_Height;
    Insets const& back = m_BackgroundInsets;
    Insets const& content = m_ContentInsets;
    if (m_ComponentImage) {
        // The background insets shrink the panel image within the widget; the content insets are
        // then counted from the panel's edge.
        Rect panel(back.m_Left, back.m_Top, w - back.m_Right - back.m_Left, h - back.m_Bottom - back.m_Top);
        g->DrawImageBoxWhole(panel, m_ComponentImage);
    } else {
        g->SetColor(GetColor(6, Color(255, 255, 255)));
        // The frame encloses the fill, which starts one pixel further in.
        g->DrawRect(12, 12, w - 25, h - 25);
        g->SetColor(GetColor(5, Color(80, 80, 80)));
        g->FillRect(13, 13, w - 26, h - 26);
        g->SetColor(Color(0, 0, 0, 128));
        // The two half-transparent strips form a shadow to the right and below. This one ends at h
        // - 12, where the bottom strip begins, so the corner is not darkened twice.
        g->FillRect(w - 12, 24, 12, h - 36);
        g->FillRect(24, h - 12, w - 24, 12);
    }

    int y = content.m_Top + back.m_Top;
    if (!m_DialogHeader.empty()) {
        // Moves y from the top of the header to its baseline, and the last step of this block
        // moves it back. With y 10, ascent 14, padding 2, height 18 and a space of 10, the header
        // is written at 22 and the body starts at 36.
        y = y - m_HeaderFont->GetAscentPadding() + m_HeaderFont->GetAscent();
        g->SetFont(m_HeaderFont.get());
        g->SetColor(GetColor(0));
        WriteCenteredLine(g, y, m_DialogHeader);
        y = y - m_HeaderFont->GetAscent() + m_HeaderFont->GetHeight() + m_SpaceAfterHeader;
    }

    g->SetFont(m_LinesFont.get());
    g->SetColor(GetColor(1));
    // Two pixels are kept free on each side. GetPreferredHeight subtracts the same 4 from its
    // width, so the text wraps at the same places when measured and when drawn.
    Rect body(
        back.m_Left + content.m_Left + 2, y, w - content.m_Right - back.m_Left - content.m_Left - back.m_Right - 4, 0);
    y += WriteWordWrapped(g, body, m_DialogLines, m_LinesFont->GetLineSpacing() + m_LineSpacingOffset, m_TextAlign);

    if (!m_DialogFooter.empty() && m_ButtonMode != 3) {
        y += m_HeaderFont->GetLineSpacing() + FooterGap;
        g->SetFont(m_HeaderFont.get());
        g->SetColor(GetColor(2));
        WriteCenteredLine(g, y, m_DialogFooter);
    }
}

int Dialog::GetPreferredHeight(int width)
{
    EnsureFonts();
    Insets const& back = m_BackgroundInsets;
    Insets const& content = m_ContentInsets;
    int h = content.m_Bottom + content.m_Top + back.m_Bottom + back.m_Top;
    // Tells whether an earlier part exists, so that gaps are added only between parts and not
    // above the first one.
    bool anythingAbove = false;
    if (!m_DialogHeader.empty()) {
        h += m_HeaderFont->GetHeight() - m_HeaderFont->GetAscentPadding();
        anythingAbove = true;
    }
    if (!m_DialogLines.empty()) {
        if (anythingAbove)
            h += m_SpaceAfterHeader;
        // A local Graphics that serves only to measure the wrapped text; nothing is drawn to it.
        Graphics measure;
        measure.SetFont(m_LinesFont.get());
        int bodyWidth = width - content.m_Right - content.m_Left - back.m_Right - back.m_Left - 4;
        h += GetWordWrappedHeight(
            &measure, bodyWidth, m_DialogLines, m_LinesFont->GetLineSpacing() + m_LineSpacingOffset);
        anythingAbove = true;
    }
    if (!m_DialogFooter.empty() && m_ButtonMode != 3) {
        if (anythingAbove)
            h += FooterGap;
        h += m_HeaderFont->GetLineSpacing();
        anythingAbove = true;
    }
    // Testing the yes button is enough, because the no button is never made without it and both
    // share one row. A height of 24 adds 32, or 40 when something stands above.
    if (m_YesButton) {
        if (anythingAbove)
            h += 8;
        h += 8 + m_ButtonHeight;
    }
    return h;
}

void Dialog::Resize(int x, int y, int width, int height)
{
    DialogBase::Resize(x, y, width, height);
    Insets const& back = m_BackgroundInsets;
    Insets const& content = m_ContentInsets;
    int inner = width - back.m_Left - back.m_Right - content.m_Left - content.m_Right;
    // Measured up from the bottom edge, so extra height opens up between the text and the buttons.
    int top = y + height - content.m_Bottom - back.m_Bottom - m_ButtonHeight;
    int left = x + back.m_Left + content.m_Left;
    // The buttons are siblings: they are placed in the parent's coordinates.
    if (m_YesButton && m_NoButton) {
        // An inner width of 200 with side padding 10 and spacing 8 gives two buttons of 86, the
        // second starting 104 from the left. An odd pixel stays free at the right.
        int half = (inner - 2 * m_ButtonSidePadding - m_ButtonHorizSpacing) / 2;
        m_YesButton->Resize(left + m_ButtonSidePadding, top, half, m_ButtonHeight);
        m_NoButton->Resize(m_YesButton->m_X + half + m_ButtonHorizSpacing, m_YesButton->m_Y, half, m_ButtonHeight);
    } else if (m_YesButton) {
        // A lone button fills the inner width; the side padding is not applied.
        m_YesButton->Resize(left, top, inner, m_ButtonHeight);
    }
}

void Dialog::MouseDown(int x, int y, int button, int clickCount)
{
    // The second click of a double click starts no drag.
    if (clickCount != 1)
        return;
    SetAppCursor(2);
    m_Dragging = true;
    // The grab point is kept relative to the dialog, not to the screen.
    m_DragMouseX = x;
    m_DragMouseY = y;
}

void Dialog::MouseDrag(int x, int y)
{
    if (!m_Dragging)
        return;
    // The mouse position is relative to the dialog, so m_X is added first. A dialog at 100,
    // grabbed at 20 with the mouse now at 35, moves to 115.
    int newX = m_X + x - m_DragMouseX;
    int newY = m_Y + y - m_DragMouseY;
    int screenWidth = m_WidgetManager ? m_WidgetManager->m_Width : 0;
    int screenHeight = m_WidgetManager ? m_WidgetManager->m_Height : 0;
    if (newX < -DragSlack)
        newX = -DragSlack;
    else if (newX + m_Width > screenWidth + DragSlack)
        newX = screenWidth - m_Width + DragSlack;
    if (newY < -DragSlack)
        newY = -DragSlack;
    else if (newY + m_Height > screenHeight + DragSlack)
        newY = screenHeight - m_Height + DragSlack;
    // The grab point slides when the position was held back, so the dialog does
    // not jump when the mouse comes back.
    m_DragMouseX = std::clamp(m_X + x - newX, DragSlack, std::max(DragSlack, m_Width - DragSlack - 1));
    // A dialog 200 high at y 400 on a 600 high screen, with the mouse at 100 and grabbed at 50, is
    // held at 408, and the grab point becomes 92. The std::max keeps the upper bound from falling
    // below the lower one for dialogs under 17 pixels, as std::clamp requires.
    m_DragMouseY = std::clamp(m_Y + y - newY, DragSlack, std::max(DragSlack, m_Height - DragSlack - 1));
    Move(newX, newY);
}

void Dialog::MouseUp(int x, int y, int button, int clickCount)
{
    // A release without a drag, such as after the second click of a double click, leaves the
    // cursor alone.
    if (!m_Dragging)
        return;
    SetAppCursor(0);
    m_Dragging = false;
}

void Dialog::ButtonPress(int id)
{
    if ((id == YesButtonId || id == NoButtonId) && m_DialogListener)
        m_DialogListener->DialogButtonPress(m_Id, id);
}

void Dialog::ButtonRelease(int id)
{
    if (id != YesButtonId && id != NoButtonId)
        return;
    // Stored before the listener is called, so the listener can already read the result. A press
    // is only reported and does not set it.
    m_Result = id;
    if (m_DialogListener)
        m_DialogListener->DialogButtonDepress(m_Id, id);
}

}
