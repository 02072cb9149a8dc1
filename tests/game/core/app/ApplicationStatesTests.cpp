#include "game/core/app/Application.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/controls/Dialog.h"
#include "engine/widgets/WidgetManager.h"
#include "game/Floeward2Wiring.h"
#include "game/core/app/AppState.h"
#include "game/core/data/Constants.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/MainMenu.h"
#include "game/screens/SlowEffectWidget.h"

using namespace kelvo;

namespace {

// A state that notes when it is deleted.
class CProbeState : public CAppState {
public:
    explicit CProbeState(bool& deleted)
        : m_Deleted(deleted)
    {
    }
    ~CProbeState() override { m_Deleted = true; }

    bool& m_Deleted;
};

// The application with its state controller in the widget tree, as the init
// hook leaves it, but without window, display or resources.
class ApplicationStates : public testing::Test {
protected:
    ApplicationStates()
    {
        std::filesystem::current_path(std::string(FLOEWARD_TEST_DATA) + "/coregame/app");
        CConstants::Instance().Load("properties/constants.xml");
        m_App = std::make_unique<CApplication>();
        m_App->SetWiring(floeward2::MakeWiring());
        Widgets().AddWidget(&m_App->m_StateController);
    }
    ~ApplicationStates() override
    {
        Widgets().RemoveWidget(&m_App->m_StateController);
        if (CAppState* state = m_App->GetCurrentState()) {
            Widgets().RemoveWidget(state);
            delete state;
            m_App->m_StateController.m_CurrentState = nullptr;
        }
        if (m_App->m_SlowEffect)
            Widgets().RemoveWidget(m_App->m_SlowEffect);
        delete m_App->m_SlowEffect;
    }

    Engine::WidgetManager& Widgets() { return *m_App->m_WidgetManager; }
    // The program's transition is the freeze.
    CSlowEffectWidget* Freeze() { return dynamic_cast<CSlowEffectWidget*>(m_App->m_SlowEffect); }

    // One drawn frame and one fixed update, as the main loop runs them.
    void Frame()
    {
        m_App->UpdateFramesF(1.0f);
        m_App->UpdateFrames();
    }

    // Frames until the transition has covered the screen (200 ms of freezing).
    void FreezeFully()
    {
        for (int frame = 0; frame < 20; ++frame)
            Frame();
        ASSERT_EQ(Freeze()->m_State, CSlowEffectWidget::STATE_IDLE);
    }

    int CountOverlays()
    {
        int count = 0;
        for (Engine::Widget* widget : Widgets().m_Widgets)
            count += dynamic_cast<CSlowEffectWidget*>(widget) != nullptr;
        return count;
    }

    std::unique_ptr<CApplication> m_App;
};

}

TEST_F(ApplicationStates, OldStateIsDeletedInTheNextUpdate)
{
    bool firstDeleted = false;
    bool secondDeleted = false;
    m_App->ChangeState(new CProbeState(firstDeleted));
    m_App->m_StateController.Update();
    CAppState* first = m_App->GetCurrentState();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_Width, 1024);
    EXPECT_EQ(first->m_Height, 768);
    EXPECT_EQ(Widgets().m_FocusWidget, first);

    m_App->ChangeState(new CProbeState(secondDeleted));
    // Out of the widget tree at once, deleted only by the controller's update.
    EXPECT_FALSE(Widgets().HasWidget(first));
    EXPECT_FALSE(firstDeleted);
    m_App->UpdateFrames();
    EXPECT_TRUE(firstDeleted);
    EXPECT_FALSE(secondDeleted);
    // The controller lies behind the new state, at the very back.
    ASSERT_GE(Widgets().m_Widgets.size(), 2u);
    EXPECT_EQ(Widgets().m_Widgets.front(), &m_App->m_StateController);
    EXPECT_EQ(*std::next(Widgets().m_Widgets.begin()), m_App->GetCurrentState());
}

TEST_F(ApplicationStates, RequestedStateSwitchesBehindTheFreeze)
{
    bool probeDeleted = false;
    m_App->ChangeState(new CProbeState(probeDeleted));
    m_App->m_StateController.Update();

    // Without a transition the request waits.
    m_App->RequestState(CApplication::STATE_MAIN_MENU);
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_TRUE(m_App->m_StateRequested);
    EXPECT_FALSE(probeDeleted);

    m_App->StartSlowEffect();
    EXPECT_EQ(Widgets().m_Widgets.back(), m_App->m_SlowEffect);
    FreezeFully();
    EXPECT_FALSE(probeDeleted);

    // The frame that finds the screen covered serves the request and starts the
    // melt; the fixed update after it installs the menu.
    m_App->UpdateFramesF(1.0f);
    EXPECT_FALSE(m_App->m_StateRequested);
    EXPECT_EQ(Freeze()->m_State, CSlowEffectWidget::STATE_MELTING);
    EXPECT_FALSE(probeDeleted);
    m_App->UpdateFrames();
    EXPECT_TRUE(probeDeleted);
    EXPECT_NE(dynamic_cast<CMainMenu*>(m_App->GetCurrentState()), nullptr);
    // The menu's own widgets came in over the overlay; the next frame puts it on top again.
    m_App->UpdateFramesF(1.0f);
    EXPECT_EQ(Widgets().m_Widgets.back(), m_App->m_SlowEffect);

    // The melt runs out and the overlay goes.
    for (int frame = 0; frame < 25 && m_App->m_SlowEffect; ++frame)
        Frame();
    EXPECT_EQ(m_App->m_SlowEffect, nullptr);
    EXPECT_EQ(CountOverlays(), 0);
}

