#pragma once

#include "engine/graphics/Font.h"

#include <memory>
#include <string>

namespace plat {
class FontRasterizer;
}

namespace Engine {

class FontHost;

// A font of the system's installed faces, rendered on demand. The face is
// looked up by name (DejaVu Sans stands in for a face that is not installed)
// at the pixel height of the point size at the screen's resolution (the
// engine's own fonts) or at 96 dots per inch (the resource manager's). Every draw renders
// the text again, so system fonts suit short texts drawn rarely: overlays and
// default control captions. The game's own text uses image fonts.
class SysFont : public Font {
public:
    // The engine's own fonts. The character set is that of the face: text is
    // always Windows-1252. The application is not needed to measure or draw.
    SysFont(FontHost* host, std::string const& faceName, int pointSize, int charSet, bool bold, bool italic,
        bool underline);
    // The resource manager's fonts.
    SysFont(std::string const& faceName, int pointSize, bool bold, bool italic, bool underline);
    // A new face of the same description, with the same flags.
    SysFont(SysFont const& other);
    SysFont& operator=(SysFont const&) = delete;
    ~SysFont() override;

    int StringWidth(std::string const& text) override;
    // Renders the text into a new memory image of the text's width and the font's
    // height (shadow first, then the text in the colour's red, green and blue, the
    // alpha of each pixel from the coverage) and draws it with its top at the
    // baseline minus the ascent; on a display image, as the display's own text
    // drawing places it, one pixel lower. Nothing is drawn into the no-target
    // image.
    void DrawString(
        Graphics* graphics, int x, int y, std::string const& text, Color const& color, Rect const& clipRect) override;
    std::unique_ptr<Font> Duplicate() const override;

    // The pixel height asked of the face: the point size at 96 dots per inch.
    int GetPixelHeight() const { return m_PixelHeight; }

    // Before the text, the same text in black one pixel right and one down.
    bool m_DrawShadow = false;
    // Every pass drawn twice, the second one pixel to the right.
    bool m_SimulateBold = false;

private:
    void Init(std::string const& faceName, int pointSize, int dotsPerInch, bool bold, bool italic, bool underline);

    std::unique_ptr<plat::FontRasterizer> m_Rasterizer;
    std::string m_FaceName;
    int m_PixelHeight = 0;
    bool m_Bold = false;
    bool m_Italic = false;
    bool m_Underline = false;
};

}
