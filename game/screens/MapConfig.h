#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"

namespace kelvo {

class CApplication;
class CXmlDataReader;

// What the map screen is made of, read once from "properties\gui.xml": the map
// pictures with the level range in which each shows, one dot per level and the
// layout and colours of the level window.
struct CMapConfig {
    // A row of "map_window_image". The level range is held as level indexes.
    struct CImageRecord {
        std::string m_Image;
        Engine::Vector2 m_Pos;
        int32_t m_From = 0;
        int32_t m_To = 0;
        // A still picture drawn above the dots instead of an animated one below.
        bool m_Front = false;
        std::string m_Anim;
        std::string m_Move;
        // How the picture melts when its location is completed.
        int32_t m_Melt = 4;
    };

    // A row of "map_window_dot": the dot's centre, its kind (0 small, 1 big,
    // other a star) and the picture inside it with its offset from the centre.
    struct CDotRecord {
        Engine::Vector2 m_Pos;
        int32_t m_Type = 0;
        std::string m_Image;
        Engine::Vector2 m_ImageOffset;
    };

    std::vector<CImageRecord> m_Images;
    std::vector<CDotRecord> m_Dots;

    // "config_map": the values used when the table has no row.
    Engine::Vector2 m_TextLevelNumberPos;
    Engine::Vector2 m_TextLevelScorePos;
    Engine::Color m_TextColor{ 0, 0, 0, 255 };
    int32_t m_GrayImageAlpha = 255;
    int32_t m_GrayImageLuminosity = 0;
    int32_t m_GrayImageSaturation = 0;
    Engine::Vector2 m_MedalStartCenterPos;
    int32_t m_MedalOffset = 0;
    Engine::Vector2 m_FishCenterPos;
    Engine::Color m_MedalDarkColor{ 255, 255, 255, 255 };
    Engine::Color m_FishDarkColor{ 255, 255, 255, 255 };
    std::string m_GameplayElementUnknown;

    // What the check found wrong with the map against the campaign (also printed).
    std::vector<std::string> m_Warnings;
};

// Declares "map_window_image", "map_window_dot" and "config_map"; every column
// reads as the empty text when a row leaves it out, except "melt" ("4").
void DeclareMapSchema(CXmlDataReader& reader);
// Replaces the map's configuration (CMap::s_Config) by the rows the reader
// holds. A picture's "from_level" and "to_level" are level numbers from 1; a
// "to_level" of 0 or less (or none) shows the picture up to the end of the
// campaign, so the campaign's levels must be read first.
void ReadMapConfig(CXmlDataReader& reader, CApplication* application);
// Warns when the map has fewer dots than the campaign has levels: the levels
// without a dot cannot be chosen on the map.
void CheckMapConfig();

}
