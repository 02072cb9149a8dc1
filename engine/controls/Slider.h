#pragma once

#include "engine/widgets/Widget.h"

namespace Engine {

class Graphics;
class Image;

class SliderListener {
public:
    virtual ~SliderListener() = default;

    virtual void SliderValueChanged(int id, double value) { }
};

// A horizontal or vertical track (three cels: start cap, middle, end cap) with
// a thumb to drag; the value runs from 0 to 1. A click on the track moves the
// thumb there; every release reports the value. A track under 3 pixels long
// draws only the thumb, and a thumb as long as the track does not move.
class Slider : public Widget {
public:
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    void Draw(Graphics* g) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDownClicks(int x, int y, int clickCode) override;
    void MouseUpAt(int x, int y) override;
    void MouseDrag(int x, int y) override;

    // Limited to 0..1; the listener is not told.
    virtual void SetValue(double value);

    // Along the track: the thumb's position.
    int GetThumbPosition();

    SliderListener* m_Listener = nullptr;
    double m_Value = 0;
    int32_t m_Id = 0;
    Image* m_TrackImage = nullptr;
    Image* m_ThumbImage = nullptr;
    bool m_Dragging = false;
    // Where the thumb was grabbed, from its leading edge.
    int32_t m_RelX = 0;
    int32_t m_RelY = 0;
    bool m_Horizontal = true;

private:
    int Length();
    int ThumbLength();
    bool OverThumb(int x, int y);
};

}
