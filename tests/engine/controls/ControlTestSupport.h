#pragma once

// What the control tests share: an application object (the controls reach it
// through gAppBase for cursors, fonts and the clipboard) with its widget
// manager sized to a small screen, and a listener of every control kind that
// writes each report into one log.

#include "engine/app/AppBase.h"
#include "engine/controls/Checkbox.h"
#include "engine/controls/EditWidget.h"
#include "engine/controls/FlashWidget.h"
#include "engine/controls/ListWidget.h"
#include "engine/controls/ScrollbarWidget.h"
#include "engine/controls/Slider.h"
#include "engine/widgets/ButtonListener.h"
#include "engine/widgets/WidgetManager.h"
#include "tests/engine/graphics/TestFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ControlTests {

using Log = std::vector<std::string>;

// The tests' fixed-width font (4 pixels a character, height 7, ascent 5,
// ascent padding 1, line spacing 8), copied whole when a control keeps a copy.
struct ControlFont : Engine::Testing::TestFont {
    std::unique_ptr<Engine::Font> Duplicate() const override { return std::make_unique<ControlFont>(*this); }
};

struct LogListener : Engine::ButtonListener,
                     Engine::CheckboxListener,
                     Engine::SliderListener,
                     Engine::ScrollListener,
                     Engine::ListListener,
                     Engine::EditListener,
                     Engine::FlashListener {
    void Add(std::string const& entry) { m_Log.push_back(entry); }
    static std::string Number(double value) { return std::to_string(value).substr(0, 5); }

    void ButtonPress(int id, int clickCount) override
    {
        Add("press " + std::to_string(id) + " x" + std::to_string(clickCount));
    }
    void ButtonRelease(int id) override { Add("release " + std::to_string(id)); }
    void ButtonDownTick(int id) override { Add("tick " + std::to_string(id)); }
    void ButtonMouseEnter(int id) override { Add("enter " + std::to_string(id)); }
    void ButtonMouseLeave(int id) override { Add("leave " + std::to_string(id)); }
    void CheckboxChecked(int id, bool checked) override { Add(std::string("checked ") + (checked ? "1" : "0")); }
    void SliderValueChanged(int id, double value) override { Add("slider " + Number(value)); }
    void ScrollPositionChanged(int id, double value) override { Add("scroll " + Number(value)); }
    void ListClicked(int id, int index, int clickCount) override
    {
        Add("clicked " + std::to_string(index) + " x" + std::to_string(clickCount));
    }
    void ListHiliteChanged(int id, int oldIndex, int newIndex) override
    {
        Add("hilite " + std::to_string(oldIndex) + ">" + std::to_string(newIndex));
    }
    void ListClosed(int id) override { Add("closed"); }
    void EditWidgetText(int id, std::string const& text) override { Add("text " + text); }
    void FlashAnimEnded(int id) override { Add("ended"); }

    Log m_Log;
};

// A screen of 320 x 240 under an application that was never started.
class ControlTest : public testing::Test {
protected:
    ControlTest()
    {
        m_Manager->m_Width = 320;
        m_Manager->m_Height = 240;
    }

    Engine::AppBase m_App;
    Engine::WidgetManager* m_Manager = m_App.m_WidgetManager.get();
    LogListener m_Listener;
};

}
