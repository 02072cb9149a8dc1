#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/support/Vector2.h"
#include "game/play/element/Element.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

namespace level_effects {

    // An effect that the level or the play state runs over the field: updated
    // with the elapsed milliseconds and drawn until it reports that it is done.
    class CLevelEffect {
    public:
        virtual ~CLevelEffect() = default;
        virtual void Update(float elapsed) { }
        virtual void Draw(Engine::Graphics& g) { }
        bool IsFinished() const { return m_Finished; }

        bool m_Finished = false;
    };

    using LevelEffectPtr = std::shared_ptr<CLevelEffect>;
    using LevelEffectList = std::vector<LevelEffectPtr>;

    // The update pass over a list: every effect in order, those appended
    // meanwhile included (with the same elapsed time), then the finished ones
    // leave the list, the others keep their order. An effect that a leaving
    // one adds from its destructor lands after the ones that stay.
    void UpdateAll(LevelEffectList& effects, float elapsed);
    // Empties the list; effects that the leaving ones add (from their
    // destructors) stay in it and run from the list's next pass.
    void Clear(LevelEffectList& effects);
    // Draws every effect of the list in order.
    void DrawAll(LevelEffectList const& effects, Engine::Graphics& g);

    // A copy of a piece that fades out over the time, where it is or while
    // it slides to a target (on a bonus level, the cells the piece destroys).
    class CFadeElementEffect : public CLevelEffect {
    public:
        CFadeElementEffect(CElement const& element, int32_t time, Engine::Vector2 const* target = nullptr);
        void Update(float elapsed) override;
        void Draw(Engine::Graphics& g) override;

        CElement m_Element;
        float m_TimeLeft;
    };

}

}
