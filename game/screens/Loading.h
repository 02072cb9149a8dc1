#pragma once

#include "game/core/app/AppState.h"
#include "game/core/app/Branch.h"
#include "game/core/sprites/Image.h"

namespace kelvo {

// The loading screen, the first application state: it shows how far the
// start-up groups have loaded, and keeps running while the window is inactive.
//
// FIXME: a stand-in until the loading screen is built: its picture, a
// progress bar and the branch's logos, without the loading-screen items or snow.
class CLoading : public CAppState {
public:
    // Shows the logos of the section "loading_logos" while the screen lives.
    CLoading();
    ~CLoading() override;

    bool UpdatesWhileInactive() override { return true; }
    void Draw(Engine::Graphics* g) override;

private:
    CImage m_Background;
    CBranch m_Branch{ "branch/branch.xml" };
};

}
