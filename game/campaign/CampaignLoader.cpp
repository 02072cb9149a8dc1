/*
 * Turns the property tables into the campaign's static records and checks them afterwards.
 * DeclareProperties has to run before a file is read, since it names the tables and columns; Load
 * then takes the rows out of the reader, levels first, because the later tables refer to locations
 * by an index that must already exist. Problems that leave the rest usable go through Warn, and
 * the row or image concerned is left out. Check looks at the finished records for numbering rules,
 * and Clear empties them so that a campaign can be loaded anew.
 */
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "engine/app/AppBase.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/resources/ResourceManager.h"
#include "engine/support/Color.h"
#include "engine/support/DebugPrint.h"
#include "engine/support/StringHelpers.h"
#include "game/campaign/Campaign.h"
#include "game/campaign/ElementType.h"
#include "game/core/data/Constants.h"
#include "game/core/data/Conversions.h"
#include "game/core/data/PropertyTables.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlSpreadsheet.h"

namespace kelvo {

// A reference to a heap object that is not deleted, so its destructor does not run at program
// exit; the trophies' images are released by Clear instead. The two image containers below are
// held the same way.
std::vector<CCampaign::TrophyT>& CCampaign::m_Trophies = *new std::vector<CCampaign::TrophyT>();
std::vector<CCampaign::MedalT> CCampaign::m_Medals;
std::vector<CCampaign::TrophyRoomImageT> CCampaign::m_TrophyRoomImages;
std::map<std::string, std::unique_ptr<Engine::MemoryImage>>& CCampaign::m_BonusAnimalImages
    = *new std::map<std::string, std::unique_ptr<Engine::MemoryImage>>();
std::array<std::unique_ptr<Engine::MemoryImage>, 3>& CCampaign::m_ShellScoreImages
    = *new std::array<std::unique_ptr<Engine::MemoryImage>, 3>();
// The source name of the file that supplied the levels. While it is not empty, level rows from a
// further file are refused.
std::string CCampaign::m_LevelSource;
std::vector<std::string> CCampaign::m_Warnings;

namespace {

    char const kGameplaySheet[] = "properties\\gameplay.xml";
    char const kLevelTable[] = "level";

    // A table and its columns in order; a column with a default other than
    // the empty text is written "name=default".
    struct Table {
        char const* m_Name;
        std::vector<char const*> m_Columns;
    };

    // The campaign's tables in the order they are declared. Some are declared
    // only so that the property files may hold them: "config_drop",
    // "config_bonus_drop", "edge", "shell" and "config_element_creation" are
    // read by nothing.
    Table const kTables[] = {
        { kLevelTable, { "location", "name", "bonus", "time", "layers" } },
        { "config_drop", { "from_level", "elements", "distribution", "filter_max_repeat" } },
        { "config_bonus_drop", { "from_level", "elements", "distribution", "filter_max_repeat" } },
        { "edge", { "matrix", "image" } },
        { "shell", { "location", "image_close", "image_open", "pos" } },
        { "location_image",
            { "location", "image", "pos", "z", "max_level", "melt=4", "bonus", "anim", "waver", "move",
                "oscillation" } },
        { "location_config", { "location", "level_z", "fire_pos", "min_fish_y", "max_fish_y" } },
        { "trophy", { "image", "pos", "scale", "text" } },
        { "medal", { "image", "pos", "scale", "text" } },
        { "trophy_room_image", { "image", "pos", "z", "waver", "front" } },
        { "path", { "location", "path" } },
        { "bonus_path", { "location", "bonus_path" } },
        { "bonus_animals", { "location", "animals", "count" } },
        { "config_element_creation", { "level", "time", "speed", "gravity" } },
    };

    // The prefix of a warning about one cell. It ends in a colon and a blank, so the caller
    // appends the problem directly.
    std::string Where(CXmlDataReader const& reader, char const* table, int32_t row, char const* column)
    {
        return Engine::FormatString(
            "%s, table \"%s\", row %d, column \"%s\": ", reader.GetSourceName().c_str(), table, row, column);
    }

    // Calls take(row, location) for each row of the table whose "location"
    // (its first column) names a location; the others are dropped.
    template <typename Take>
    void ForLocationRows(CXmlDataReader const& reader, char const* table, Take take)
    {
        // The rows are checked against the locations known at this moment, so the levels that
        // create them must have been loaded before.
        int32_t const rows = reader.GetRowCount(table);
        for (int32_t row = 0; row < rows; ++row) {
            int32_t index = 0;
            reader.GetRow(table, row, index);
            if (index < 0 || index >= CCampaign::GetLocationCount()) {
                CCampaign::Warn(Where(reader, table, row, "location") + "location " + std::to_string(index)
                    + " does not exist (" + std::to_string(CCampaign::GetLocationCount())
                    + " locations); the row is dropped");
                continue;
            }
            // The location is passed by reference, so take changes the stored record itself.
            take(row, CCampaign::m_Locations[static_cast<size_t>(index)]);
        }
    }

