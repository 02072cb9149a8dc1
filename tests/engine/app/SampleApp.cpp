/*
 * Runs a small application whose input can come from a script and whose behaviour ends up in a
 * text log and a final picture. InitHook builds the widgets; UpdateFrames then sends the script
 * steps due at the current count into SDL's event queue, so they take the same way in as real
 * input. The widgets and hooks report through Log, and PostLoopHook draws once more and keeps a
 * copy of the pixels. The widget manager works with plain pointers while m_Widgets owns the
 * objects, so widgets must leave the manager before they are destroyed.
 */
#include "tests/engine/app/SampleApp.h"

#include "engine/controls/EditWidget.h"
#include "engine/controls/StandardDialogs.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/support/DebugPrint.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>

using namespace Engine;

namespace {

// The background: a bar slides along it with the update count, so each frame
// depends on how far the game has run.
class SampleBoard : public Widget {
public:
    void Update() override
    {
        Widget::Update();
        MarkDirty();
    }
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(24, 32, 64, 255));
        g->FillRect(0, 0, m_Width, m_Height);
        g->SetColor(Color(200, 200, 80, 255));
        // Wraps at the right edge: with a width of 320, update 330 puts the bar at 10. The width
        // must not be 0, so the board is resized before it can be drawn.
        g->FillRect(m_UpdateCount % m_Width, m_Height - 12, 16, 8);
    }
};

// A button that reports every mouse and key event it is given.
class SampleButton : public Widget {
public:
    explicit SampleButton(SampleApp* app)
        : m_App(app)
    {
        m_WantsFocus = true;
    }

    void Draw(Graphics* g) override
    {
        static Color const colours[] = { Color(200, 40, 40, 255), Color(40, 200, 40, 255), Color(40, 40, 200, 255) };
        g->SetColor(colours[m_Clicks % 3]);
        g->FillRect(0, 0, m_Width, m_Height);
        if (m_IsOver) {
            g->SetColor(Color(255, 255, 255, 255));
            g->DrawRect(0, 0, m_Width - 1, m_Height - 1);
        }
        if (m_IsDown) {
            g->SetColor(Color(0, 0, 0, 255));
            g->FillRect(m_Width / 4, m_Height / 4, m_Width / 2, m_Height / 2);
        }
    }
    void MouseEnter() override
    {
        m_App->Log("button MouseEnter");
        MarkDirty();
    }
    void MouseLeave() override
    {
        m_App->Log("button MouseLeave");
        MarkDirty();
    }
    void MouseDown(int x, int y, int button, int clickCount) override
    {
        m_App->Log("button MouseDown " + Place(x, y) + " button " + std::to_string(button) + " clicks "
            + std::to_string(clickCount));
        MarkDirty();
    }
    void MouseUp(int x, int y, int button, int clickCount) override
    {
        m_App->Log("button MouseUp " + Place(x, y) + " button " + std::to_string(button));
        // Mouse positions are relative to the widget, while Contains wants the parent's: a release
        // at 10,10 in the button at 120,90 is tested as 130,100. A release outside is logged but
        // is no click.
        if (Contains(x + m_X, y + m_Y)) {
            ++m_Clicks;
            m_App->Log("button clicked " + std::to_string(m_Clicks));
        }
        MarkDirty();
    }
    void KeyChar(char character) override { m_App->Log(std::string("button KeyChar ") + character); }

private:
    static std::string Place(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    SampleApp* m_App;
    int m_Clicks = 0;
};

}

SampleApp::SampleApp()
{
    m_CompanyName = "Floeward";
    m_FullCompanyName = "Floeward Sample";
    m_ProdName = "Shell Sample";
    m_Title = "Floeward shell sample";
    m_RegKey = "Floeward Sample\\Shell Sample";
    m_ProductVersion = "sample 1";
    m_Width = 320;
    m_Height = 240;
    m_DemoPrefix = "sample";
    m_DemoFileName = m_DemoPrefix + ".dmo";
}

SampleApp::~SampleApp()
{
    // The widgets leave the tree before they are deleted.
    if (m_WidgetManager)
        m_WidgetManager->RemoveAllWidgets();
}

void SampleApp::InitHook()
{
    auto board = std::make_unique<SampleBoard>();
    board->Resize(0, 0, m_Width, m_Height);
    auto button = std::make_unique<SampleButton>(this);
    button->Resize(ButtonX, ButtonY, ButtonSize, ButtonSize);
    m_WidgetManager->AddWidget(board.get());
    m_WidgetManager->AddWidget(button.get());
    // Moving the owner does not move the widget, so the plain pointer given to the manager stays
    // good.
    m_Widgets.push_back(std::move(board));
    m_Widgets.push_back(std::move(button));
    m_NumLoadingThreadTasks = 5;
    if (m_ShowControls) {
        auto edit = std::make_unique<EditWidget>(1, nullptr);
        edit->Resize(10, 10, 200, 24);
        m_WidgetManager->AddWidget(edit.get());
        m_WidgetManager->SetFocus(edit.get());
        m_Edit = edit.get();
        m_Widgets.push_back(std::move(edit));
        // The host is put in place before DoDialog opens the question. The dialog's id, 5, is what
        // DialogButtonDepress looks for.
        SetDialogHost(&StandardDialogs::Instance());
        DoDialog(5, true, "Question", "Drag this dialog, then answer it.", "", 1);
    }
}

