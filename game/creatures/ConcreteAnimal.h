#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "game/creatures/Animal.h"
#include "game/creatures/AnimalComponents.h"
#include "game/creatures/CreeperMovers.h"
#include "game/creatures/FishMovers.h"

namespace kelvo {

// One behaviour kind of animal: the four components and the per-frame cycle
// that runs them. Built from the row's "behavior", "move", "rotate" and
// "think" texts; the members are built mover first, controller last.
template <int32_t Kind, typename Controller, typename Mover, typename Rotater = CRotater, typename Thinker = CThinker>
class CConcreteAnimal : public CAnimal {
public:
    CConcreteAnimal(
        std::string const& behavior, std::string const& move, std::string const& rotate, std::string const& think)
        : m_Mover(this, move)
        , m_Rotater(this, rotate)
        , m_Thinker(this, think)
        , m_Controller(this, behavior)
    {
    }

    // A clone: every component copied with the clone as its owner, the first
    // update still to come.
    CConcreteAnimal(CConcreteAnimal const& other)
        : CAnimal(other)
        , m_Mover(this, other.m_Mover)
        , m_Rotater(this, other.m_Rotater)
        , m_Thinker(this, other.m_Thinker)
        , m_Controller(this, other.m_Controller)
    {
    }

    CAnimal* Clone() const override { return new CConcreteAnimal(*this); }

    // The sprites advance; the first update picks the size and starts the
    // mover; later ones bob a swimmer, advance the running action and let the
    // controller pick the next one when it ends. The click lives one update.
    void Update(float dt) override
    {
        CAnimal::Update(dt);
        if (m_IsFirstTime) {
            PickScale();
            m_IsFirstTime = false;
            m_State = MOVE;
            m_Mover.Start();
        } else {
            if constexpr (std::is_same_v<Controller, CFishController>)
                m_Controller.Bob(dt);
            if (!UpdateAction(dt)) {
                m_Controller.ChooseState();
                SetState(m_State);
            }
        }
        m_IsClicked = false;
    }

    void SetState(int32_t state) override
    {
        m_State = state;
        if (state == MOVE)
            m_Mover.Start();
        else if (state == TURN)
            m_Rotater.Start();
        else if (state == THINK)
            m_Thinker.Start();
    }

    void DrawBehind(Engine::Graphics& g) override
    {
        if constexpr (std::is_base_of_v<CBonusFishMover, Mover>)
            m_Mover.DrawBehind(g);
    }
    void DrawFront(Engine::Graphics& g) override
    {
        if constexpr (std::is_base_of_v<CBonusFishMover, Mover>)
            m_Mover.DrawFront(g);
    }

    std::vector<std::string> RangeProblems() const override
    {
        std::vector<std::string> problems = CAnimal::RangeProblems();
        if (m_Mover.m_MaxRepeat < m_Mover.m_MinRepeat)
            problems.push_back("the greatest length of \"move\" lies below its least");
        if (m_Thinker.m_MaxTime < m_Thinker.m_MinTime)
            problems.push_back("the greatest pause of \"think\" lies below its least");
        if (m_Thinker.m_MaxRepeat < 1)
            problems.push_back("the repetition bound of \"think\" lies below 1");
        return problems;
    }

    int32_t Save() override { return SaveAnimalRow(m_Mover, m_Rotater, m_Thinker, m_Controller, m_IsFirstTime); }
    void Load(int32_t row) override { LoadAnimalRow(row, m_Mover, m_Rotater, m_Thinker, m_Controller, m_IsFirstTime); }
    int32_t GetTypeId() const override { return Kind; }

    Mover m_Mover;
    Rotater m_Rotater;
    Thinker m_Thinker;
    Controller m_Controller;
    bool m_IsFirstTime = true;

private:
    // Whether the running action goes on; a state without action runs forever.
    bool UpdateAction(float dt)
    {
        if (m_State == MOVE)
            return m_Mover.Update(dt);
        if (m_State == TURN)
            return m_Rotater.Update(dt);
        if (m_State == THINK)
            return m_Thinker.Update(dt);
        return true;
    }
};

// The seven kinds by their "type" names.
using CCreeperAnimal = CConcreteAnimal<11621, CCreeperController, CCreeperMover>;
using CBonusCreeperAnimal = CConcreteAnimal<11621, CCreeperController, CBonusCreeperMover>;
using CFishAnimal = CConcreteAnimal<11622, CFishController, CFishMover>;
using CBonusFishAnimal = CConcreteAnimal<11622, CFishController, CBonusFishMover>;
using COctopusAnimal = CConcreteAnimal<11623, CCreeperController, COctopusMover>;
using CBonusOctopusAnimal = CConcreteAnimal<11623, CCreeperController, CBonusOctopusMover>;
using CSharkAnimal = CConcreteAnimal<11624, CFishController, CSharkMover>;

}
