#pragma once

#include <cstdint>
#include <string>

#include "engine/support/Vector2.h"
#include "game/core/save/SaveObject.h"

namespace kelvo {

// The short record of an animal that stays in the water after its level:
// the prototype it was cloned from, where it was, its facing, depth and
// size. A profile keeps one list per won level (element "animal_info").
struct AnimalInfoT : save::CSaveObject {
    static constexpr int32_t kTypeId = -1619;

    // Stores one "animal_info" row and returns its index; 0 with no open
    // writer.
    int32_t Save() override;
    // Reads that "animal_info" row; an index the reader does not hold
    // changes nothing.
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void RegisterSaveType();

    std::string m_Id;
    Engine::Vector2 m_Pos;
    int32_t m_State = 0;
    int32_t m_Direction = 1;
    int32_t m_Layer = 0;
    float m_Scale = 1.0f;
};

}