void SampleApp::DialogButtonDepress(int dialogId, int buttonId)
{
    AppBase::DialogButtonDepress(dialogId, buttonId);
    Log("dialog " + std::to_string(dialogId) + " button " + std::to_string(buttonId));
    // The start-up question goes once answered.
    if (m_ShowControls && dialogId == 5) {
        KillDialog(dialogId);
        m_WidgetManager->SetFocus(m_Edit);
    }
}

void SampleApp::LoadingThreadProc()
{
    for (int task = 0; task < m_NumLoadingThreadTasks && !m_Shutdown; ++task)
        ++m_CompletedLoadingThreadTasks;
}

void SampleApp::LoadingThreadCompleted()
{
    Log("loading completed");
}

void SampleApp::UpdateFrames()
{
    AppBase::UpdateFrames();
    // The whole script is scanned after each update, so steps need no sorting and those sharing a
    // count go out in script order.
    for (ScriptStep const& step : m_Script) {
        if (step.m_Update != m_UpdateCount)
            continue;
        if (step.m_Kind == ScriptStep::Kind::Close && !m_LoadingCompletedHandled)
            m_CloseWhenLoaded = true;
        else
            SendScripted(step);
    }
    // On a busy machine the loading thread can finish after the close's update;
    // the close then waits for the hand-over, so every run sees it.
    if (m_CloseWhenLoaded && m_LoadingCompletedHandled) {
        // Cleared first so the held close is sent once. A close set for update 30 with loading
        // handed over at 42 goes out at 42.
        m_CloseWhenLoaded = false;
        SendScripted({ m_UpdateCount, ScriptStep::Kind::Close, 0, 0 });
    }
}

void SampleApp::HandleNotifyMessage(uint32_t wParam, uint32_t lParam)
{
    Log("notified by a second instance");
    AppBase::HandleNotifyMessage(wParam, lParam);
    if (m_QuitOnNotify)
        Shutdown();
}

void SampleApp::PostLoopHook()
{
    DDImage* screen = m_DDInterface ? m_DDInterface->GetScreenImage() : nullptr;
    if (!screen)
        return;
    m_WidgetManager->m_ScreenImage = screen;
    // The copy needs the whole area, not just what changed since the last draw.
    m_WidgetManager->MarkAllDirty();
    m_WidgetManager->DrawScreen();
    int width = screen->GetWidth();
    int height = screen->GetHeight();
    m_FinalFrame = std::make_unique<ImageLib::Image>(width, height);
    // Copies width * height pixels in one run, 76,800 for 320 by 240, so the rows must lie one
    // after another without padding.
    std::copy(screen->GetBits(), screen->GetBits() + width * height, m_FinalFrame->GetBits());
    if (m_Edit)
        Log("edit " + m_Edit->m_Text);
    Log("final update " + std::to_string(m_UpdateCount));
}

void SampleApp::Log(std::string const& entry)
{
    m_Log.push_back(entry);
    DebugPrint("sample: %s\n", entry.c_str());
}

void SampleApp::SendScripted(ScriptStep const& step)
{
    // Zeroed, so the text event below holds its one character followed by a terminator.
    SDL_Event event{};
    uint32_t window = m_HWnd ? m_HWnd->GetSystemId() : 0;
    switch (step.m_Kind) {
    case ScriptStep::Kind::Move:
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = window;
        event.motion.x = step.m_X;
        event.motion.y = step.m_Y;
        break;
    case ScriptStep::Kind::Press:
    case ScriptStep::Kind::Release:
        event.type = step.m_Kind == ScriptStep::Kind::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = window;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.clicks = 1;
        event.button.x = step.m_X;
        event.button.y = step.m_Y;
        break;
    case ScriptStep::Kind::Key: {
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window;
        // For a key the step's m_X carries the character code, such as 97 for 'a'; one byte is
        // sent, so it has to be ASCII.
        event.text.text[0] = static_cast<char>(step.m_X);
        break;
    }
    case ScriptStep::Kind::Close:
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        break;
    }
    // SDL copies the event into its queue, so the local may go; the widgets see it only once the
    // queue is read.
    SDL_PushEvent(&event);
}
