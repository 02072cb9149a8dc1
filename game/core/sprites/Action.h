#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/support/Vector2.h"
#include "game/core/script/Lua.h"

namespace kelvo {

class CEventImage;

// A timed change of one property of an event image, attached by the help
// window's scripts. The image owns its actions; the action only points back.
class CAction {
public:
    explicit CAction(CEventImage* target);
    virtual ~CAction() = default;

    virtual void Update(float elapsed) { }
    bool IsFinished() const { return m_Finished; }

protected:
    CEventImage* m_Target = nullptr;
    bool m_Finished = false;
};

namespace actions {

    // Where the actions' script calls go: the script state of the window that shows
    // the event images, and that window as the first argument of every call. The
    // help window sets it while it is open and clears it when it closes; without a
    // state no call is made.
    void SetScriptHost(CLua* state, std::optional<CScriptArg> window);
    void ClearScriptHost();

    // An action that runs for a duration: progress goes from 0 to 1 (1 at once for
    // a duration of exactly 0) and the action finishes when its time is up.
    class CTimedAction : public CAction {
    public:
        CTimedAction(CEventImage* target, int32_t duration);

    protected:
        // The time step every update starts with; nothing once finished.
        void Step(float elapsed);
        // The value between from and to for the progress; to itself once finished.
        float Interpolate(float from, float to) const;
        Engine::Vector2 Interpolate(Engine::Vector2 const& from, Engine::Vector2 const& to) const;
        // Truncated toward zero.
        int32_t Interpolate(int32_t from, int32_t to) const;

        float m_Duration = 0.0f;
        float m_Elapsed = 0.0f;
        float m_Progress = 0.0f;
    };

    // Calls the named script function once its delay has passed, with the window,
    // the target image and the bound object (nil without one). A script error is
    // printed as "-- <message>".
    class CTimedLuaCallAction : public CTimedAction {
    public:
        CTimedLuaCallAction(
            CEventImage* target, std::string const& functionName, int32_t delay, std::shared_ptr<CScriptValue> object);
        void Update(float elapsed) override;

    private:
        std::string m_FunctionName;
        std::shared_ptr<CScriptValue> m_Object;
        bool m_Called = false;
    };

    // A timed action that, when it finishes, queues a call of the named function
    // after a further delay (an empty name queues nothing).
    class CDelayedLuaCallAction : public CTimedAction {
    public:
        CDelayedLuaCallAction(CEventImage* target, int32_t duration, std::string const& functionName, int32_t callDelay,
            std::shared_ptr<CScriptValue> object);
        void Update(float elapsed) override;

    private:
        bool m_Queued = false;
        int32_t m_CallDelay = 0;
        std::shared_ptr<CScriptValue> m_Object;
        std::string m_FunctionName;
    };

    // The property actions: linear from the value the target had when the action was
    // made to the given value, written to the target on every update; the update in
    // which the action finishes writes the end value exactly. Property names the
    // value's type and how it is read from and written to the image.
    template <typename Property>
    class CPropertyAction : public CDelayedLuaCallAction {
    public:
        using Value = typename Property::Value;

        CPropertyAction(CEventImage* target, Value const& to, int32_t duration, std::string const& functionName,
            int32_t callDelay, std::shared_ptr<CScriptValue> object = nullptr)
            : CDelayedLuaCallAction(target, duration, functionName, callDelay, std::move(object))
            , m_From(Property::Get(*target))
            , m_To(to)
        {
        }

        void Update(float elapsed) override
        {
            CDelayedLuaCallAction::Update(elapsed);
            Property::Set(*m_Target, Interpolate(m_From, m_To));
        }

    private:
        Value m_From;
        Value m_To;
    };

    struct PositionProperty {
        using Value = Engine::Vector2;
        static Value Get(CEventImage const& image);
        static void Set(CEventImage& image, Value value);
    };
    struct ScaleProperty {
        using Value = float;
        static Value Get(CEventImage const& image);
        static void Set(CEventImage& image, Value value);
    };
    struct AngleProperty {
        using Value = float;
        static Value Get(CEventImage const& image);
        static void Set(CEventImage& image, Value value);
    };
    // The unclamped alpha; intermediate values are truncated toward zero.
    struct AlphaProperty {
        using Value = int32_t;
        static Value Get(CEventImage const& image);
        static void Set(CEventImage& image, Value value);
    };

    using CMoveAction = CPropertyAction<PositionProperty>;
    using CScaleAction = CPropertyAction<ScaleProperty>;
    using CRotateAction = CPropertyAction<AngleProperty>;
    using CAlphaAction = CPropertyAction<AlphaProperty>;

}

}
