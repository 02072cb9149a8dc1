// fontgen <folder> <name> <point size> [bold | boldgloss | boldoutline]: draws DejaVu Sans at the
// point size (96 dots per inch) into the glyph sheet <folder>/<name>.png and writes
// the image font descriptor <folder>/<name>.txt for it: every printable Windows-1252
// character, a main layer and a half-transparent black shadow layer drawn under
// it one pixel to the right and down. "boldgloss" draws only the gloss of the bold
// glyphs, their ink fading out from the line's top to below its middle, without a
// shadow: an overlay for text drawn in the bold font at the same size. "boldoutline" rings the bold glyphs, above
// their shadow, with a one-pixel outline in a dark shade of the text's colour, so that light text reads on light
// ground. The descriptor is 8-bit text. Exit 0 when
// both files are written, 1 when the face cannot be opened or a file not written,
// 2 on wrong arguments.
#include "engine/graphics/imagefile/PngCodec.h"
#include "platform/FontRasterizer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

char const* const kFamily = "DejaVu Sans";
constexpr int kSheetWidth = 512;
constexpr int kGap = 2; // between glyphs on the sheet, so stretched glyphs do not bleed

struct Glyph {
    unsigned char m_Code = 0;
    int m_Advance = 0;
    // The inked box: on the sheet, and relative to the pen and the line's top.
    int m_SheetX = 0;
    int m_SheetY = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_OffsetX = 0;
    int m_OffsetY = 0;
    std::vector<uint8_t> m_Coverage;
};

bool IsPrintable(int code)
{
    // The five unassigned codes of 0x80..0x9F have no character.
    bool unassigned = code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
    return (code >= 0x20 && code <= 0x7E) || (code >= 0x80 && !unassigned);
}

// A character as a quoted token of the description language: a quote is
// written twice, a backslash is escaped.
std::string Quoted(unsigned char code)
{
    if (code == '\'')
        return "''";
    if (code == '\\')
        return "'\\\\'";
    return std::string("'") + static_cast<char>(code) + "'";
}

