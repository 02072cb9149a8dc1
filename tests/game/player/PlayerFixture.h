#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/support/PathHelpers.h"
#include "game/campaign/Campaign.h"
#include "game/campaign/PearlCreator.h"
#include "game/core/data/Base64.h"
#include "game/core/data/Constants.h"
#include "game/core/data/ScrambleText.h"
#include "game/core/text/StringTable.h"
#include "game/player/PlayerInfo.h"
#include "game/player/ProfileManager.h"
#include "game/player/RecordTable.h"
#include "platform/SystemTime.h"
#include "tests/support/ScratchFolder.h"

// The player data, the profiles and the records over a scratch per-user
// folder ("app/" with its "saves/"), a campaign of kLevels levels in three
// locations (bonus levels 5 and 15), a bonus table whose types 1 to 4 start
// with 1, 2, 3 and 4 and cost 10, 20, 30 and 40, and the game's own trophy
// and shop constants unless a test sets others. The system time stands at
// s_Now.
class PlayerTest : public Engine::Testing::ScratchFolderTest {
protected:
    static constexpr int32_t kLevels = 20;
    static inline uint64_t s_Now = 133000000000000000ull;

    static void SetUpTestSuite()
    {
        kelvo::CPearlCreator::RegisterSaveType();
        kelvo::CPlayerInfo::RegisterSaveType();
        kelvo::CProfileManager::RegisterSaveType();
        kelvo::CRecordTable::RegisterSaveType();
    }

    PlayerTest()
    {
        Engine::SetAppDataFolder(m_Root.string() + "/app/");
        std::filesystem::create_directories(Saves());
        UseCampaign(kLevels);
        kelvo::CCampaign::m_Bonuses.assign(10, kelvo::BonusInfo());
        for (int32_t type = 1; type <= 4; ++type) {
            kelvo::CCampaign::m_Bonuses[static_cast<size_t>(type)].m_Count = type;
            kelvo::CCampaign::m_Bonuses[static_cast<size_t>(type)].m_Cost = type * 10;
        }
        SetConstants({});
        WriteStrings("<string id=\"410\">%d-%d</string><string id=\"411\">Nobody</string>");
        kelvo::CPlayerInfo::Instance() = kelvo::CPlayerInfo();
        kelvo::CPlayerInfo::s_LevelStartState = kelvo::CPlayerInfo::LevelStartStateT();
        kelvo::CProfileManager& manager = kelvo::CProfileManager::Instance();
        manager.m_Profiles.clear();
        manager.m_CurrentProfile = nullptr;
        kelvo::CRecordTable& records = kelvo::CRecordTable::Instance();
        records.Reset();
        records.m_SendQueue.clear();
        s_Now = 133000000000000000ull;
        m_PreviousTime = plat::SetSystemTimeSource([] { return s_Now; });
    }

    ~PlayerTest() override
    {
        plat::SetSystemTimeSource(m_PreviousTime);
        kelvo::CProfileManager& manager = kelvo::CProfileManager::Instance();
        manager.m_Profiles.clear();
        manager.m_CurrentProfile = nullptr;
        Engine::SetAppDataFolder("");
    }

    std::filesystem::path Saves() const { return m_Root / "app" / "saves"; }

    // A campaign of that many levels numbered from 1, in locations of ten
    // whose fifth level is a bonus level.
    static void UseCampaign(int32_t levels)
    {
        kelvo::CCampaign::m_Levels.assign(static_cast<size_t>(levels), kelvo::CCampaign::CLevelInfo());
        for (int32_t i = 0; i < levels; ++i) {
            kelvo::CCampaign::m_Levels[static_cast<size_t>(i)].m_Number = i + 1;
            kelvo::CCampaign::m_Levels[static_cast<size_t>(i)].m_IsBonus = i % 10 == 4;
        }
        kelvo::CCampaign::m_Locations.resize(static_cast<size_t>(levels / 10 + 1));
    }

    // The game's values of the groups the player data reads, with the given
    // (group, name) entries replaced; an empty value stands for a missing one.
    void SetConstants(std::map<std::pair<std::string, std::string>, std::string> const& changes)
    {
        std::map<std::pair<std::string, std::string>, std::string> values = {
            { { "pearl_shell", "max_pearls_count" }, "2" },
            { { "statistics_window", "pearl_score" }, "100" },
            { { "records", "player" }, "$411" },
        };
        int32_t const buy[] = { 3, 5, 7, 20, 9 };
        for (int32_t slot = 0; slot < 5; ++slot)
            values[{ "can_buy_bonus_level", std::to_string(slot) }] = std::to_string(buy[slot]);
        int32_t const trophies[] = { 10, 3, 3, 3, 3, 3, 15, 1, 500, 100, 1, 1, 6, 50, 10, 2000, 1 };
        for (int32_t key = 1; key <= 17; ++key)
            values[{ "conditions_get_trophy", std::to_string(key) }] = std::to_string(trophies[key - 1]);
        for (auto const& [key, value] : changes)
            values[key] = value;
        std::string text = "<data>";
        for (auto const& [key, value] : values)
            text += "<constant group=\"" + key.first + "\" name=\"" + key.second + "\" value=\"" + value + "\"/>";
        text += "</data>";
        ASSERT_TRUE(kelvo::CConstants::Instance().Load(m_Scratch.Write("constants.xml", text)));
    }

    void WriteStrings(std::string const& strings)
    {
        ASSERT_TRUE(
            kelvo::CStringTable::Instance().Load(m_Scratch.Write("strings.xml", "<strings>" + strings + "</strings>")));
    }

    // A profile added to the manager and made current.
    static kelvo::CProfile& AddCurrent(std::string const& name)
    {
        kelvo::CProfileManager& manager = kelvo::CProfileManager::Instance();
        manager.AddProfile(name, true);
        return *manager.m_CurrentProfile;
    }

    static kelvo::CPlayerInfo& Player() { return kelvo::CPlayerInfo::Instance(); }

    // A save file's text as the game wrote it, unscrambled.
    static std::string Unscrambled(std::filesystem::path const& path)
    {
        std::string text = Engine::Testing::ReadFile(path);
        kelvo::ScrambleText(text.data(), text.size());
        return text;
    }

    // Writes the text scrambled, as the game writes its saves.
    static void WriteScrambled(std::filesystem::path const& path, std::string text)
    {
        kelvo::ScrambleText(text.data(), text.size());
        Engine::Testing::WriteFile(path, text);
    }

private:
    plat::SystemTimeSource m_PreviousTime = nullptr;
};