    // The pearl shells' prize texts in the font and colour of the constants
    // group "pearl_shell"; channels the colour text leaves out read 255.
    void MakeShellScoreImages()
    {
        std::string fontId;
        std::string colorText;
        CConstants::Instance().GetString("pearl_shell", "font", fontId);
        CConstants::Instance().GetString("pearl_shell", "color", colorText);
        std::vector<int32_t> channels;
        ParseIntList(colorText + " ", channels);
        // Cuts a longer list as well as filling a shorter one, so the three indexes below always
        // exist: 10 and 20 become 10, 20, 255.
        channels.resize(3, 255);
        Engine::Color const color(channels[0], channels[1], channels[2], 255);
        Engine::ResourceManager* resources = Engine::gAppBase ? Engine::gAppBase->m_ResourceManager.get() : nullptr;
        Engine::Font* font = resources && !fontId.empty() ? resources->GetFont(fontId) : nullptr;
        // A run without a resource manager stays silent, while a missing or unknown font id is
        // reported. In both cases the three images are set to null.
        if (resources && !font)
            CCampaign::Warn("constants, group \"pearl_shell\", \"font\": \"" + fontId
                + "\" is no font; the pearl shells show no prize texts");
        char const* const texts[] = { "50", "100", "300" };
        for (size_t index = 0; index < CCampaign::m_ShellScoreImages.size(); ++index)
            CCampaign::m_ShellScoreImages[index] = font ? CCampaign::MakeTextImage(texts[index], font, color) : nullptr;
    }

    // Pairs the level rows with the creation rows by position. Row 0 of both is the tutorial;
    // level row n then belongs to the nth creation row after it and becomes the level with index n
    // - 1.
    void LoadLevels(CXmlDataReader& reader, int32_t rows)
    {
        if (!CCampaign::m_LevelSource.empty()) {
            CCampaign::Warn(Where(reader, kLevelTable, 0, "location") + "the campaign's levels came from "
                + CCampaign::m_LevelSource + "; these " + std::to_string(rows) + " rows are refused");
            return;
        }
        CCampaign::m_LevelSource = reader.GetSourceName();
        MakeShellScoreImages();
        // The number of element types is taken here, so g_ElementTypes must be filled before the
        // levels load.
        CCampaign::ReadCreationConfigs(
            ReadXmlSpreadsheetFile(kGameplaySheet), static_cast<int32_t>(g_ElementTypes.size()));
        auto& creations = CCampaign::m_CreationConfigs;
        CCampaign::CLocationInfo* location = nullptr;
        if (!creations.empty()) {
            CCampaign::m_TutorialCreationConfig = creations.front();
            // Moves the remaining records down by one, so that m_CreationConfigs has the same
            // zero-based index as m_Levels. The tutorial's record has been copied out first.
            creations.erase(creations.begin());
            CCampaign::m_TutorialLevel = CCampaign::CLevelInfo();
            // The location starts as null and is carried from row to row, so the first level
            // continues the tutorial's location unless its own row starts another.
            CCampaign::BuildLevelInfo(
                reader, 0, CCampaign::m_TutorialCreationConfig, location, CCampaign::m_TutorialLevel);
            CCampaign::m_TutorialLevel.m_Number = CCampaign::kTutorialNumber;
        }
        // Stops at the shorter of the two tables. With 11 level rows and 11 creation rows, 10
        // creation rows remain after the tutorial's, and rows 1 to 10 fill the levels 0 to 9.
        for (int32_t row = 1; row < rows && static_cast<size_t>(row) <= creations.size(); ++row) {
            CCampaign::CLevelInfo record;
            CCampaign::BuildLevelInfo(reader, row, creations[static_cast<size_t>(row - 1)], location, record);
            CCampaign::m_Levels.push_back(std::move(record));
        }
        // The 1 stands for the tutorial's row, which was removed from the list above: 12 level
        // rows against 10 remaining creation rows give the warning, 11 do not.
        if (static_cast<size_t>(rows) > creations.size() + 1)
            CCampaign::Warn(Engine::FormatString("%s: %d level rows, but %s has creation rows for only %zu; the others "
                                                 "are left out",
                reader.GetSourceName().c_str(), rows, kGameplaySheet, creations.size() + 1));
    }

