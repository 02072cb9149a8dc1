#pragma once

#include "game/core/app/AppState.h"
#include "game/core/sprites/Image.h"

namespace kelvo {

// The loading screen, the first application state: it shows how far the
// start-up groups have loaded, and keeps running while the window is inactive.
//
// FIXME: a stand-in until the loading screen is built: its picture and a
// progress bar, without the loading-screen items, logos or snow.
class CLoading : public CAppState {
public:
    CLoading();

    bool UpdatesWhileInactive() override { return true; }
    void Draw(Engine::Graphics* g) override;

private:
    CImage m_Background;
};

}
