/*
 * Deals out the campaign's pearls as one count per level index, kept in m_PearlLevels.
 * LoadProperties fills the static settings, which Rebuild reads, so it has to run before a creator
 * is constructed for the settings to count. Rebuild first gives the starting level its fixed
 * pearls and then draws a level for each remaining pearl, location by location. A saved game
 * carries the finished list, so Load brings back the same counts without drawing again.
 */
#include "game/campaign/PearlCreator.h"

#include <algorithm>
#include <cstdio>

#include "engine/support/DebugPrint.h"
#include "engine/support/PathHelpers.h"
#include "game/campaign/Campaign.h"
#include "game/core/app/Random.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveLists.h"
#include "platform/ShellFolders.h"

namespace kelvo {

namespace {

    char const kTable[] = "pearl_creator";
    char const* const kColumns[] = { "pearls_per_location", "from_level" };
    char const kElement[] = "pearl_creator";
    char const* const kAttributes[] = { "pearl_levels" };

    constexpr int32_t kLevelsPerLocation = 10;
    // The fifth level of a location never gets a random pearl.
    constexpr int32_t kPlaceWithoutPearls = 4;
    constexpr int32_t kMostRandomPearls = 3;
    constexpr int32_t kFromLevelPearls = 2;

    // The flag belongs to the caller, so each place that reports has its own single message. The
    // message needs one %d for the value.
    void ReportOnce(bool& reported, char const* message, int32_t value)
    {
        if (reported)
            return;
        reported = true;
        Engine::DebugPrint(message, value);
    }

}

// At these zeros Rebuild draws no random pearls, and the starting level is clamped to 1.
int32_t CPearlCreator::m_PearlsPerLocation = 0;
int32_t CPearlCreator::m_FromLevel = 0;
bool CPearlCreator::s_LogEnabled = false;

CPearlCreator::CPearlCreator()
{
    Rebuild();
}

void CPearlCreator::Rebuild()
{
    int32_t const levels = CCampaign::GetLevelCount();
    // Clears the earlier distribution, so a second Rebuild replaces the counts and does not add to
    // them.
    m_PearlLevels.assign(static_cast<size_t>(std::max(levels, 0)), 0);
    if (levels <= 0)
        return;
    // The clamp needs an upper bound of at least 1, which the return above ensures.
    int32_t const fromLevel = std::clamp(m_FromLevel, 1, levels);
    if (fromLevel != m_FromLevel) {
        static bool reported = false;
        ReportOnce(
            reported, "The pearl creator's \"from_level\" %d lies outside the campaign; it is clamped\n", m_FromLevel);
    }
    m_PearlLevels[static_cast<size_t>(fromLevel - 1)] = kFromLevelPearls;

    std::vector<int32_t> candidates;
    int32_t const locations = CCampaign::GetLocationCount();
    // Stops before the last location; a campaign with a single location gets just the starting
    // level's pearls.
    for (int32_t location = 0; location + 1 < locations; ++location) {
        int32_t const base = kLevelsPerLocation * location;
        // The starting level's 2 pearls come out of the first location's share. With 6 per
        // location and starting level 3, index 2 holds 2 and 4 more are drawn from indices 3 and 5
        // to 9.
        int32_t const count = m_PearlsPerLocation - (location == 0 ? kFromLevelPearls : 0);
        int32_t const first = location == 0 ? fromLevel : 0;
        for (int32_t pearl = 0; pearl < count; ++pearl) {
            // Collected anew for each pearl, because the last draw may have brought a level to the
            // limit.
            candidates.clear();
            for (int32_t place = first; place < kLevelsPerLocation; ++place) {
                int32_t const level = base + place;
                // A location short of ten levels spreads over those it has.
                if (place != kPlaceWithoutPearls && level < levels
                    && m_PearlLevels[static_cast<size_t>(level)] < kMostRandomPearls)
                    candidates.push_back(level);
            }
            // Every usable level is full, so the rest of the share is dropped. Nine empty levels
            // take at most 27 pearls. The check also keeps the modulo below from dividing by zero.
            if (candidates.empty())
                break;
            ++m_PearlLevels[static_cast<size_t>(candidates[static_cast<size_t>(Rand()) % candidates.size()])];
        }
    }
    if (s_LogEnabled)
        WriteListing();
}

int32_t CPearlCreator::GetLevelPearls(int32_t level) const
{
    if (level < 0 || static_cast<size_t>(level) >= m_PearlLevels.size())
        return 0;
    return m_PearlLevels[static_cast<size_t>(level)];
}

std::string CPearlCreator::ListingPath()
{
    std::string const folder = Engine::GetAppDataFolder();
    return folder.empty() ? std::string() : folder + "pearls.txt";
}

void CPearlCreator::WriteListing() const
{
    std::string const path = ListingPath();
    // The folder is created before the file is opened. A failure here or in fopen just leaves the
    // listing out; the distribution stands.
    if (path.empty() || !plat::MakePrivateFolders(Engine::RemoveTrailingSlash(Engine::GetAppDataFolder())))
        return;
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return;
    // Levels are listed from 1, while the vector counts from 0.
    for (size_t level = 0; level < m_PearlLevels.size(); ++level)
        std::fprintf(file, "level %d: %d\n", static_cast<int>(level + 1), m_PearlLevels[level]);
    std::fclose(file);
}

int32_t CPearlCreator::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    return save::g_Writer->WriteRow(kElement, m_PearlLevels);
}

void CPearlCreator::Load(int32_t row)
{
    size_t count = 0;
    // Without a reader cells stays null, so that case ends in the same CDataError as an unknown
    // row. The count is checked before cells[0] is read.
    std::string const* cells = save::g_Reader ? save::g_Reader->FindRow(kElement, row, count) : nullptr;
    if (!cells || count < 1)
        throw CDataError("The saved game names pearl_creator row " + std::to_string(row) + ", which it does not hold");
    save::ReadIntListField(cells[0] + " ", m_PearlLevels);
}

void CPearlCreator::RegisterSaveType()
{
    save::RegisterType(
        kTypeId, nullptr, [](CXmlDataReader& reader) { save::DeclareColumns(reader, kElement, kAttributes); },
        [](CXmlDataWriter& writer) { save::DeclareColumns(writer, kElement, kAttributes); });
}

void CPearlCreator::DeclareProperties(CXmlDataReader& reader)
{
    save::DeclareColumns(reader, kTable, kColumns);
}

void CPearlCreator::LoadProperties(CXmlDataReader& reader, CApplication*)
{
    // An empty table leaves the settings as they were. New settings take effect at the next
    // Rebuild; existing distributions keep their counts.
    if (reader.GetRowCount(kTable) > 0)
        reader.GetRow(kTable, 0, m_PearlsPerLocation, m_FromLevel);
}

}
