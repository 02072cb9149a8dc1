#pragma once

#include "tools/crash/CrashWindow.h"

#include <memory>

namespace plat {
class Window;
class Presenter;
}

namespace Engine {
class SysFont;
}

// Shows a CrashWindow in one window of its own, drawn with the engine's memory
// image and fonts: the texts, a scrolling text box and flat push buttons that
// answer the mouse, the description field that answers the keyboard.
class CrashWindowView {
public:
    explicit CrashWindowView(CrashWindow& model);
    ~CrashWindowView();

    // False when no window can be shown here (no display).
    bool Open();
    // Draws and handles input until the model is done.
    void Run();

private:
    void Draw();
    void HandleClick(int x, int y);

    CrashWindow& m_Model;
    std::unique_ptr<plat::Window> m_Window;
    std::unique_ptr<plat::Presenter> m_Presenter;
    std::unique_ptr<Engine::SysFont> m_Font;
    std::unique_ptr<Engine::SysFont> m_BoldFont;
    std::unique_ptr<Engine::SysFont> m_FixedFont;
    int m_ScrollLine = 0;
};
