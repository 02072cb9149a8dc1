#pragma once

#include <memory>
#include <string>

#include "engine/support/Vector2.h"
#include "engine/widgets/Widget.h"

namespace Engine {
class FlashWidget;
}

namespace kelvo {

// One Flash movie shown as an ordinary widget. It drives the engine's movie
// control itself, outside the widget tree: updates, position and size go to
// the control, the widget takes its size from the movie's "width" and "height"
// variables, and nothing is drawn until the movie has passed its first frames.
// Without a Flash player the movie never starts, so the widget is 0 by 0 and
// stays blank.
class CFlashWidget : public Engine::Widget {
public:
    CFlashWidget(std::string const& file, Engine::Vector2 const& pos);
    ~CFlashWidget() override;

    // Starts the movie on a white background; with resize the widget takes the
    // movie's size. The picture is held back until the movie runs again.
    void Load(std::string const& file, bool resize);

    void Update() override;
    void UpdateF(float fraction) override;
    void Draw(Engine::Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    void Move(int x, int y) override;
    virtual char const* GetTypeName() const { return "CFlashWidget"; }

    std::shared_ptr<Engine::FlashWidget> m_Flash;
    std::string m_File;
    bool m_WaitFirstFrames = true;
};

}