Glyph Render(plat::FontRasterizer& rasterizer, unsigned char code)
{
    Glyph glyph;
    glyph.m_Code = code;
    std::string text(1, static_cast<char>(code));
    glyph.m_Advance = rasterizer.StringWidth(text);
    // A cell wide enough for overhangs on either side.
    int pad = rasterizer.GetHeight();
    int cellWidth = glyph.m_Advance + 2 * pad;
    int cellHeight = rasterizer.GetHeight() + 2 * pad;
    std::vector<uint8_t> cell(static_cast<size_t>(cellWidth) * cellHeight);
    rasterizer.RenderString(text, pad, pad + rasterizer.GetAscent(), cell.data(), cellWidth, cellHeight);

    int left = cellWidth, top = cellHeight, right = -1, bottom = -1;
    for (int y = 0; y < cellHeight; ++y) {
        for (int x = 0; x < cellWidth; ++x) {
            if (cell[static_cast<size_t>(y) * cellWidth + x] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return glyph; // nothing inked: a space
    glyph.m_Width = right - left + 1;
    glyph.m_Height = bottom - top + 1;
    glyph.m_OffsetX = left - pad;
    glyph.m_OffsetY = top - pad;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            glyph.m_Coverage.push_back(cell[static_cast<size_t>(y) * cellWidth + x]);
    }
    return glyph;
}

}

int main(int argc, char** argv)
{
    std::string const style = argc == 5 ? argv[4] : "";
    if (argc < 4 || argc > 5 || (argc == 5 && style != "bold" && style != "boldgloss" && style != "boldoutline")) {
        std::fprintf(stderr, "usage: fontgen <folder> <name> <point size> [bold | boldgloss | boldoutline]\n");
        return 2;
    }
    std::string folder = argv[1];
    std::string name = argv[2];
    int pointSize = std::atoi(argv[3]);
    bool bold = argc == 5;
    bool gloss = style == "boldgloss";
    bool outline = style == "boldoutline";
    if (pointSize < 1) {
        std::fprintf(stderr, "fontgen: the point size must be at least 1\n");
        return 2;
    }
    int pixelHeight = (pointSize * 96 + 36) / 72;
    auto rasterizer = plat::FontRasterizer::Open(kFamily, pixelHeight, bold, false, false);
    if (!rasterizer || rasterizer->GetFamilyName() != kFamily) {
        std::fprintf(stderr, "fontgen: %s is not installed (package fonts-dejavu-core)\n", kFamily);
        return 1;
    }

    // Glyphs are laid out in rows across the sheet.
    std::vector<Glyph> glyphs;
    int x = 0, y = 0, rowHeight = 0;
    for (int code = 0; code < 256; ++code) {
        if (!IsPrintable(code))
            continue;
        Glyph glyph = Render(*rasterizer, static_cast<unsigned char>(code));
        if (glyph.m_Width > 0) {
            if (x + glyph.m_Width > kSheetWidth) {
                x = 0;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            glyph.m_SheetX = x;
            glyph.m_SheetY = y;
            x += glyph.m_Width + kGap;
            rowHeight = std::max(rowHeight, glyph.m_Height);
        }
        glyphs.push_back(glyph);
    }
    int sheetHeight = y + rowHeight;

    // White ink whose alpha is the coverage, so a layer's colour tints it. The
    // gloss keeps the ink of the upper part of the line only, fading out
    // toward 0.6 of the ascent.
    ImageLib::Image sheet(kSheetWidth, sheetHeight);
    double const glossDepth = 0.6 * std::max(rasterizer->GetAscent(), 1);
    for (Glyph const& glyph : glyphs) {
        for (int row = 0; row < glyph.m_Height; ++row) {
            double const fade = gloss ? std::clamp(1.0 - (glyph.m_OffsetY + row) / glossDepth, 0.0, 1.0) : 1.0;
            for (int column = 0; column < glyph.m_Width; ++column) {
                uint32_t coverage
                    = static_cast<uint32_t>(glyph.m_Coverage[static_cast<size_t>(row) * glyph.m_Width + column] * fade);
                if (coverage != 0)
                    sheet.GetBits()[static_cast<size_t>(glyph.m_SheetY + row) * kSheetWidth + glyph.m_SheetX + column]
                        = (coverage << 24) | 0xFFFFFF;
            }
        }
    }
    std::string sheetPath = folder + "/" + name + ".png";
    if (!ImageLib::WritePNG(sheetPath.c_str(), &sheet)) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", sheetPath.c_str());
        return 1;
    }

    std::string chars, rects, offsets, widths;
    int column = 0;
    for (Glyph const& glyph : glyphs) {
        std::string separator = (column++ % 16 == 0) ? "\n  " : " ";
        chars += separator + Quoted(glyph.m_Code);
        rects += separator + "(" + std::to_string(glyph.m_SheetX) + " " + std::to_string(glyph.m_SheetY) + " "
            + std::to_string(glyph.m_Width) + " " + std::to_string(glyph.m_Height) + ")";
        offsets += separator + "(" + std::to_string(glyph.m_OffsetX) + " " + std::to_string(glyph.m_OffsetY) + ")";
        widths += separator + std::to_string(glyph.m_Advance);
    }
    std::string descriptor = "# " + std::string(kFamily) + (bold ? " Bold" : "") + (gloss ? " gloss" : "")
        + (outline ? " outline" : "") + ", " + std::to_string(pointSize) + " points (" + std::to_string(pixelHeight)
        + " pixels), drawn by tools/fontgen.\n" + "SetDefaultPointSize " + std::to_string(pointSize) + ";\n"
        + "CreateLayer Main;\n" + "LayerSetImage Main '" + name + ".png';\n" + "LayerSetPointSize Main "
        + std::to_string(pointSize) + ";\n" + "LayerSetAscent Main " + std::to_string(rasterizer->GetAscent()) + ";\n"
        + "LayerSetHeight Main " + std::to_string(rasterizer->GetHeight()) + ";\n" + "Define Chars (" + chars + ");\n"
        + "Define Rects (" + rects + ");\n" + "Define Offsets (" + offsets + ");\n" + "Define Widths (" + widths
        + ");\n" + "LayerSetImageMap Main Chars Rects;\n" + "LayerSetCharOffsets Main Chars Offsets;\n"
        + "LayerSetCharWidths Main Chars Widths;\n";
    if (!gloss)
        descriptor += std::string("# The shadow: the same glyphs in half-transparent black, under every main glyph.\n")
            + "CreateLayerFrom Shadow Main;\n" + "LayerSetColorMult Shadow (0 0 0 0.5);\n"
            + "LayerSetOffset Shadow (1 1);\n" + "LayerSetBaseOrder Shadow -1;\n";
    if (outline) {
        descriptor += "# The outline: the glyphs in a dark shade of the text's colour, a pixel off all round.\n";
        int const around[8][2]
            = { { -1, -1 }, { 0, -1 }, { 1, -1 }, { -1, 0 }, { 1, 0 }, { -1, 1 }, { 0, 1 }, { 1, 1 } };
        for (int i = 0; i < 8; ++i) {
            std::string const layer = "Outline" + std::to_string(i + 1);
            descriptor += "CreateLayerFrom " + layer + " Main;\n" + "LayerSetColorMult " + layer
                + " (0.1 0.2 0.35 1);\n" + "LayerSetOffset " + layer + " (" + std::to_string(around[i][0]) + " "
                + std::to_string(around[i][1]) + ");\n" + "LayerSetBaseOrder " + layer + " -1;\n";
        }
    }
    std::string descriptorPath = folder + "/" + name + ".txt";
    std::ofstream file(descriptorPath, std::ios::binary);
    file << descriptor;
    if (!file.flush()) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", descriptorPath.c_str());
        return 1;
    }
    std::printf("%s: %zu glyphs, sheet %d x %d\n", descriptorPath.c_str(), glyphs.size(), kSheetWidth, sheetHeight);
    return 0;
}
