/*
 * Drives timed changes of an event image and the script calls that may follow them. A timed update
 * starts with Step, which moves the clock and sets m_Finished, and the derived class acts on the
 * result. A property action reaches the script in two stages: on finishing it queues a second
 * action on the same image, and that one makes the call through the host state shared by all
 * actions.
 */
#include "game/core/sprites/Action.h"

#include <algorithm>
#include <cstdio>

#include "game/core/sprites/EventImage.h"

namespace kelvo {

CAction::CAction(CEventImage* target)
    : m_Target(target)
{
}

namespace actions {

    namespace {

        // Borrowed, not owned: the host has to be cleared before the state is destroyed.
        CLua* g_ScriptState = nullptr;
        std::optional<CScriptArg> g_Window;

    }

    void SetScriptHost(CLua* state, std::optional<CScriptArg> window)
    {
        g_ScriptState = state;
        g_Window = std::move(window);
    }

    void ClearScriptHost()
    {
        SetScriptHost(nullptr, std::nullopt);
    }

    CTimedAction::CTimedAction(CEventImage* target, int32_t duration)
        : CAction(target)
        , m_Duration(static_cast<float>(duration))
    {
    }

    void CTimedAction::Step(float elapsed)
    {
        if (m_Finished)
            return;
        m_Elapsed += elapsed;
        // A duration of 0 is split off because 0 / 0 has no usable result. With a duration of 200,
        // an elapsed time of 50 gives 0.25.
        m_Progress = m_Duration == 0.0f ? 1.0f : std::clamp(m_Elapsed / m_Duration, 0.0f, 1.0f);
        if (m_Elapsed >= m_Duration)
            m_Finished = true;
    }

    float CTimedAction::Interpolate(float from, float to) const
    {
        // Both tests are needed: a negative duration finishes at the first step with its progress
        // clamped to 0, yet must still yield the end value.
        if (m_Progress < 1.0f && !m_Finished)
            return from + (to - from) * m_Progress;
        return to;
    }

    Engine::Vector2 CTimedAction::Interpolate(Engine::Vector2 const& from, Engine::Vector2 const& to) const
    {
        return Engine::Vector2(Interpolate(from.m_X, to.m_X), Interpolate(from.m_Y, to.m_Y));
    }

    int32_t CTimedAction::Interpolate(int32_t from, int32_t to) const
    {
        // Halfway from 255 to 0 is 127.5, which becomes 127.
        return static_cast<int32_t>(Interpolate(static_cast<float>(from), static_cast<float>(to)));
    }

    CTimedLuaCallAction::CTimedLuaCallAction(
        CEventImage* target, std::string const& functionName, int32_t delay, std::shared_ptr<CScriptValue> object)
        : CTimedAction(target, delay)
        , m_FunctionName(functionName)
        , m_Object(std::move(object))
    {
    }

    void CTimedLuaCallAction::Update(float elapsed)
    {
        Step(elapsed);
        if (!m_Finished || m_Called || m_FunctionName.empty())
            return;
        // Marked before the host check, so a call that finds no state or fails in the script is
        // not repeated.
        m_Called = true;
        if (!g_ScriptState)
            return;
        // A missing window still fills the first place, so the image and the object stay second
        // and third.
        CScriptArg const window = g_Window ? *g_Window : CScriptArg(static_cast<CScriptValue*>(nullptr));
        if (!g_ScriptState->TryCallFunction(m_FunctionName, { window, m_Target, m_Object.get() })) {
            std::printf("-- %s\n", g_ScriptState->PopErrorMessage().c_str());
            std::fflush(stdout);
        }
    }

    CDelayedLuaCallAction::CDelayedLuaCallAction(CEventImage* target, int32_t duration, std::string const& functionName,
        int32_t callDelay, std::shared_ptr<CScriptValue> object)
        : CTimedAction(target, duration)
        , m_CallDelay(callDelay)
        , m_Object(std::move(object))
        , m_FunctionName(functionName)
    {
    }

    void CDelayedLuaCallAction::Update(float elapsed)
    {
        Step(elapsed);
        if (!m_Finished || m_Queued || m_FunctionName.empty())
            return;
        m_Queued = true;
        // The image's running pass reaches the new action after this one has written its end
        // value, so with a call delay of 0 the script runs in the same pass.
        m_Target->AddAction(std::make_shared<CTimedLuaCallAction>(m_Target, m_FunctionName, m_CallDelay, m_Object));
    }

    Engine::Vector2 PositionProperty::Get(CEventImage const& image)
    {
        return image.GetPos();
    }

    void PositionProperty::Set(CEventImage& image, Engine::Vector2 value)
    {
        image.SetPos(value);
    }

    float ScaleProperty::Get(CEventImage const& image)
    {
        return image.m_Scale;
    }

    // Goes through SetScale, not the field, so that the dimensions follow the new scale.
    void ScaleProperty::Set(CEventImage& image, float value)
    {
        image.SetScale(value);
    }

    float AngleProperty::Get(CEventImage const& image)
    {
        return image.GetAngle();
    }

    void AngleProperty::Set(CEventImage& image, float value)
    {
        image.SetAngle(value);
    }

    int32_t AlphaProperty::Get(CEventImage const& image)
    {
        return image.GetAlpha();
    }

    void AlphaProperty::Set(CEventImage& image, int32_t value)
    {
        image.SetAlpha(value);
    }

}

}
