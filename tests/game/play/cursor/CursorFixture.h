#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <lua.hpp>

#include "engine/widgets/WidgetManager.h"
#include "game/core/script/EventLua.h"
#include "game/play/cursor/Cursor.h"
#include "tests/game/core/script/EventScriptNotes.h"
#include "tests/game/play/ElementFixture.h"
#include "tests/support/FakeSound.h"

// A cursor over a catalogue of two types: the empty type 0 and type 1, a
// piece of three rotation positions whose image box is 80 x 60 with the
// cursor centre at (30, 20) in every position. The bonus cursors' pictures
// and the cursor's sounds are resources; the medusa's action plays 4 cels of
// 50 milliseconds once. The event script writes the cursor's events into the
// global "seen".
class CursorFixture : public ElementFixture {
protected:
    static constexpr int32_t kPiece = 1;

    CursorFixture()
    {
        auto sounds = std::make_unique<Engine::Testing::FakeSoundManager>();
        m_Sounds = sounds.get();
        m_App.m_SoundManager = std::move(sounds);
        for (char const* id : { "IMAGE_GUI_CURSOR_MEDUSA", "IMAGE_GUI_CURSOR_PUFFERFISH", "IMAGE_GUI_CURSOR_OCTOPUS" })
            AddImage(id, 40, 40, [](int, int) { return 0xFFFFFFFFu; });
        AddImage(
            "IMAGE_GUI_CURSOR_MEDUSA_ACTION", 160, 40, [](int, int) { return 0xFFFFFFFFu; },
            "cols=\"4\" anim=\"once\" framedelay=\"5\"");
        AddSound("SOUND_BONUS_OFF");
        AddSound("SOUND_ELEMENT_ROTATION");
        Load();
        kelvo::ElementTypeRecord empty;
        kelvo::ElementTypeRecord piece;
        piece.m_Positions = 3;
        piece.m_CursorCenters.fill(Engine::Vector2(30.0f, 20.0f));
        piece.m_Sizes.fill(Engine::Vector2(80.0f, 60.0f));
        kelvo::g_ElementTypes = { empty, piece };
        std::filesystem::create_directory(m_Root / "scripts");
        std::ofstream(m_Root / "scripts" / "events.lua") << R"(seen = ""
function on_bonus_used(bonus) seen = seen .. "bonus " .. bonus .. ";" end
function tutorial_on_rotate_element(element, position)
    seen = seen .. "rotate " .. element.id .. " " .. position .. ";"
end
function report(cursor)
    seen = seen .. cursor.state .. " " .. cursor_class.octopus_element .. " " .. cursor.element.id .. " "
        .. cursor.pos.x .. " " .. cursor.pos.y .. ";"
    cursor:DisableRotation(true)
end
function main() end
)";
        kelvo::CEventLua::AddRegistration(&kelvo::CElement::RegisterLua);
        kelvo::CEventLua::AddRegistration(&kelvo::CCursor::RegisterLua);
    }

    // How often the sound was played since the last call.
    int TakePlayed(std::string const& id)
    {
        unsigned const sound = static_cast<unsigned>(m_App.m_ResourceManager->GetSound(id));
        std::vector<unsigned>& played = m_Sounds->m_Played;
        int const count = static_cast<int>(std::count(played.begin(), played.end(), sound));
        played.erase(std::remove(played.begin(), played.end(), sound), played.end());
        return count;
    }

    static std::string TakeSeen() { return kelvo::testing::TakeSeen(); }

    void MoveMouse(int32_t x, int32_t y)
    {
        m_App.m_WidgetManager->m_LastMouseX = x;
        m_App.m_WidgetManager->m_LastMouseY = y;
    }

    // Gives the cursor a copy of the piece, as the level does when it takes one.
    static void Carry(kelvo::CCursor& cursor, int32_t angle = 0)
    {
        kelvo::CElement piece(kPiece, 0, 0);
        piece.SetAngle(angle);
        cursor.m_Element = piece;
        cursor.SetState(kelvo::CCursor::ELEMENT_STATE);
    }

    Engine::Testing::FakeSoundManager* m_Sounds = nullptr;
};
