/*
 * Checks the record table from its first placeholders to its saved file: the ranking of games, the
 * send queue, level labels, pruning, and loading with a backup. The tests share the table's single
 * instance, put its fields into a known state, act through AddGame, PruneSendQueue, Save or Load,
 * and then compare fields or the unscrambled records.xml. AddGame writes that file itself, so the
 * order of AddGame and Save calls decides what the file and its backup hold. Before a reload the
 * table is reset, so that what is found afterwards came from disk.
 */
#include <filesystem>

#include "platform/AtomicFile.h"
#include "tests/game/player/PlayerFixture.h"

using kelvo::CProfile;
using kelvo::CRecordTable;

namespace {

class Records : public PlayerTest {
protected:
    // Fills the local table with the scores, best first.
    void SetLocal(std::vector<int32_t> const& scores)
    {
        m_Table.m_Local.clear();
        for (int32_t score : scores) {
            CRecordTable::CRecord record;
            // Only the score is set. The other fields keep the record's defaults, which the round
            // trip below finds written as sended="0" and generated="0".
            record.m_Score = score;
            m_Table.m_Local.push_back(record);
        }
    }

    std::vector<int32_t> LocalScores() const
    {
        std::vector<int32_t> scores;
        for (CRecordTable::CRecord const& record : m_Table.m_Local)
            scores.push_back(record.m_Score);
        return scores;
    }

