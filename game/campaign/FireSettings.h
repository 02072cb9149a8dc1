#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/support/Vector2.h"

namespace kelvo {

class CApplication;
class CXmlDataReader;

// The highest fire level; the fire levels run from 0.
constexpr int32_t kMostFireLevel = 3;

// The fireplace's tuning, one row of the property table "fire": sprite ids of
// the flame, the fireplace and the wood per fire level, where fireplace and
// wood sit relative to the fire position, the out-time and the price of each
// fire level and the first level number that shows the wood. The fields are
// named after their columns; the per-level fields are indexed by the fire
// level minus one.
struct FireInfoT {
    std::string fireplace_image;
    std::string wood_image;
    std::string wood_light;
    int32_t wood_start_level = 0;
    Engine::Vector2 wood_offset;
    Engine::Vector2 fireplace_offset;
    int32_t delay_0 = 0;
    std::string image;
    std::string image_on;
    std::array<int32_t, 3> cost{};
    std::array<int32_t, 3> delay{};
    std::array<std::string, 3> wood_images;
    std::array<std::string, 3> fireplace_images;
};

// The "fire" table of the property files, read into m_Info while the property
// files load and only read afterwards (the fire sees it as CFire::m_Info).
class CFireSettings {
public:
    // Declares "fire" with its 21 columns; a second call replaces the first.
    static void DeclareProperties(CXmlDataReader& reader);
    // Reads every "fire" row of the file the reader holds into m_Info, so the
    // last row read wins; without rows the settings stay as they were.
    static void LoadProperties(CXmlDataReader& reader, CApplication* application);
    // Converts the row's 21 columns into info and returns how many it read: 0
    // when the reader holds nothing or the row does not exist.
    static int GetPropertiesRow(CXmlDataReader const& reader, std::string const& table, int32_t row, FireInfoT& info);

    static FireInfoT m_Info;
};

// The price in pearls of raising the fire to level 1, 2 or 3; 0 for any other
// level.
int32_t GetFireUpgradeCost(int32_t level);

}
