#pragma once

#include "engine/support/Color.h"
#include "engine/support/TRect.h"
#include "engine/widgets/Widget.h"

#include <memory>
#include <string>

namespace Engine {

class DDImage;
class Graphics;

class FlashListener {
public:
    virtual ~FlashListener() = default;

    virtual void FlashAnimEnded(int id) { }
    virtual void FlashCommand(int id, std::string const& command, std::string const& parameter) { }
};

// The widget that shows a Flash movie inside the game's picture. No Flash
// player exists on this system, so the widget never has a movie control: a
// movie never starts (StartAnimation is false), it has no variables and no
// current frame, and nothing reaches a movie. What the widget does besides the
// movie stays: its draw image of the widget's size with the background colour,
// the area to render again, the nested pauses (also while the application is
// inactive) and the cursor reset when the mouse leaves.
class FlashWidget : public Widget {
public:
    FlashWidget(int id, FlashListener* listener);
    ~FlashWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void SysColorChanged() override;
    void Resize(int x, int y, int width, int height) override;
    void MouseLeave() override;
    virtual void DrawBackground(Graphics* g);

    // False: there is no player to play the file.
    bool StartAnimation(std::string const& fileName);
    // "" without a movie.
    std::string GetVariable(std::string const& name);
    // -1 without a movie.
    int GetCurrentFrame();
    // Nested; the count never goes below 0.
    void PauseAnimation();
    void ResumeAnimation();
    // A new draw image of the widget's size, without colour key or alpha.
    void RebuildImage();
    // An area of the movie must be rendered again (null: the whole widget);
    // areas reported before the next draw add up.
    void InvalidateRect(Rect const* rect);

    // 0 stopped or paused, 1 playing, 2 finished.
    int32_t m_State = 0;
    int32_t m_Id = 0;
    FlashListener* m_Listener = nullptr;
    std::unique_ptr<DDImage> m_DrawImage;
    int32_t m_PauseCount = 0;
    // Set by the update that found the application inactive and paused; a
    // widget made while the application is inactive has made no pause yet.
    bool m_PausedForInactivity = false;
    Rect m_DirtyRect;
    bool m_FlashDirty = true;
    bool m_AutoPause = true;
    // Painted under the movie; alpha 0 paints nothing.
    Color m_BackgroundColor{ 0, 0, 0, 0 };
};

}
