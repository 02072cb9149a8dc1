#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppBase.h"
#include "game/play/input/EventHandler.h"

using kelvo::CCursor;
using kelvo::CEventHandler;

namespace {

// Writes each call into the shared log as "<name>:<operation><clicks>" and
// answers mouse-downs and -ups with its own result; a hook may run inside the
// mouse-down.
class Recorder : public CEventHandler {
public:
    Recorder(std::string name, std::vector<std::string>& log, bool consumes = false)
        : m_Name(std::move(name))
        , m_Log(log)
        , m_Consumes(consumes)
    {
    }

    bool OnMouseDown(int32_t x, int32_t y, int32_t clicks, CCursor*) override
    {
        m_Log.push_back(m_Name + ":down" + std::to_string(clicks));
        if (m_OnDown)
            m_OnDown();
        return m_Consumes;
    }
    bool OnMouseUp(int32_t x, int32_t y, int32_t clicks, CCursor*) override
    {
        m_Log.push_back(m_Name + ":up" + std::to_string(clicks));
        return m_Consumes;
    }
    bool OnMouseMove(int32_t x, int32_t y, CCursor*) override
    {
        m_Log.push_back(m_Name + ":move" + std::to_string(x) + "," + std::to_string(y));
        return true;
    }

    std::string m_Name;
    std::vector<std::string>& m_Log;
    bool m_Consumes;
    std::function<void()> m_OnDown;
};

// A handler with its own drag operation.
class Dragger : public Recorder {
public:
    using Recorder::Recorder;
    bool OnMouseDrag(int32_t x, int32_t y, CCursor*) override
    {
        m_Log.push_back(m_Name + ":drag");
        return false;
    }
};

using Log = std::vector<std::string>;

class EventHandlers : public ::testing::Test {
protected:
    Engine::AppBase m_App;
    Log m_Log;
};

}

TEST_F(EventHandlers, WithoutHandlersNothingIsConsumedAndAMoveOnlyResetsThePointer)
{
    EXPECT_FALSE(CEventHandler::DispatchMouseDown(5, 5, 1, nullptr));
    EXPECT_FALSE(CEventHandler::DispatchMouseUp(5, 5, 1, nullptr));
    m_App.SetCursor(1);
    CEventHandler::DispatchMouseMove(5, 5, nullptr);
    EXPECT_EQ(m_App.GetCursor(), 0);
}

TEST_F(EventHandlers, AConsumedClickStopsAtTheOlderHandler)
{
    Recorder level("level", m_Log, true);
    Recorder fire("fire", m_Log, true);
    EXPECT_TRUE(CEventHandler::DispatchMouseDown(1, 2, 1, nullptr));
    EXPECT_TRUE(CEventHandler::DispatchMouseUp(1, 2, 2, nullptr));
    EXPECT_EQ(m_Log, (Log{ "level:down1", "level:up2" }));
}

TEST_F(EventHandlers, AnUnconsumedClickReachesEveryHandlerInRegistrationOrder)
{
    Recorder level("level", m_Log);
    Recorder fire("fire", m_Log);
    Recorder start("start", m_Log, true);
    // A right click (the play screen has turned the cursor's element already)
    // is offered in order like any other.
    EXPECT_TRUE(CEventHandler::DispatchMouseDown(1, 2, -1, nullptr));
    EXPECT_EQ(m_Log, (Log{ "level:down-1", "fire:down-1", "start:down-1" }));
}

TEST_F(EventHandlers, MovesGoToAllHandlersAndKeepAHiddenPointerHidden)
{
    Recorder level("level", m_Log);
    Dragger fire("fire", m_Log);
    struct Case {
        int before;
        int after;
    };
    for (Case const& c : { Case{ 11, 11 }, Case{ 1, 0 }, Case{ 0, 0 }, Case{ 7, 0 } }) {
        m_App.SetCursor(c.before);
        CEventHandler::DispatchMouseMove(3, 4, nullptr);
        EXPECT_EQ(m_App.GetCursor(), c.after) << "pointer " << c.before;
    }
    EXPECT_EQ(m_Log.size(), 8u);
    EXPECT_EQ(m_Log[0], "level:move3,4");
    EXPECT_EQ(m_Log[1], "fire:move3,4");

    // A drag leaves the pointer alone; without a drag operation of its own a
    // handler takes it as a move.
    m_Log.clear();
    m_App.SetCursor(1);
    CEventHandler::DispatchMouseDrag(6, 7, nullptr);
    EXPECT_EQ(m_App.GetCursor(), 1);
    EXPECT_EQ(m_Log, (Log{ "level:move6,7", "fire:drag" }));
}

TEST_F(EventHandlers, DestroyingAHandlerRemovesOnlyItsOwnEntry)
{
    Recorder level("level", m_Log);
    auto fire = std::make_unique<Recorder>("fire", m_Log);
    Recorder start("start", m_Log);
    fire.reset();
    Recorder complete("complete", m_Log);
    CEventHandler::DispatchMouseDown(0, 0, 1, nullptr);
    EXPECT_EQ(m_Log, (Log{ "level:down1", "start:down1", "complete:down1" }));
}

TEST_F(EventHandlers, HandlersDestroyedDuringADispatchAreSkippedAndNewOnesWaitForTheNextEvent)
{
    // The level-complete click destroys the level before it and the handler
    // after it, and the next level registers a handler of its own.
    auto level = std::make_unique<Recorder>("level", m_Log);
    Recorder complete("complete", m_Log);
    auto after = std::make_unique<Recorder>("after", m_Log);
    complete.m_OnDown = [&] {
        level.reset();
        after.reset();
        // Built where a destroyed one may have lived, it must still not see this click.
        after = std::make_unique<Recorder>("next", m_Log);
    };
    EXPECT_FALSE(CEventHandler::DispatchMouseDown(0, 0, 1, nullptr));
    EXPECT_EQ(m_Log, (Log{ "level:down1", "complete:down1" }));

    m_Log.clear();
    complete.m_OnDown = nullptr;
    CEventHandler::DispatchMouseDown(0, 0, 1, nullptr);
    EXPECT_EQ(m_Log, (Log{ "complete:down1", "next:down1" }));
}
