#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/campaign/Campaign.h"
#include "game/core/script/EventLua.h"
#include "game/core/sprites/Image.h"
#include "game/play/Level.h"
#include "game/play/stream/Pipeline.h"
#include "game/play/stream/Water.h"
#include "tests/game/core/EventScript.h"
#include "tests/game/play/ElementFixture.h"
#include "tests/support/FakeSound.h"

// A level stand-in with its water and its stream over a small catalogue:
// type 0 is the empty piece (one slot), types 1 to 3 take one, two and three
// slots with their image centre 10 pixels per slot from the left and 20 pixels
// down, so that a new piece starts with its anchor at y -20. Type 4 is the
// bonus row's piece: the 60-pixel "PIECE" picture centred at x 30, so that
// neighbours appended one after the other touch. Every type has six rotation
// steps and covers one cell around its anchor. The water has the game's wave
// frames (128 pixels wide) and is flat by default (amplitude 0), its surface
// at y 600.
//
// The event script notes each "on_drop_element" and "on_create_element" in the
// global "seen"; the sound manager notes every played sample.
class StreamFixture : public ElementFixture {
protected:
    static constexpr int32_t kBonusPiece = 4;
    static constexpr int32_t kCrabScore = 50;

    StreamFixture()
    {
        auto sounds = std::make_unique<Engine::Testing::FakeSoundManager>();
        m_Sounds = sounds.get();
        m_App.m_SoundManager = std::move(sounds);
        AddDataImage("IMAGE_WATER_ANIM", "images/level/water_anim.png", "rows=\"22\"");
        AddSound("SOUND_CRAB_ACTION");
        AddConstant("bonus_level", "element_vel", "-40");
        AddConstant("bonus_level", "element_vel_level_begin", "-240");
        AddConstant("floating_score", "time", "1500");
        // The shark bonus waits for a stream half full.
        AddConstant("bonus_piranhas", "water_condition", "0.5");
        Load();

        for (int32_t size = 1; size <= 3; ++size) {
            kelvo::ElementTypeRecord record;
            record.m_Shapes[0][0] = 1;
            record.m_CellCount = 1;
            record.m_ElementSize = size;
            record.m_ImageCenter = Engine::Vector2(10.0f * static_cast<float>(size), 20.0f);
            record.m_SinkDepth = 5;
            // The up cell's centre: the anchor lies inside the piece's one cell.
            record.m_Centers.fill(Engine::Vector2(20.0f, 23.0f));
            if (size == 1)
                kelvo::g_ElementTypes.push_back(record);
            kelvo::g_ElementTypes.push_back(record);
        }
        kelvo::ElementTypeRecord bonus = kelvo::g_ElementTypes[1];
        bonus.m_Image = kelvo::FindImageResource("PIECE");
        bonus.m_ImageCenter = Engine::Vector2(30.0f, 20.0f);
        kelvo::g_ElementTypes.push_back(bonus);
        kelvo::CCampaign::m_Bonuses.resize(10);
        kelvo::CCampaign::m_Bonuses[kelvo::CBonus::CRAB].m_Score = kCrabScore;

        std::filesystem::create_directory(m_Root / "scripts");
        std::ofstream(m_Root / "scripts" / "events.lua") << kEvents;
        kelvo::CEventLua::AddRegistration(&kelvo::CElement::RegisterLua);
        kelvo::CEventLua::AddRegistration(&kelvo::CPipeline::RegisterLua);
        RunScript("seen = ''");

        m_Water.m_Amplitude = 0;
        m_Water.m_Y = 590;
        m_Pipeline = std::make_unique<kelvo::CPipeline>(&m_Water, &m_Level);
    }

    kelvo::CPipeline& Stream() { return *m_Pipeline; }

    // A piece of the type, which has no bonus unless given.
    static kelvo::CElement Piece(int32_t type, int32_t bonus = 0) { return kelvo::CElement(type, bonus, 0); }

    // Adds pieces of the sizes, in water, each landed by one update.
    void AddLanded(std::initializer_list<int32_t> types)
    {
        for (int32_t type : types)
            ASSERT_TRUE(Stream().AddElement(Piece(type), 0.0f, 0.0f, true));
        Stream().Update(0.0f, false);
    }

    // The record of the n-th piece, in order of arrival.
    kelvo::CPipeline::CPipelineElement& Record(size_t n)
    {
        auto it = Stream().m_Elements.begin();
        std::advance(it, n);
        return **it;
    }

    // The slots as text: each taken slot the mark of its record's place in
    // order of arrival ('a' for the first, then 'z', 'A', ... '9'), '.' for a
    // free slot.
    std::string Slots()
    {
        static char const marks[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::string text;
        for (kelvo::CPipeline::Slot const& slot : Stream().m_Slots) {
            char mark = '.';
            size_t index = 0;
            for (auto const& record : Stream().m_Elements) {
                if (!slot.m_Free && slot.m_Owner == record.get())
                    mark = index < sizeof(marks) - 1 ? marks[index] : '?';
                ++index;
            }
            text += mark;
        }
        return text;
    }

    static void RunScript(std::string const& code) { RunEventScript(code); }
    static std::string Seen() { return EventScriptText("seen"); }

    int Played(std::string const& id)
    {
        int const sound = m_App.m_ResourceManager->GetSound(id);
        return static_cast<int>(
            std::count(m_Sounds->m_Played.begin(), m_Sounds->m_Played.end(), static_cast<unsigned int>(sound)));
    }

    Engine::Testing::FakeSoundManager* m_Sounds = nullptr;
    kelvo::CLevel m_Level;
    kelvo::CWater m_Water;
    std::unique_ptr<kelvo::CPipeline> m_Pipeline;

private:
    static constexpr char const* kEvents = R"(seen = ""
function on_create_element(id, element) seen = seen .. "create;" end
function on_drop_element(id, element) seen = seen .. "drop;" end
function main() end
)";
};
