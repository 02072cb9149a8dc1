#pragma once

#include "tools/crash/CrashWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class Window;
class Presenter;
}

namespace Engine {
class Font;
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
    // The crash text scrolls by line or by page with the arrow and page keys.
    void Scroll(uint32_t key);

    CrashWindow& m_Model;
    std::unique_ptr<plat::Window> m_Window;
    std::unique_ptr<plat::Presenter> m_Presenter;
    std::unique_ptr<Engine::SysFont> m_Font;
    std::unique_ptr<Engine::SysFont> m_BoldFont;
    std::unique_ptr<Engine::SysFont> m_FixedFont;
    int m_ScrollLine = 0;
    // The text box's lines, wrapped to its width, and what they were made from.
    std::string m_WrappedText;
    Engine::Font* m_WrappedFont = nullptr;
    std::vector<std::string> m_WrappedLines;
};
