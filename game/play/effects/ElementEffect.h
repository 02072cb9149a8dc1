#pragma once

#include <memory>

namespace Engine {
class Graphics;
}

namespace kelvo {
class CElement;
}

namespace kelvo::element_effects {

// A visual effect that lives with an element: shared by the element's copies,
// updated and drawn with it, and dropped at the element's next update once it
// reports itself finished.
class CElementEffect {
public:
    virtual ~CElementEffect() = default;
    virtual void Update(float elapsed, CElement& element) { }
    virtual void DrawUnder(Engine::Graphics& g, CElement& element) { }
    virtual void DrawOver(Engine::Graphics& g, CElement& element) { }

    bool IsFinished() const { return m_Finished; }

    bool m_Finished = false;
};

using ElementEffectPtr = std::shared_ptr<CElementEffect>;

}
