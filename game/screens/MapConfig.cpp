/*
 * Turns the rows of three tables into the static configuration the map screen works from. The
 * schema is declared first; ReadMapConfig then fills a local CMapConfig and moves it over
 * CMap::s_Config in one step, so a half-read configuration is not seen there. CheckMapConfig
 * compares the dots with the campaign, so it belongs after both have been read. A later read
 * replaces the whole structure, earlier warnings included.
 */
#include "game/screens/MapConfig.h"

#include <algorithm>

#include "engine/support/DebugPrint.h"
#include "engine/support/StringHelpers.h"
#include "game/campaign/Campaign.h"
#include "game/core/data/WindowDesc.h"
#include "game/core/data/XmlDataReader.h"
#include "game/screens/Map.h"

namespace kelvo {

namespace {

    char const kImageTable[] = "map_window_image";
    char const kDotTable[] = "map_window_dot";
    char const kConfigTable[] = "config_map";

    // GetRow is passed no column names, so the order here has to agree with the order of its
    // arguments in ReadMapConfig.
    char const* const kImageColumns[] = { "image", "pos", "from_level", "to_level", "front", "anim", "move", "melt" };
    char const* const kDotColumns[] = { "pos", "type", "image", "image_offset" };
    char const* const kConfigColumns[] = { "text_level_number_pos", "text_level_score_pos", "text_color",
        "gray_image_alpha", "gray_image_luminosity", "gray_image_saturation", "medal_start_center_pos", "medal_offset",
        "fish_center_pos", "medal_dark_color", "fish_dark_color", "gameplay_element_unknown" };

    template <size_t N>
    void Declare(CXmlDataReader& reader, char const* table, char const* const (&columns)[N])
    {
        reader.DefineTable(table);
        for (char const* column : columns)
            reader.DefineColumn(table, column, std::string(column) == "melt" ? "4" : "");
    }

}

void DeclareMapSchema(CXmlDataReader& reader)
{
    Declare(reader, kImageTable, kImageColumns);
    Declare(reader, kDotTable, kDotColumns);
    Declare(reader, kConfigTable, kConfigColumns);
}

void ReadMapConfig(CXmlDataReader& reader, CApplication*)
{
    CMapConfig config;
    for (int32_t row = 0; row < reader.GetRowCount(kImageTable); ++row) {
        // The reference is good for this pass of the loop; the next emplace_back may move the
        // records.
        CMapConfig::CImageRecord& image = config.m_Images.emplace_back();
        reader.GetRow(kImageTable, row, image.m_Image, image.m_Pos, image.m_From, image.m_To, image.m_Front,
            image.m_Anim, image.m_Move, image.m_Melt);
        // Level numbers from 1 become indexes from 0: a from_level of 11 gives 10, while 1, 0 or a
        // negative number gives 0.
        image.m_From = std::max(image.m_From - 1, 0);
        image.m_To -= 1;
        // A to_level of 20 has become 19, and 0 has become -1, which is replaced by the level
        // count. That is one past the last index on purpose: CMap::Progress returns the count
        // itself once the last level is won, and the picture must still show then.
        if (image.m_To < 0)
            image.m_To = CCampaign::GetLevelCount();
    }
    for (int32_t row = 0; row < reader.GetRowCount(kDotTable); ++row) {
        CMapConfig::CDotRecord& dot = config.m_Dots.emplace_back();
        reader.GetRow(kDotTable, row, dot.m_Pos, dot.m_Type, dot.m_Image, dot.m_ImageOffset);
    }
    // Rows write to the same fields, so the last one wins; without a row the defaults of
    // CMapConfig stand.
    for (int32_t row = 0; row < reader.GetRowCount(kConfigTable); ++row) {
        std::string textColor;
        std::string medalDarkColor;
        std::string fishDarkColor;
        reader.GetRow(kConfigTable, row, config.m_TextLevelNumberPos, config.m_TextLevelScorePos, textColor,
            config.m_GrayImageAlpha, config.m_GrayImageLuminosity, config.m_GrayImageSaturation,
            config.m_MedalStartCenterPos, config.m_MedalOffset, config.m_FishCenterPos, medalDarkColor, fishDarkColor,
            config.m_GameplayElementUnknown);
        config.m_TextColor = ParseColor(textColor);
        config.m_MedalDarkColor = ParseColor(medalDarkColor);
        config.m_FishDarkColor = ParseColor(fishDarkColor);
    }
    CMap::s_Config = std::move(config);
}

void CheckMapConfig()
{
    CMapConfig& config = CMap::s_Config;
    config.m_Warnings.clear();
    int32_t const dots = static_cast<int32_t>(config.m_Dots.size());
    int32_t const levels = CCampaign::GetLevelCount();
    if (dots >= levels)
        return;
    // With 18 dots for 20 levels the text names levels 19 to 20.
    std::string const warning = Engine::FormatString("properties\\gui.xml, table \"%s\": %d dots for %d levels; levels "
                                                     "%d to %d cannot be chosen on the map",
        kDotTable, dots, levels, dots + 1, levels);
    config.m_Warnings.push_back(warning);
    Engine::DebugPrint("%s\n", warning.c_str());
}

}
