#pragma once

#include "engine/app/DialogBase.h"
#include "engine/graphics/Font.h"
#include "engine/widgets/ButtonListener.h"
#include "engine/widgets/Insets.h"

#include <memory>
#include <string>

namespace Engine {

class DialogButton;
class DialogListener;
class Graphics;
class Image;

// The engine's message box and the base of every game window: a framed panel
// (a nine-part component image, or a flat grey panel with a shadow) with a
// centred header, word-wrapped body lines and a centred footer, and up to two
// buttons in a band at its bottom. The buttons are the dialog's siblings in
// the widget manager, kept directly in front of it. The user drags the dialog
// by any single click on it. A released button becomes the dialog's result and
// is reported to the dialog listener (the application).
//
// Button modes: 0 no button, 1 "YES" (1000) and "NO" (1001), 2 "OK" and
// "CANCEL", 3 one button (1000) labelled with the footer, which is then not
// drawn as a footer; other modes have no button.
//
// Colours: 0 header, 1 body, 2 footer, 3 button label (each button's colour
// 0), 4 button label while over (each button's colour 1), 5 panel fill, 6 panel
// outline.
class Dialog : public DialogBase, public ButtonListener {
public:
    static constexpr int YesButtonId = 1000;
    static constexpr int NoButtonId = 1001;

    Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal, std::string const& header,
        std::string const& lines, std::string const& footer, int buttonMode);
    ~Dialog() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override;
    void SetColor(int index, Color const& color) override;
    void Resize(int x, int y, int width, int height) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    // The result is set before the listener hears of the release.
    void ButtonRelease(int id) override;

    // Each button keeps its own copy of the font.
    virtual void SetButtonFont(Font* font);
    virtual void SetHeaderFont(Font* font);
    virtual void SetLinesFont(Font* font);
    // The height Draw needs at this width.
    int GetPreferredHeight(int width) override;

    DialogListener* m_DialogListener = nullptr;
    Image* m_ComponentImage = nullptr;
    std::unique_ptr<DialogButton> m_YesButton;
    std::unique_ptr<DialogButton> m_NoButton;
    std::string m_DialogHeader;
    std::string m_DialogFooter;
    std::string m_DialogLines;
    int32_t m_ButtonMode = 0;
    // The header font also draws the footer.
    std::unique_ptr<Font> m_HeaderFont;
    std::unique_ptr<Font> m_LinesFont;
    // The body's justification, handed to the wrapped-text writer.
    int32_t m_TextAlign = 0;
    int32_t m_LineSpacingOffset = 0;
    int32_t m_ButtonHeight = 24;
    // Between the widget's rectangle and the panel, and between the panel and
    // its text and buttons.
    Insets m_BackgroundInsets;
    Insets m_ContentInsets{ 24, 24, 24, 24 };
    int32_t m_SpaceAfterHeader = 10;
    bool m_Dragging = false;
    int32_t m_DragMouseX = 0;
    int32_t m_DragMouseY = 0;
    int32_t m_ButtonHorizSpacing = 8;
    int32_t m_ButtonSidePadding = 0;

protected:
    // A missing header font becomes the 14-point system font, a missing body
    // font the 12-point one.
    void EnsureFonts();
};

}
