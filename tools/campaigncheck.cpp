// campaigncheck [--strict] <data folder>: loads the campaign of the data folder's
// property files as the game does and prints it: the levels with their grids,
// conditions, chance and weight totals, the tutorial, the locations with their
// scenery, paths and bonus animals, the bonus levels, the pearls a new game
// spreads for a fixed seed, and every warning the loader gave. A data error
// ends the load with its message and exit status 2; with --strict a warning
// does too.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "game/campaign/Campaign.h"
#include "game/campaign/ElementType.h"
#include "game/campaign/PearlCreator.h"
#include "game/core/app/Random.h"
#include "game/core/data/DataError.h"
#include "game/core/data/Properties.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/text/StringTable.h"

namespace {

// Fixed so that runs over the same data print the same spread; another seed changes that part of
// the output.
constexpr uint32_t kPearlSeed = 1;

using kelvo::CCampaign;

// The element table only limits the types a level may name: its rows are
// counted, their pictures are not loaded.
void CountElementTypes(kelvo::CXmlDataReader& reader, kelvo::CApplication*)
{
    // Grows the table instead of setting its size, so repeated calls add up: 5 types and 3 more
    // rows make 8. The new entries are default-made and only their number matters here.
    kelvo::g_ElementTypes.resize(kelvo::g_ElementTypes.size() + static_cast<size_t>(reader.GetRowCount("element")));
}

int OpenCells(CCampaign::CLevelInfo::LayerT const& layer)
{
    int count = 0;
    for (auto const& column : layer.cells) {
        // An open cell adds 1 and a closed one 0, since a bool converts to a number.
        for (bool const open : column)
            count += open;
    }
    return count;
}

// Joins the numbers with single spaces, {3, 5} giving "3 5". An empty list becomes "-", so its
// place in the output is never blank.
std::string Numbers(std::vector<int32_t> const& numbers)
{
    std::string text;
    for (int32_t const number : numbers)
        text += (text.empty() ? "" : " ") + std::to_string(number);
    return text.empty() ? "-" : text;
}

void PrintLevel(CCampaign::CLevelInfo const& level, int32_t index)
{
    // A level without a location prints -1. The strings made inside the call live until the call
    // ends, so their c_str() pointers stay valid while it prints.
    std::printf("level %d (index %d) \"%s\", location %d%s\n", level.m_Number, index,
        level.m_Name.GetResolved().c_str(), level.m_Location ? level.m_Location->m_Index : -1,
        level.m_IsBonus ? (", bonus level of " + std::to_string(level.m_Time) + " s").c_str() : "");
    for (size_t grid = 0; grid < level.m_Layers.size(); ++grid) {
        auto const& layer = level.m_Layers[grid];
        std::printf("  grid %zu at %d %d: %d cells", grid, layer.x, layer.y, OpenCells(layer));
        // A condition with layer 0 and percent 40 prints as "once grid 0 is 40% full"; a grid
        // without conditions ends after its cell count.
        for (auto const& condition : layer.conditions)
            std::printf(", once grid %d is %d%% full", condition.m_Layer, condition.m_Percent);
        std::printf("\n");
    }
    std::printf("  types");
    for (kelvo::ElementChance const& range : level.m_Chances.m_Ranges)
        std::printf(" %d [%d..%d]", range.m_Type, range.m_First, range.m_Last);
    std::printf(", chance total %d%s\n", level.m_Chances.m_Total, level.m_ChancesComputed ? " (computed)" : "");
    std::printf(
        "  motion %g %g, every %g ms; bonus weights", level.m_ElementVel, level.m_ElementAcc, level.m_CreateInterval);
    for (int32_t const weight : level.m_BonusChances)
        std::printf(" %d", weight);
    std::printf(", total %d\n", level.m_BonusChanceTotal);
    // Only a place of exactly four numbers counts as a pearl shell; other levels get no such line.
    if (level.m_ShellPlace.size() == 4)
        std::printf("  pearl shell at %s, times %d %d, values %s\n", Numbers(level.m_ShellPlace).c_str(),
            level.m_ShellTime1, level.m_ShellTime2, Numbers(level.m_ShellValues).c_str());
}

void PrintCampaign()
{
    std::printf("campaign: %d levels in %d locations\n", CCampaign::GetLevelCount(), CCampaign::GetLocationCount());
    // Compares addresses, not contents: the tutorial is printed only when the lookup for its index
    // leads to this very object.
    if (CCampaign::GetLevelInfo(CCampaign::kTutorialIndex) == &CCampaign::m_TutorialLevel)
        PrintLevel(CCampaign::m_TutorialLevel, CCampaign::kTutorialIndex);
    // The lookup's result is used unchecked, so it must give a level for every index below the
    // count.
    for (int32_t index = 0; index < CCampaign::GetLevelCount(); ++index)
        PrintLevel(*CCampaign::GetLevelInfo(index), index);

    for (CCampaign::CLocationInfo const& location : CCampaign::m_Locations) {
        std::string levels;
        for (CCampaign::CLevelInfo const& level : CCampaign::m_Levels) {
            // Levels point at their location, so the match is by address. The outer loop must
            // therefore walk the locations by reference; a copy would match no level.
            if (level.m_Location == &location)
                levels += " " + std::to_string(level.m_Number);
        }
        // The tutorial is put in front, so a location with levels 1 and 2 lists " 1001 1 2". Each
        // entry brings its own leading space, which is why the format has none after "levels".
        if (CCampaign::m_TutorialLevel.m_Location == &location)
            levels = " 1001" + levels;
        std::printf(
            "location %d \"%s\": levels%s\n", location.m_Index, location.m_Name.GetResolved().c_str(), levels.c_str());
        std::printf(
            "  depth %d, fire at %g %g, %zu images, %zu paths, %zu bonus paths, bonus animals \"%s\" (%d, %d)\n",
            location.m_LevelZ, location.m_FirePos.m_X, location.m_FirePos.m_Y, location.m_Images.size(),
            location.m_Paths.size(), location.m_BonusPaths.size(), location.m_BonusAnimals.c_str(),
            location.m_BonusAnimalCount1, location.m_BonusAnimalCount2);
        for (CCampaign::CLocationInfo::ImageT const& image : location.m_Images)
            std::printf("  image %s at %g %g, z %d, to level %d, melt %d, bonus %d%s%s\n", image.m_Image.c_str(),
                image.m_Pos.m_X, image.m_Pos.m_Y, image.m_Z, image.m_MaxLevel, image.m_Melt, image.m_Bonus,
                image.m_Waver.empty() ? "" : ", wavers", image.m_Oscillation.empty() ? "" : ", oscillates");
    }

    std::string bonus;
    // 64 bits wide, as the sum over many levels may outgrow the 32-bit range. The separate
    // tutorial object is not added in.
    int64_t chances = 0;
    int64_t weights = 0;
    for (CCampaign::CLevelInfo const& level : CCampaign::m_Levels) {
        if (level.m_IsBonus)
            bonus += " " + std::to_string(level.m_Number);
        chances += level.m_Chances.m_Total;
        weights += level.m_BonusChanceTotal;
    }
    std::printf("bonus levels:%s\n", bonus.empty() ? " none" : bonus.c_str());
    // The casts match %lld on platforms where int64_t is a plain long.
    std::printf("chance total %lld, bonus weight total %lld\n", static_cast<long long>(chances),
        static_cast<long long>(weights));
    std::printf("trophies %zu, medals %zu, trophy room images %zu\n", CCampaign::m_Trophies.size(),
        CCampaign::m_Medals.size(), CCampaign::m_TrophyRoomImages.size());

    // What a new game spreads, for a fixed seed of the game's generator.
    kelvo::SeedRandom(kPearlSeed);
    // Made after the seeding, so whatever it draws follows from the seed.
    kelvo::CPearlCreator pearls;
    std::string spread;
    int32_t total = 0;
    for (int32_t count : pearls.GetPearlLevels()) {
        spread += " " + std::to_string(count);
        total += count;
    }
    std::printf("pearls for seed %u: %d in all (first pearl level %d, %d a location):%s\n", kPearlSeed, total,
        kelvo::CPearlCreator::m_FromLevel, kelvo::CPearlCreator::m_PearlsPerLocation, spread.c_str());
}

}

