#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

struct FontFace;

// A system font face at one pixel size, rendered with FreeType. The face is
// found by family name through fontconfig; a name that no installed font
// carries falls back to DejaVu Sans. Text is the engine's 8-bit Windows-1252.
// Rendered glyphs are cached per face. Every operation may be called from any
// thread.
class FontRasterizer {
public:
    // The pixel height is the height of the em square (a character height, not a
    // cell height). Null when not even the fallback face can be opened.
    static std::unique_ptr<FontRasterizer> Open(
        std::string const& faceName, int pixelHeight, bool bold, bool italic, bool underline);
    // Starts reading fontconfig's configuration (tens of files) on a thread of
    // its own, so that a program's start can go on meanwhile; the first face
    // opened waits for it to finish. Only the first call does anything.
    static void PrepareInBackground();
    ~FontRasterizer();
    FontRasterizer(FontRasterizer const&) = delete;
    FontRasterizer& operator=(FontRasterizer const&) = delete;

    // Pixels from the top of a line to the baseline, and from the top to the bottom.
    int GetAscent() const { return m_Ascent; }
    int GetHeight() const { return m_Height; }
    // The family the face really has (the fallback's when the name was not found).
    std::string const& GetFamilyName() const { return m_FamilyName; }

    // The sum of the characters' advances.
    int StringWidth(std::string const& text);
    // Renders the text with its pen starting at (x, baselineY) into a coverage
    // mask of width × height bytes (0 none, 255 full); each pixel keeps the larger
    // of its old and the new coverage. Parts outside the mask are cut off.
    void RenderString(std::string const& text, int x, int baselineY, uint8_t* mask, int width, int height);

private:
    explicit FontRasterizer(std::unique_ptr<FontFace> face);

    std::unique_ptr<FontFace> m_Face;
    int m_Ascent = 0;
    int m_Height = 0;
    std::string m_FamilyName;
};

}