    CRecordTable& m_Table = CRecordTable::Instance();
    CProfile m_Profile{ "Anna" };
};

TEST_F(Records, AFirstStartShowsTenPlaceholders)
{
    m_Table.Reset();
    m_Table.Load(0);
    ASSERT_EQ(m_Table.m_Local.size(), 10u);
    EXPECT_EQ(m_Table.m_Daily.size(), 100u);
    EXPECT_EQ(m_Table.m_LastRecord, -1);
    EXPECT_EQ(m_Table.m_Local[9].m_Name, "Nobody");
    EXPECT_TRUE(m_Table.m_Local[9].m_Generated);
    // Placeholders count as sent, so they are never picked as a player's unsent record for the
    // server.
    EXPECT_TRUE(m_Table.m_Local[9].m_Sended);
    EXPECT_TRUE(m_Table.m_SendQueue.empty());
}

TEST_F(Records, AddGameRanksTiesBelowAndQueuesEveryGame)
{
    SetLocal({ 1000, 900, 800, 700, 600, 500, 400, 300, 200, 100 });
    // An arbitrary earlier rank: games that miss the table must leave it alone, the others replace
    // it.
    m_Table.m_LastRecord = 4;
    struct Case {
        int32_t score;
        int32_t rank;
        int32_t lastRecord;
    };
    // The cases build on each other. The 100 ties with the last row, ranks below it and so misses
    // the table. The 1000 goes under the existing 1000 and pushes out the 100, the 2000 then
    // pushes out the 200, and the 650 lands seventh, pushing out the 300.
    Case const cases[] = {
        { 100, -1, 4 },
        { 50, -1, 4 },
        { 1000, 2, 2 },
        { 2000, 1, 1 },
        { 650, 7, 7 },
    };
    for (Case const& c : cases) {
        EXPECT_EQ(m_Table.AddGame(m_Profile, c.score, 3), c.rank) << c.score;
        EXPECT_EQ(m_Table.m_LastRecord, c.lastRecord) << c.score;
        EXPECT_EQ(m_Table.m_Local.size(), 10u);
    }
    EXPECT_EQ(LocalScores(), (std::vector<int32_t>{ 2000, 1000, 1000, 900, 800, 700, 650, 600, 500, 400 }));
    std::vector<int32_t> queued;
    for (CRecordTable::CRecord const& record : m_Table.m_SendQueue)
        queued.push_back(record.m_Score);
    // The queue also holds the two games that missed the table, and it is sorted by score, not by
    // the order of play.
    EXPECT_EQ(queued, (std::vector<int32_t>{ 2000, 1000, 650, 100, 50 }));
}

TEST_F(Records, EqualQueuedScoresStayInTheirOrder)
{
    CProfile ben("Ben");
    m_Table.AddGame(m_Profile, 300, 1);
    m_Table.AddGame(ben, 300, 1);
    ASSERT_EQ(m_Table.m_SendQueue.size(), 2u);
    EXPECT_EQ(m_Table.m_SendQueue.front().m_Name, "Anna");
    EXPECT_EQ(m_Table.m_SendQueue.back().m_Name, "Ben");
}

TEST_F(Records, ARecordCarriesTheProfilesMedalsCrownAndLevel)
{
    // The flags mark missed medals. Over the two levels touched here the middle flag is zero
    // twice, which gives 2 stars, while the first and the last are each zero once, which gives 1
    // and 1.
    m_Profile.GetLevelInfo(0)->m_NoMedal = { 0, 0, 1 };
    m_Profile.GetLevelInfo(5)->m_NoMedal = { 1, 0, 0 };
    m_Profile.SetCrown();
    m_Table.AddGame(m_Profile, 10, 11);
    CRecordTable::CRecord const& record = m_Table.m_SendQueue.front();
    EXPECT_EQ(record.m_Name, "Anna");
    EXPECT_EQ(record.m_FishMedal, 1);
    EXPECT_EQ(record.m_StarMedal, 2);
    EXPECT_EQ(record.m_SunMedal, 1);
    EXPECT_TRUE(record.m_Crown);
    EXPECT_FALSE(record.m_Sended);
    EXPECT_FALSE(record.m_Generated);
    EXPECT_EQ(record.GetDate(), s_Now);
    // Ten levels make a location: level 11 is (11 - 1) / 10 + 1 = 2 and (11 - 1) % 10 + 1 = 1.
    EXPECT_EQ(record.m_Level, "2-1");
}

TEST_F(Records, LevelLabels)
{
    struct Case {
        char const* format;
        int32_t level;
        char const* label;
    };
    // Level 23 gives location 22 / 10 + 1 = 3 and level 22 % 10 + 1 = 3. Formats that are refused
    // fall back to the plain "2-1" form.
    Case const cases[] = {
        { "%d-%d", 1, "1-1" },
        { "%d-%d", 10, "1-10" },
        { "%d-%d", 11, "2-1" },
        { "Location %i, level %02d (100%%)", 23, "Location 3, level 03 (100%)" },
        // Anything but two integer conversions is no format for the label.
        { "%s-%d", 11, "2-1" },
        { "%d", 11, "2-1" },
        { "%d-%d-%d", 11, "2-1" },
        { "%n%d", 11, "2-1" },
    };
    for (Case const& c : cases) {
        // The format is string 410, replaced for each case, so the label has to follow the string
        // table as it is at the time of the call.
        WriteStrings(std::string("<string id=\"410\">") + c.format + "</string>");
        EXPECT_EQ(CRecordTable::FormatLevelLabel(c.level), c.label) << c.format;
    }
    WriteStrings("<string id=\"410\">" + std::string(300, 'x') + "%d%d</string>");
    // Untruncated, the label would be 300 letters and "11", 302 characters; it is cut at 255.
    EXPECT_EQ(CRecordTable::FormatLevelLabel(1).size(), 255u);
}

TEST_F(Records, PruningDropsGamesADayOld)
{
    // One minute in the stamps' 100-nanosecond units.
    uint64_t const minute = 600000000ull;
    struct Case {
        uint64_t stamp;
        bool kept;
        uint64_t after;
    };
    // The limit is exclusive: a game exactly 24 hours old goes, one a minute younger stays. A
    // stamp from the future is pulled back to the present instead of being dropped.
    Case const cases[] = {
        { s_Now - 24 * 60 * minute + minute, true, s_Now - 24 * 60 * minute + minute },
        { s_Now - 24 * 60 * minute, false, 0 },
        { s_Now - 30 * 24 * 60 * minute, false, 0 },
        { s_Now + 5 * minute, true, s_Now },
        { s_Now, true, s_Now },
    };
    for (Case const& c : cases) {
        CRecordTable::CRecord record;
        record.SetDate(c.stamp);
        m_Table.m_SendQueue = { record };
        m_Table.PruneSendQueue();
        ASSERT_EQ(m_Table.m_SendQueue.size(), c.kept ? 1u : 0u) << c.stamp;
        // The front may only be read when the record was kept, since the queue is empty otherwise.
        if (c.kept) {
            EXPECT_EQ(m_Table.m_SendQueue.front().GetDate(), c.after);
        }
    }
}

TEST_F(Records, TheTableRoundTripsItsRecords)
{
    SetLocal({ 900, 800 });
    // Eight placeholders with score 0 fill the table up, so the game of 50 below ranks third.
    m_Table.m_Local.resize(10, CRecordTable::CRecord::Placeholder());
    m_Table.m_Local[0].m_Name = "Åsa";
    m_Table.m_Local[0].m_Crown = true;
    m_Table.m_Local[0].m_Level = "1-3";
    m_Table.m_Local[0].m_StarMedal = 4;
    m_Table.m_Local[0].m_FishMedal = 5;
    m_Table.m_Local[0].m_SunMedal = 6;
    // Halves of 2^31 and more are written as negative numbers.
    m_Table.m_Local[0].SetDate(0x80000001FFFFFFFEull);
    m_Table.m_LastRecord = 1;
    m_Table.AddGame(m_Profile, 50, 1);
    ASSERT_EQ(m_Table.Save(), 0);
    std::string const text = Unscrambled(Saves() / "records.xml");
    std::string name;
    kelvo::EncodeBase64(name, "Åsa");
    // The name is stored as Base64. The date's low half 0xFFFFFFFE appears as -2 and its high half
    // 0x80000001 as -2147483647.
    EXPECT_NE(text.find("\t<record name=\"" + name
                  + "\" score=\"900\" sun_medal=\"6\" star_medal=\"4\" fish_medal=\"5\" crown=\"1\" sended=\"0\" "
                    "date_low=\"-2\" date_high=\"-2147483647\" generated=\"0\" level=\"1-3\"/>\n"),
        std::string::npos)
        << text;
    // Records are numbered in file order, the ten local rows first. The game of 50 is written
    // twice, as local row 2 and as queue entry 10.
    EXPECT_NE(text.find("\t<records local=\"0 1 2 3 4 5 6 7 8 9  \" last_record=\"3\" send_records=\"10  \"/>\n"
                        "</data>"),
        std::string::npos)
        << text;
    // The space after "<record" keeps the first search from matching "<records".
    EXPECT_LT(text.find("<record "), text.find("<records "));

    m_Table.Reset();
    // Emptied separately from Reset, so that a queued game found below can only come from the
    // file.
    m_Table.m_SendQueue.clear();
    m_Table.Load(0);
    EXPECT_EQ(m_Table.m_LastRecord, 3);
    EXPECT_EQ(LocalScores(), (std::vector<int32_t>{ 900, 800, 50, 0, 0, 0, 0, 0, 0, 0 }));
    CRecordTable::CRecord const& first = m_Table.m_Local[0];
    EXPECT_EQ(first.m_Name, "Åsa");
    EXPECT_EQ(first.GetDate(), 0x80000001FFFFFFFEull);
    EXPECT_EQ(first.m_Level, "1-3");
    EXPECT_TRUE(first.m_Crown);
    EXPECT_EQ(first.m_SunMedal, 6);
    ASSERT_EQ(m_Table.m_SendQueue.size(), 1u);
    EXPECT_EQ(m_Table.m_SendQueue.front().m_Score, 50);
}

TEST_F(Records, ClearLocalKeepsTheQueue)
{
    m_Table.AddGame(m_Profile, 50, 1);
    m_Table.ClearLocal();
    EXPECT_EQ(m_Table.m_LastRecord, -1);
    ASSERT_EQ(m_Table.Save(), 0);
    std::string const text = Unscrambled(Saves() / "records.xml");
    size_t placeholders = 0;
    // Ten placeholders mean that the 50 has left the local table, so the score found below belongs
    // to the queue.
    for (size_t at = text.find("generated=\"1\""); at != std::string::npos; at = text.find("generated=\"1\"", at + 1))
        ++placeholders;
    EXPECT_EQ(placeholders, 10u);
    EXPECT_NE(text.find("score=\"50\""), std::string::npos);
}

TEST_F(Records, ALoadedLocalTableHasTenPlaces)
{
    std::string rows;
    std::string list;
    for (int32_t i = 0; i < 500; ++i) {
        rows += "\t<record score=\"" + std::to_string(1000 - i) + "\"/>\n";
        list += std::to_string(i) + " ";
    }
    WriteScrambled(Saves() / "records.xml",
        "<?xml version=\"1.0\"?>\n<data>\n" + rows + "\t<records local=\"" + list
            + " \" last_record=\"400\" send_records=\" \"/>\n</data>");
    m_Table.Load(0);
    EXPECT_EQ(m_Table.m_Local.size(), 10u);
    // Of the 500 listed rows the first ten stay, the last with 1000 - 9 = 991. The last record 400
    // lies outside them and becomes -1.
    EXPECT_EQ(m_Table.m_Local[9].m_Score, 991);
    EXPECT_EQ(m_Table.m_LastRecord, -1);

    WriteScrambled(Saves() / "records.xml",
        "<?xml version=\"1.0\"?>\n<data>\n\t<record score=\"70\"/>\n\t<records local=\"0 \" last_record=\"1\" "
        "send_records=\" \"/>\n</data>");
    m_Table.Load(0);
    // A list that is too short is filled up with placeholders, and a game of 1 still ranks above
    // their 0.
    EXPECT_EQ(LocalScores(), (std::vector<int32_t>{ 70, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(m_Table.AddGame(m_Profile, 1, 1), 2);
}

TEST_F(Records, ADamagedFileFallsBackToItsBackup)
{
    m_Table.AddGame(m_Profile, 70, 1);
    // This second save of the same state puts the 70 into the backup as well.
    ASSERT_EQ(m_Table.Save(), 0);
    // AddGame saves the table itself: the backup keeps the game of 70.
    m_Table.AddGame(m_Profile, 80, 1);
    std::string const path = (Saves() / "records.xml").string();
    Engine::Testing::WriteFile(path, "garbage");
    m_Table.Reset();
    m_Table.m_SendQueue.clear();
    m_Table.Load(0);
    // The main file held the 80 on top; finding the 70 here shows that the backup was read.
    EXPECT_EQ(m_Table.m_Local[0].m_Score, 70);
    EXPECT_TRUE(std::filesystem::exists(plat::DamagedFileName(path)));

    // Neither loads: the table keeps what it held, without a last record.
    Engine::Testing::WriteFile(path, "garbage");
    Engine::Testing::WriteFile(plat::BackupFileName(path), "garbage");
    m_Table.m_LastRecord = 1;
    m_Table.Load(0);
    EXPECT_EQ(m_Table.m_Local[0].m_Score, 70);
    EXPECT_EQ(m_Table.m_LastRecord, -1);
}

}
