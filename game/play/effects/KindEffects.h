#pragma once

#include <cstdint>

#include "game/play/effects/ElementEffect.h"

namespace kelvo::element_effects {

// The scripted particles of water and fire pieces. Each effect belongs to one
// kind and finishes as soon as its piece is of another kind.
//
// FIXME: the script states on "scripts/effects/water_elements.lua" and
// "scripts/effects/fire_elements.lua", their particle trees and their drawing
// through the particle host come with the particle library.
class CKindEffect : public CElementEffect {
public:
    void Update(float elapsed, CElement& element) override;

protected:
    explicit CKindEffect(int32_t kind)
        : m_Kind(kind)
    {
    }

private:
    int32_t m_Kind = 0;
};

class CWaterElementEffect : public CKindEffect {
public:
    explicit CWaterElementEffect(CElement& element);
};

class CFireElementEffect : public CKindEffect {
public:
    explicit CFireElementEffect(CElement& element);
};

}