    void LoadLocations(CXmlDataReader& reader)
    {
        // GetRow fills its arguments in the order of the declared columns, so the location has to
        // be read again into a local to reach the columns behind it. Images, paths and bonus paths
        // are appended in row order, whereas a later location_config row for the same location
        // overwrites the earlier values.
        ForLocationRows(reader, "location_image", [&](int32_t row, CCampaign::CLocationInfo& location) {
            CCampaign::CLocationInfo::ImageT image;
            int32_t index = 0;
            reader.GetRow("location_image", row, index, image.m_Image, image.m_Pos, image.m_Z, image.m_MaxLevel,
                image.m_Melt, image.m_Bonus, image.m_Anim, image.m_Waver, image.m_Move, image.m_Oscillation);
            location.m_Images.push_back(std::move(image));
        });
        ForLocationRows(reader, "location_config", [&](int32_t row, CCampaign::CLocationInfo& location) {
            int32_t index = 0;
            reader.GetRow("location_config", row, index, location.m_LevelZ, location.m_FirePos);
        });
        ForLocationRows(reader, "path", [&](int32_t row, CCampaign::CLocationInfo& location) {
            int32_t index = 0;
            reader.GetRow("path", row, index, location.m_Paths.emplace_back());
        });
        ForLocationRows(reader, "bonus_path", [&](int32_t row, CCampaign::CLocationInfo& location) {
            int32_t index = 0;
            reader.GetRow("bonus_path", row, index, location.m_BonusPaths.emplace_back());
        });
    }

    // The images that bonus animals show on bonus levels: the first word of
    // each "move", "rotate" and "think" text of the bonus kinds' rows.
    void LoadBonusAnimalImages(CXmlDataReader& reader)
    {
        std::set<std::string> const bonusTypes = { "bonus_creeper", "bonus_fish", "bonus_octopus" };
        int32_t const rows = reader.GetRowCount("animal");
        for (int32_t row = 0; row < rows; ++row) {
            std::string id;
            std::string type;
            std::string behavior;
            std::string texts[3];
            reader.GetRow("animal", row, id, type, behavior, texts[0], texts[1], texts[2]);
            if (!bonusTypes.count(type))
                continue;
            for (std::string const& text : texts) {
                // A blank or empty text gives npos, which substr would answer with an exception;
                // the minimum turns it into the text's end and so into an empty word.
                size_t const start = std::min(text.find_first_not_of(" \t\r\n"), text.size());
                // For two blanks followed by "IMAGE_A 3" the start is 2 and the next blank is at
                // 9, which gives 7 characters. Without a blank behind the word the length is
                // larger than the rest, and substr stops at the end.
                std::string const image = text.substr(start, text.find_first_of(" \t\r\n", start) - start);
                if (image.empty() || CCampaign::m_BonusAnimalImages.count(image))
                    continue;
                // A null result is stored too, so a name that could not be built is not tried
                // again for the next animal that uses it.
                CCampaign::m_BonusAnimalImages[image] = CCampaign::MakeDepthAlphaImage(image);
            }
        }
    }

    // "count" holds the second count first: "3 2" gives the first count 2 and
    // the second 3; numbers it leaves out keep the counts as they were.
    void LoadBonusAnimals(CXmlDataReader& reader)
    {
        ForLocationRows(reader, "bonus_animals", [&](int32_t row, CCampaign::CLocationInfo& location) {
            int32_t index = 0;
            std::string count;
            reader.GetRow("bonus_animals", row, index, location.m_BonusAnimals, count);
            int second = 0;
            int first = 0;
            // An empty text returns EOF, which is negative, so neither count is touched; "7"
            // changes the second count alone.
            int const read = std::sscanf(count.c_str(), "%d %d", &second, &first);
            if (read >= 1)
                location.m_BonusAnimalCount2 = second;
            if (read >= 2)
                location.m_BonusAnimalCount1 = first;
        });
    }