int main(int argc, char** argv)
{
    bool strict = false;
    std::vector<char const*> folders;
    // The flag may stand before or after the folder. Everything else counts as a folder, so a
    // mistyped option next to a real folder makes two and ends in the usage text.
    for (int argument = 1; argument < argc; ++argument) {
        if (std::strcmp(argv[argument], "--strict") == 0)
            strict = true;
        else
            folders.push_back(argv[argument]);
    }
    if (folders.size() != 1) {
        std::fprintf(stderr, "usage: campaigncheck [--strict] <data folder>\n");
        return 1;
    }
    char const* folder = folders.front();
    std::error_code error;
    // The property paths are relative, like "properties/strings.xml" below, so the move into the
    // data folder has to come before loading. A folder that cannot be entered gives status 1, as
    // wrong usage does.
    std::filesystem::current_path(folder, error);
    if (error) {
        std::fprintf(stderr, "campaigncheck: %s: %s\n", folder, error.message().c_str());
        return 1;
    }

    // Each table is given its schema function, its loader and, for the campaign alone, a check.
    // The enum value picks the slot, so the order of these assignments does not matter.
    kelvo::PropertyHooks hooks;
    hooks[static_cast<size_t>(kelvo::PropertyTables::ElementTypes)]
        = { &kelvo::DeclareElementTypeSchema, &CountElementTypes, nullptr };
    hooks[static_cast<size_t>(kelvo::PropertyTables::Campaign)]
        = { &CCampaign::DeclareProperties, &CCampaign::Load, &CCampaign::Check };
    hooks[static_cast<size_t>(kelvo::PropertyTables::PearlCreator)]
        = { &kelvo::CPearlCreator::DeclareProperties, &kelvo::CPearlCreator::LoadProperties, nullptr };
    try {
        // Inside the try block, so an exception from the string table also ends in status 2.
        kelvo::CStringTable::Instance().Load("properties/strings.xml");
        // The application is null, as no game runs here; loaders hooked in above have to manage
        // without one.
        kelvo::CProperties properties(nullptr, hooks);
        properties.LoadAll();
    } catch (std::exception const& failure) {
        // The campaign is printed only after a full load, so a failed one leaves standard output
        // empty.
        std::fprintf(stderr, "campaigncheck: %s\n", failure.what());
        return 2;
    }

    PrintCampaign();
    std::printf("warnings: %zu\n", CCampaign::m_Warnings.size());
    for (std::string const& warning : CCampaign::m_Warnings)
        std::printf("  %s\n", warning.c_str());
    // The check comes after all printing, so a strict run still shows the whole campaign and every
    // warning. The first warning is repeated on the error stream; without the flag, warnings leave
    // the status at 0.
    if (strict && !CCampaign::m_Warnings.empty()) {
        std::fprintf(stderr, "campaigncheck: %s\n", CCampaign::m_Warnings.front().c_str());
        return 2;
    }
    return 0;
}
