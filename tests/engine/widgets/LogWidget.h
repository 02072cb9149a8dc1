#pragma once

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"

#include <functional>
#include <string>
#include <vector>

// A widget that writes every hook it receives into a shared log ("name Hook
// args") and fills its rectangle with its colour when drawn.
class LogWidget : public Engine::Widget {
public:
    // The log isn't owned: it must outlive the widget, or be null to write nothing. Position and
    // size are set directly in the members.
    LogWidget(std::vector<std::string>* log, std::string name, int x = 0, int y = 0, int width = 10, int height = 10)
        : m_Log(log)
        , m_Name(std::move(name))
    {
        m_X = x;
        m_Y = y;
        m_Width = width;
        m_Height = height;
    }

    // The callback runs after the entry is written, so whatever it logs follows this widget's
    // "Update".
    void Update() override
    {
        Widget::Update();
        Write("Update");
        if (m_OnUpdate)
            m_OnUpdate();
    }
    void Draw(Engine::Graphics* g) override
    {
        Write("Draw");
        // The fill starts at 0, 0 and not at m_X, m_Y, so it relies on a Graphics whose origin is
        // already the widget's corner.
        g->SetColor(m_FillColor);
        g->FillRect(0, 0, m_Width, m_Height);
    }
    void DrawOverlay(Engine::Graphics* g, int priority) override { Write("Overlay " + std::to_string(priority)); }
    void MouseEnter() override { Write("Enter"); }
    void MouseLeave() override { Write("Leave"); }
    void MouseMove(int x, int y) override { Write("Move " + Pair(x, y)); }
    void MouseDown(int x, int y, int button, int clickCount) override
    {
        // For a widget named "a", a double click at 3, 4 with button 0 gives "a Down 3,4 0 2".
        Write("Down " + Pair(x, y) + " " + std::to_string(button) + " " + std::to_string(clickCount));
    }
    void MouseUp(int x, int y, int button, int clickCount) override
    {
        Write("Up " + Pair(x, y) + " " + std::to_string(button) + " " + std::to_string(clickCount));
    }
    void MouseDrag(int x, int y) override { Write("Drag " + Pair(x, y)); }
    void MouseWheel(int delta) override { Write("Wheel " + std::to_string(delta)); }
    void KeyDown(int keyCode) override
    {
        // Written before the base class acts, so entries caused by its handling come after this
        // one. The focus hooks do it the other way round.
        Write("KeyDown " + std::to_string(keyCode));
        Widget::KeyDown(keyCode);
    }
    void KeyUp(int keyCode) override { Write("KeyUp " + std::to_string(keyCode)); }
    void KeyChar(char character) override { Write(std::string("Char ") + character); }
    void GotFocus() override
    {
        Widget::GotFocus();
        Write("GotFocus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        Write("LostFocus");
    }

    void Write(std::string const& entry)
    {
        if (m_Log)
            m_Log->push_back(m_Name + " " + entry);
    }
    static std::string Pair(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    std::vector<std::string>* m_Log;
    std::string m_Name;
    Engine::Color m_FillColor{ 255, 0, 0, 255 };
    std::function<void()> m_OnUpdate;
};

// A font whose every character is 8 pixels wide, ascent 10, height 14; it
// draws each character as a filled 8 x 2 bar on its baseline in the colour given.
class BarFont : public Engine::Font {
public:
    BarFont()
    {
        m_Ascent = 10;
        m_Height = 14;
    }
    // Counts bytes, so "abc" is 24 pixels wide and an empty text 0.
    int StringWidth(std::string const& text) override { return 8 * static_cast<int>(text.size()); }
    void DrawString(Engine::Graphics* g, int x, int y, std::string const& text, Engine::Color const& color,
        Engine::Rect const& clipRect) override
    {
        m_Drawn.push_back({ text, x, y, color });
    }

    struct Drawn {
        std::string m_Text;
        int m_X;
        int m_Y;
        Engine::Color m_Color;
    };
    // Kept in call order and never cleared here, so a test that draws twice finds the first
    // round's strings in front.
    std::vector<Drawn> m_Drawn;
};
