#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/support/TRect.h"
#include "engine/support/Vector2.h"
#include "game/core/save/SaveObject.h"
#include "game/core/sprites/Image.h"

namespace kelvo {

class CApplication;
class CXmlDataReader;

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

// The "fire" table of the property files. The settings are read while the
// property files load and only read afterwards.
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

// What the fireplace keeps from one run of the game to the next, saved as the
// element "fire". The fireplace itself builds on it.
class CFireState : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 114;

    // The sprites start with the ids of the settings' fire level 0.
    CFireState();

    // Writes the four sprites' rows, then the fire's; returns the fire's row
    // index, 0 when the writer is closed.
    int32_t Save() override;
    // Reads the row; a sprite attribute that is missing keeps the sprite as it
    // is. The out-time left is brought into 0 to 1.5 times the delay (not a
    // number reads 0), so a damaged save cannot stop the fire's clock. Throws CDataError for a row the
    // save does not hold. The flame goes back to the settings' flame id.
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);
    static void RegisterSaveType();

    bool m_IsFaded = false;
    Engine::Vector2 m_Pos;
    Engine::Vector2 m_FirePos;
    Engine::TRect<int32_t> m_Rect;
    int32_t m_Delay = 0;
    CImage m_Image;
    CImage m_Fireplace;
    CImage m_Wood;
    CImage m_LightWood;
    bool m_IsLightWood = false;
    bool m_IsBonus = false;
    float m_DelayTimeLeft = 0.0f;
    float m_AddY = 0.0f;
    bool m_ManualDropFire = false;
    bool m_WoodEnabled = false;
};

}
