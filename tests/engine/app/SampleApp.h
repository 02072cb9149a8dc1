#pragma once

#include "engine/app/AppBase.h"
#include "engine/graphics/imagefile/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class EditWidget;
}

// A small application on the engine, the way a game is built on it: a board
// that animates with the update count and a button that writes what it
// receives into the log and changes colour with each click. Tests and the
// runnable sample drive it.
class SampleApp : public Engine::AppBase {
public:
    SampleApp();
    ~SampleApp() override;

    // One scripted input, sent (as the system's events) right after the given update;
    // a close waits until loading has been handed over.
    struct ScriptStep {
        enum class Kind { Move, Press, Release, Key, Close };
        int32_t m_Update = 0;
        Kind m_Kind = Kind::Move;
        int m_X = 0;
        int m_Y = 0;
    };

    void InitHook() override;
    void LoadingThreadProc() override;
    void LoadingThreadCompleted() override;
    void UpdateFrames() override;
    void HandleNotifyMessage(uint32_t wParam, uint32_t lParam) override;
    void PostLoopHook() override;
    void DialogButtonDepress(int dialogId, int buttonId) override;

    // Where the button lies in the game area.
    static constexpr int ButtonX = 120;
    static constexpr int ButtonY = 90;
    static constexpr int ButtonSize = 80;

    void Log(std::string const& entry);

    std::vector<std::string> m_Log;
    std::vector<ScriptStep> m_Script;
    // End the run when a second instance reports itself.
    bool m_QuitOnNotify = false;
    // Opens a question (a standard dialog) over an edit field at the start;
    // the answer and the field's last text are logged.
    bool m_ShowControls = false;
    // The whole game area drawn once more after the loop ended; plain pixels
    // that outlive the application.
    std::unique_ptr<ImageLib::Image> m_FinalFrame;

private:
    void SendScripted(ScriptStep const& step);

    bool m_CloseWhenLoaded = false;

    std::vector<std::unique_ptr<Engine::Widget>> m_Widgets;
    Engine::EditWidget* m_Edit = nullptr;
};
