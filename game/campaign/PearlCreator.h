#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/save/SaveObject.h"

namespace kelvo {

class CApplication;
class CXmlDataReader;

// Decides once per game how many pearls each campaign level offers: the
// settings' first pearl level gets 2, and every location but the last spreads
// its "pearls_per_location" over its levels at random, at most 3 a level and
// none on a location's fifth level. Saved as the element "pearl_creator".
class CPearlCreator : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 117;

    // Builds a distribution at once (none while the campaign has no levels).
    CPearlCreator();

    // A new random distribution over the campaign's levels. "from_level" is
    // brought into 1 to the number of levels, and a location short of ten
    // levels spreads over the ones it has. With the log switch on, the result
    // is listed in "pearls.txt" in the per-user data folder.
    void Rebuild();
    // The pearls of the level index; 0 outside the distribution.
    int32_t GetLevelPearls(int32_t level) const;
    std::vector<int32_t> const& GetPearlLevels() const { return m_PearlLevels; }

    int32_t Save() override;
    // Throws CDataError for a row the save does not hold.
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void RegisterSaveType();

    // The property table "pearl_creator"; its first row gives the settings.
    static void DeclareProperties(CXmlDataReader& reader);
    static void LoadProperties(CXmlDataReader& reader, CApplication* application);

    // Where the listing goes; empty while there is no per-user data folder.
    static std::string ListingPath();

    static int32_t m_PearlsPerLocation;
    static int32_t m_FromLevel;
    // The game's log switch (the key "log" of section "debug" of game.ini),
    // handed over at start-up; off until then.
    static bool s_LogEnabled;

private:
    void WriteListing() const;

    // The pearls of each level by level index, one entry per campaign level.
    std::vector<int32_t> m_PearlLevels;
};

}
