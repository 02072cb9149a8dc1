#pragma once

#include <string>
#include <vector>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"

namespace kelvo {

class CXmlDataReader;

// One row of the table "loading_image": a picture of the loading screen, with
// the progress points where it fades and an optional text centred on it.
struct LoadingImageInfo {
    std::string m_Image;
    Engine::Vector2 m_Pos;
    // The progress (0 to 1) where the picture starts to fade out.
    float m_StartFadeOut = 0.0f;
    // The progress where it starts to fade in; above 0 it replaces the fade-out.
    float m_StartFadeIn = 0.0f;
    // The box the picture is stretched into; -1 in either means its own size.
    Engine::Vector2 m_Size;
    // May hold references to the string table ("$136").
    std::string m_Text;
    std::string m_Font;
    Engine::Color m_Color;
};

// The loading screen's pictures in row order: the rows of
// "properties\mainmenu.xml", then those of "properties\branches". The first row
// is the background.
extern std::vector<LoadingImageInfo> g_LoadingImages;

// Declares "loading_image" with its columns (image, pos, start_fade_out,
// start_fade_in, size, text, font, color) and their defaults.
void DeclareLoadingImageSchema(CXmlDataReader& reader);
// Appends the loaded rows of "loading_image" to g_LoadingImages in order.
void ReadLoadingImages(CXmlDataReader const& reader);

// Fills g_LoadingImages anew from the two property files in the current folder;
// a file that cannot be loaded adds nothing.
void LoadLoadingImages();

}
