#pragma once

#include <string>

#include "engine/widgets/Widget.h"
#include "game/creatures/SnowEffect.h"

namespace kelvo {

// A snow effect as a widget: the main menu's background and the trophy room add
// one to the widget tree, the loading screen updates and draws its own. It sits
// at (0, 0) with size 1 x 1 and without clipping, so it draws over the whole
// screen while catching no mouse input.
class CSnowWidget : public Engine::Widget {
public:
    CSnowWidget(std::string const& script, std::string const& imageId);

    // Advances the snow by the fraction of one 10 ms step.
    void UpdateF(float fraction) override;
    void Draw(Engine::Graphics* g) override;

    CSnowEffect m_Effect;
};

}