    void LoadTrophyRoom(CXmlDataReader& reader)
    {
        for (int32_t row = 0; row < reader.GetRowCount("trophy"); ++row) {
            // The reference is valid until the vector grows again, so the row is completed before
            // the next one is added.
            CCampaign::TrophyT& trophy = CCampaign::m_Trophies.emplace_back();
            reader.GetRow("trophy", row, trophy.m_Image, trophy.m_Pos, trophy.m_Scale, trophy.m_Text);
            // Needs the image name that GetRow has just filled in. The gray image stays null when
            // either picture is not found.
            trophy.m_GrayImage = CCampaign::MakeTexturedImage(trophy.m_Image, "IMAGE_TROPHY_GRAY");
        }
        for (int32_t row = 0; row < reader.GetRowCount("medal"); ++row) {
            CCampaign::MedalT& medal = CCampaign::m_Medals.emplace_back();
            reader.GetRow("medal", row, medal.m_Image, medal.m_Pos, medal.m_Scale, medal.m_Text);
        }
        for (int32_t row = 0; row < reader.GetRowCount("trophy_room_image"); ++row) {
            CCampaign::TrophyRoomImageT& image = CCampaign::m_TrophyRoomImages.emplace_back();
            int32_t z = 0;
            reader.GetRow("trophy_room_image", row, image.m_Image, image.m_Pos, z, image.m_Waver, image.m_Front);
        }
    }

}

void CCampaign::DeclareProperties(CXmlDataReader& reader)
{
    for (Table const& table : kTables) {
        reader.DefineTable(table.m_Name);
        for (std::string const column : table.m_Columns) {
            // Splits "melt=4" at position 4 into the column "melt" and the default "4"; a name
            // without the sign gets the empty text as its default.
            size_t const equals = column.find('=');
            if (equals == std::string::npos)
                reader.DefineColumn(table.m_Name, column, "");
            else
                reader.DefineColumn(table.m_Name, column.substr(0, equals), column.substr(equals + 1));
        }
    }
    // The bonus animals' images come from the animals' own table.
    DeclareBuiltInTablesOnce(PropertyTables::Animals, reader);
}

// Can run for several files: levels are accepted from one of them, while the other tables add to
// what is already there. LoadLevels has to come first because the location tables are checked
// against the locations it creates.
void CCampaign::Load(CXmlDataReader& reader, CApplication*)
{
    int32_t const rows = reader.GetRowCount(kLevelTable);
    if (rows > 0)
        LoadLevels(reader, rows);
    LoadLocations(reader);
    LoadBonusAnimalImages(reader);
    LoadBonusAnimals(reader);
    LoadTrophyRoom(reader);
    // Numbers the locations by their place in the deque, over the whole list after each file.
    // Check prints these numbers, so it belongs after Load.
    for (size_t index = 0; index < m_Locations.size(); ++index)
        m_Locations[index].m_Index = static_cast<int32_t>(index);
}

// Reports departures from the expected layout without changing a record. Row numbers in its
// messages are level indexes plus one, because row 0 of the table is the tutorial.
void CCampaign::Check()
{
    std::string const source = m_LevelSource.empty() ? "properties\\level_config.xml" : m_LevelSource;
    auto const where = [&](size_t row) {
        return Engine::FormatString(
            "%s, table \"%s\", row %zu, column \"location\": ", source.c_str(), kLevelTable, row);
    };
    if (m_Levels.empty()) {
        Warn(source + ", table \"level\": the campaign has no levels");
        return;
    }
    // Locations are compared by address: equal pointers mean that level 1 did not start a location
    // of its own.
    if (m_TutorialLevel.m_Location == m_Levels.front().m_Location)
        Warn(where(0) + "the tutorial shares its location with level 1");
    // Each location of the map holds ten levels.
    size_t first = 0;
    while (first < m_Levels.size()) {
        // Extends the run while the next level points to the same location. If the first nine
        // levels share one, first is 0, last is 8 and the count is 9, which is reported at row 1;
        // the next run then starts at index 9.
        size_t last = first;
        while (last + 1 < m_Levels.size() && m_Levels[last + 1].m_Location == m_Levels[first].m_Location)
            ++last;
        size_t const count = last - first + 1;
        if (count != 10)
            Warn(where(first + 1)
                + Engine::FormatString("location %d holds %zu levels (%d to %d), 10 expected",
                    m_Levels[first].m_Location->m_Index, count, m_Levels[first].m_Number, m_Levels[last].m_Number));
        first = last + 1;
    }
    for (size_t index = 0; index < m_Levels.size(); ++index) {
        // Levels 5, 15 and 25 may be bonus levels; a bonus level numbered 20 is reported.
        if (m_Levels[index].m_IsBonus && m_Levels[index].m_Number % 10 != 5)
            Warn(Engine::FormatString("%s, table \"%s\", row %zu, column \"bonus\": level %d is a bonus level; bonus "
                                      "levels are numbered 5 mod 10",
                source.c_str(), kLevelTable, index + 1, m_Levels[index].m_Number));
    }
}

// Drops the levels and resets the tutorial along with the locations, since their records hold
// pointers into m_Locations that must not outlive it. Pointers that callers took from these
// containers are invalid afterwards.
void CCampaign::Clear()
{
    m_Levels.clear();
    m_TutorialLevel = CLevelInfo();
    m_CreationConfigs.clear();
    m_TutorialCreationConfig = CCreationConfig();
    m_Locations.clear();
    m_Trophies.clear();
    m_Medals.clear();
    m_TrophyRoomImages.clear();
    m_BonusAnimalImages.clear();
    for (auto& image : m_ShellScoreImages)
        image.reset();
    // Lets the next file with level rows supply the levels again.
    m_LevelSource.clear();
    m_Warnings.clear();
}

// Keeps each distinct message once, in the order of first appearance, and prints it at that
// moment. After Clear the same message is recorded and printed again.
void CCampaign::Warn(std::string const& message)
{
    for (std::string const& given : m_Warnings) {
        if (given == message)
            return;
    }
    m_Warnings.push_back(message);
    Engine::DebugPrint("%s\n", message.c_str());
}

}
