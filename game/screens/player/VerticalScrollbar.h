#pragma once

#include "engine/controls/ScrollbarWidget.h"
#include "game/core/sprites/Image.h"

namespace kelvo {

class CMyDialogButton;

// The records window's scroll bar: the engine's value model and track handling
// with a skin of images (a base stretched over the bar, a thumb stretched to
// its length) and the game's image buttons as arrows. Always vertical. One
// click on an arrow moves the value by one step; holding it repeats the step
// after 25 updates, as the engine does.
class CVerticalScrollbar : public Engine::ScrollbarWidget {
public:
    CVerticalScrollbar(int id, Engine::ScrollListener* listener);
    ~CVerticalScrollbar() override;

    void Draw(Engine::Graphics* g) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;
    // The release of an arrow only restarts the repeat count: its press stepped.
    void ButtonRelease(int id) override;

    void SetHideWhenUnneeded(bool hide) override;
    void SetMaxValue(double maxValue) override;
    void SetPageSize(double pageSize) override;
    void SetHorizontal(bool horizontal) override { }
    // The arrows at the top and the bottom; the value goes back to 0.
    void ResizeBar(int x, int y, int width, int height) override;
    void DrawThumb(Engine::Graphics* g, int x, int y, int width, int height) override { }
    // The bar's height less both arrows.
    int GetTrackSize() override;
    // The share of the track that the page is of the range, never shorter
    // than the thumb image; 0 while the range is shorter than the page.
    int GetThumbSize() override;
    // The thumb's top, from the top of the bar.
    int GetThumbPosition() override;
    void ClampValue() override;
    int CompareWithThumb(int x, int y) override;

    CImage m_BaseImage;
    CImage m_ThumbImage;
    CMyDialogButton* m_UpArrow = nullptr;
    CMyDialogButton* m_DownArrow = nullptr;

private:
    int ArrowHeight(CMyDialogButton const* arrow) const;
    // The thumb image's drawn height follows the thumb's length.
    void SizeThumb();
};

}
