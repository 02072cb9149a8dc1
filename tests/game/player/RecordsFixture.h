#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/controls/Dialog.h"
#include "game/campaign/Campaign.h"
#include "game/player/PlayerInfo.h"
#include "game/player/RecordTable.h"
#include "game/screens/player/ModalWindow.h"
#include "game/screens/player/StatisticWindow.h"
#include "tests/game/screens/FrontEndFixture.h"

// The front end's application with the windows of the player records: the
// game's window descriptions, the medal pictures and the crown as 40 x 40
// squares, the fish of the bonus levels, the medal and count sounds, the
// score font; a campaign of kLevels levels in two locations, a fresh record
// table and player data. The windows' questions and nested windows are not
// waited for: each goes to the next answer of m_Answers, which plays its input
// and returns its result, and is written down in m_Asked.
class RecordsTest : public FrontEndTest {
protected:
    static constexpr int32_t kLevels = 20;
    using Answer = std::function<int(Engine::Dialog& dialog)>;

    void SetUp() override
    {
        FrontEndTest::SetUp();
        std::string images;
        for (char const* id : { "IMAGE_GUI_MEDALS_SUN", "IMAGE_GUI_MEDALS_STAR", "IMAGE_GUI_MEDALS_FISH",
                 "IMAGE_GUI_MEDALS_CROWN", "IMAGE_GUI_FISH_01", "IMAGE_GUI_FISH_03" }) {
            ImageLib::WritePNG(m_Scratch.Path(std::string(id) + ".png").c_str(),
                ImageTest::MakeImage(40, 40, [](int, int) { return 0xFFFFFFFFu; }).get());
            images += std::string("<Image id=\"") + id + "\" path=\"" + id + "\"/>";
        }
        std::string sounds;
        for (char const* id : { "SOUND_MEDAL1", "SOUND_MEDAL2", "SOUND_MEDAL3", "SOUND_COUNT" }) {
            m_Scratch.Write(std::string(id) + ".ogg", "");
            sounds += std::string("<Sound id=\"") + id + "\" path=\"" + id + "\"/>";
        }
        m_Scratch.Write("records_resources.xml",
            "<ResourceManifest><Resources id=\"Records\">" + images + sounds
                + "<Font id=\"FONT_SCORE\" path=\"fonts/DejaVuSans12.txt\"/></Resources></ResourceManifest>");
        ASSERT_TRUE(m_App->m_ResourceManager->ParseResourcesFile("records_resources.xml"));
        ASSERT_TRUE(m_App->m_ResourceManager->LoadResources("Records"));

        kelvo::CCampaign::m_Levels.assign(kLevels, kelvo::CCampaign::CLevelInfo());
        for (int32_t i = 0; i < kLevels; ++i)
            kelvo::CCampaign::m_Levels[static_cast<size_t>(i)].m_Number = i + 1;
        kelvo::CCampaign::m_Locations.resize(3);
        ResetPlayers();
        UseSettings({});
        kelvo::SetModalRunner([this](Engine::Dialog* dialog, int dialogId, Engine::Widget*) {
            m_Asked.push_back(dialogId);
            int result = Engine::DialogBase::NoResult;
            if (m_Answers.empty()) {
                ADD_FAILURE() << "an unexpected dialog " << dialogId;
            } else {
                Answer answer = std::move(m_Answers.front());
                m_Answers.pop_front();
                result = answer(*dialog);
            }
            delete dialog;
            return result;
        });
    }

    void TearDown() override
    {
        EXPECT_TRUE(m_Answers.empty()) << "answers left for dialogs that did not come";
        kelvo::SetModalRunner(nullptr);
        kelvo::CCampaign::m_Levels.clear();
        kelvo::CCampaign::m_Locations.clear();
        FrontEndTest::TearDown();
    }

    // No profiles, fresh player data and an empty record table with its
    // placeholders.
    void ResetPlayers()
    {
        kelvo::CProfileManager& profiles = kelvo::CProfileManager::Instance();
        profiles.m_CurrentProfile = nullptr;
        profiles.m_Profiles.clear();
        kelvo::CPlayerInfo::Instance() = kelvo::CPlayerInfo();
        kelvo::CRecordTable& records = kelvo::CRecordTable::Instance();
        records.Reset();
        records.m_SendQueue.clear();
        m_Asked.clear();
    }

    // The statistics settings of the game's tables, with the given values
    // replaced.
    static void UseSettings(kelvo::CConstants::Group const& changes)
    {
        kelvo::CConstants::Group values = {
            { "medals_pos_1", "326 412" },
            { "medals_pos_2", "326 412" },
            { "crown_pos", "380 392" },
            { "medals_delta", "-12" },
            { "medals_dark_color", "40 50 70 150" },
            { "fish_dark_color", "40 50 70 150" },
            { "font", "FONT_SCORE" },
            { "new_record_font", "FONT_TITLE" },
            { "new_record", "New record!" },
            { "new_record_period", "1000" },
            { "new_record_height", "26" },
            { "pearl_speed", "100" },
            { "pearl_score", "100" },
            { "pearl_score_delta", "10" },
            { "pearl_level_from", "2" },
            { "pause_time", "500" },
            { "time_to_score_k", "0.5" },
            { "time_speed", "100000" },
        };
        for (auto const& [name, value] : changes)
            values[name] = value;
        kelvo::CStatisticWindowBase::ReadConstants(values);
    }

    // Answers the next dialog with the result; it must be of that kind.
    template <typename Dialog>
    void Expect(std::function<int(Dialog&)> answer)
    {
        m_Answers.push_back([answer](Engine::Dialog& dialog) {
            auto* expected = dynamic_cast<Dialog*>(&dialog);
            if (!expected) {
                ADD_FAILURE() << "another dialog than expected";
                return int(Engine::DialogBase::NoResult);
            }
            return answer(*expected);
        });
    }

    // The ids of the sounds played since the test began, in order.
    std::vector<int> PlayedIds() const { return { m_Sounds->m_Played.begin(), m_Sounds->m_Played.end() }; }

    std::deque<Answer> m_Answers;
    std::vector<int> m_Asked;
};