TEST_F(ApplicationStates, OneRequestPerTransitionInTheFixedOrder)
{
    m_App->StartSlowEffect();
    FreezeFully();
    m_App->RequestState(CApplication::STATE_MAIN_MENU);
    m_App->RequestHelpWindow();
    m_App->UpdateFramesF(1.0f);
    EXPECT_FALSE(m_App->m_HelpWindowRequested);
    EXPECT_TRUE(m_App->m_StateRequested);
    // The wiring's help window is shown with the keyboard focus.
    Engine::DialogBase* help = m_App->GetDialog(CHelpWindow::kDialogId);
    EXPECT_NE(dynamic_cast<CHelpWindow*>(help), nullptr);
    EXPECT_EQ(Widgets().m_FocusWidget, help);
    // The melt has begun: the state request waits for the next transition.
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    EXPECT_TRUE(m_App->m_StateRequested);
    EXPECT_EQ(m_App->GetCurrentState(), nullptr);
}

TEST_F(ApplicationStates, RequestedDialogsAreShownAndClosedBehindTheFreeze)
{
    auto* dialog = new Engine::Dialog(nullptr, nullptr, 100, true, "", "A window", "", 0);
    m_App->StartSlowEffect();
    FreezeFully();
    m_App->RequestShowWidget(dialog);
    m_App->UpdateFramesF(1.0f);
    EXPECT_EQ(m_App->GetDialog(100), dialog);
    EXPECT_EQ(Widgets().m_FocusWidget, dialog);

    m_App->StartSlowEffect();
    FreezeFully();
    m_App->RequestCloseWidget(dialog);
    m_App->UpdateFramesF(1.0f);
    EXPECT_EQ(m_App->GetDialogCount(), 0);
    EXPECT_FALSE(Widgets().HasWidget(dialog));
    m_App->ProcessSafeDeleteList();
}

TEST_F(ApplicationStates, TheHelpWindowsKeysCloseItBehindTheFreeze)
{
    for (int key : { 27, 13, 112 }) {
        m_App->StartSlowEffect();
        FreezeFully();
        m_App->RequestHelpWindow();
        m_App->UpdateFramesF(1.0f);
        auto* help = dynamic_cast<CHelpWindow*>(m_App->GetDialog(CHelpWindow::kDialogId));
        ASSERT_NE(help, nullptr);
        for (int frame = 0; frame < 30 && m_App->m_SlowEffect; ++frame)
            Frame(); // the melt of the opening runs out first
        help->KeyDown(key);
        EXPECT_EQ(Freeze()->m_State, CSlowEffectWidget::STATE_FREEZING) << key;
        FreezeFully();
        m_App->UpdateFramesF(1.0f);
        EXPECT_EQ(m_App->GetDialog(CHelpWindow::kDialogId), nullptr) << key;
        m_App->ProcessSafeDeleteList();
        EXPECT_EQ(CHelpWindow::s_Current, nullptr) << key;
    }
}

TEST_F(ApplicationStates, SecondTransitionReplacesTheFirst)
{
    m_App->StartSlowEffect();
    Frame();
    m_App->StartSlowEffect();
    EXPECT_EQ(CountOverlays(), 1);
    EXPECT_EQ(Freeze()->m_State, CSlowEffectWidget::STATE_FREEZING);
}

TEST_F(ApplicationStates, UnknownStateIdStillMelts)
{
    m_App->StartSlowEffect();
    FreezeFully();
    m_App->RequestState(7);
    m_App->UpdateFramesF(1.0f);
    EXPECT_FALSE(m_App->m_StateRequested);
    EXPECT_EQ(Freeze()->m_State, CSlowEffectWidget::STATE_MELTING);
    m_App->UpdateFrames();
    EXPECT_EQ(m_App->GetCurrentState(), nullptr);
}

TEST_F(ApplicationStates, FocusPausesAndResumesWithoutGoingBelowZero)
{
    bool deleted = false;
    m_App->ChangeState(new CProbeState(deleted));
    m_App->m_StateController.Update();
    CAppState* state = m_App->GetCurrentState();
    m_App->AppLostFocus();
    EXPECT_TRUE(state->IsPaused());
    m_App->AppGotFocus();
    EXPECT_FALSE(state->IsPaused());
    // A state that came in between the two notices gets only the second one.
    m_App->AppGotFocus();
    EXPECT_EQ(state->m_PauseCount, 0);
    m_App->PauseCurrentState(false);
    EXPECT_EQ(state->m_PauseCount, 0);
    m_App->PauseCurrentState(true);
    EXPECT_EQ(state->m_PauseCount, 1);
}

TEST_F(ApplicationStates, InactiveApplicationUpdatesOnlyStatesThatAskForIt)
{
    m_App->StartSlowEffect();
    m_App->AppLostFocus();
    float const timer = Freeze()->m_Timer;
    m_App->UpdateFramesF(1.0f);
    EXPECT_EQ(Freeze()->m_Timer, timer);
    m_App->AppGotFocus();
    m_App->UpdateFramesF(1.0f);
    EXPECT_GT(Freeze()->m_Timer, timer);
}

TEST(PutWidgetOnTop, OnlyMovesWhatIsNotOnTop)
{
    Engine::Widget container;
    Engine::Widget first;
    Engine::Widget second;
    PutWidgetOnTop(&first, &container);
    EXPECT_TRUE(container.m_Widgets.empty()); // a container without children gets nothing
    PutWidgetOnTop(&first, nullptr);

    container.AddWidget(&first);
    container.AddWidget(&second);
    PutWidgetOnTop(&first, &container);
    EXPECT_EQ(container.m_Widgets.back(), &first);
    EXPECT_EQ(container.m_Widgets.size(), 2u);
    container.RemoveAllWidgets();
}
