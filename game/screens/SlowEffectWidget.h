#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/app/ScreenTransition.h"

namespace Engine {
class MemoryImage;
}

namespace kelvo {

// The full-screen freeze that covers a change of screen: ice tiles grow over the
// screen from its corners towards its centre, the change happens under the ice,
// and the ice melts away the other way round. The owner starts the freeze, waits
// until the state is idle again, makes the change and starts the melt, and
// deletes the overlay once it is finished. Its settings are the constants of the
// group "between_windows_widget": "freeze_time" (ms), "size" (tile width and
// height), "freeze_step_count", "melt_step_count", "max_alpha" and "koef_time"
// (the freeze ends at freeze_time x koef_time ms; the last four are read on
// every update).
class CSlowEffectWidget : public CScreenTransition {
public:
    enum State : int32_t { STATE_IDLE = 0, STATE_FREEZING = 1, STATE_MELTING = 2 };

    struct TileT {
        int32_t m_Alpha = 0;
        // The tile's piece of the ice picture.
        std::unique_ptr<Engine::MemoryImage> m_Image;
    };

    // Cuts the ice picture into tiles. Without a usable tile size (below one
    // pixel) or without the ice image there are no tiles: the overlay still runs
    // its timers, so the change still happens, only without ice.
    CSlowEffectWidget();
    ~CSlowEffectWidget() override;

    void StartFreeze() override;
    void StartMelt() override;
    bool IsIdle() const override { return m_State == STATE_IDLE; }
    bool IsFinished() const override { return m_Finished; }

    // The argument counts fixed updates of 10 ms.
    void UpdateF(float frames) override;
    void Draw(Engine::Graphics* g) override;

    // The tiles by column, then row.
    std::vector<std::vector<TileT>> m_Tiles;
    // The owner reads both: the overlay is busy while the state is not idle, and
    // may be deleted once finished.
    int32_t m_State = STATE_IDLE;
    bool m_Finished = false;
    int32_t m_Columns = 0;
    int32_t m_Rows = 0;
    float m_Timer = 0.0f;

    // The freeze length in ms, set by every overlay that is built.
    static int32_t s_FreezeTime;

private:
    void SetAlphas(int32_t stepCount, int32_t maxAlpha);
};

}
