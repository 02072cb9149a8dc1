/*
 * Finds a font file for a family name, opens it with FreeType and draws 8-bit text into a coverage
 * mask. Open holds the library lock while FindFace tries the named family and then the fallback
 * family, with a fixed file path as the last resort. Measuring and drawing both go through
 * FontFace::Glyph, which renders a byte's glyph at first use and keeps it, under the face's own
 * lock. PrepareInBackground only reads fontconfig's configuration early; Open works without it.
 */
#include "platform/FontRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <fontconfig/fontconfig.h>
#include <pthread.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

namespace {

    // The fallback when fontconfig finds neither the named face nor DejaVu Sans.
    char const* const kFallbackFamily = "DejaVu Sans";
    char const* const kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    char const* const kFallbackBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // The Unicode character of a Windows-1252 byte; the five unassigned bytes map
    // to the control characters of the same value.
    char32_t Windows1252ToUnicode(uint8_t byte)
    {
        static constexpr char16_t kHighControls[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D,
            0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };
        // The table is indexed from 0x80, so byte 0x80 takes entry 0 (0x20AC) and 0x93 takes entry
        // 19 (0x201C). Outside this range the byte and the Unicode value are equal.
        if (byte >= 0x80 && byte < 0xA0)
            return kHighControls[byte - 0x80];
        return byte;
    }

    // FreeType's library object and fontconfig are shared by every face; opening
    // and closing faces goes through this lock.
    std::mutex& LibraryLock()
    {
        static std::mutex lock;
        return lock;
    }

    // Called with LibraryLock held. A failed initialization is remembered as null and not tried
    // again, so each later Open returns null too.
    FT_Library Library()
    {
        static FT_Library library = [] {
            FT_Library made = nullptr;
            if (FT_Init_FreeType(&made) != 0)
                made = nullptr;
            return made;
        }();
        return library;
    }

    bool SameFamily(std::string const& a, std::string const& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            // The casts matter where char is signed: tolower is undefined for negative values
            // other than EOF.
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    }

    // What a search hands to Open. m_Index picks one face in a file that holds several, and
    // m_Embolden asks for bold made by thickening the outlines.
    struct FaceFile {
        std::string m_Path;
        int m_Index = 0;
        std::string m_Family;
        bool m_Embolden = false;
    };

    // Reads fontconfig's configuration once; a second caller waits for the
    // first. It is freed at exit; no pattern outlives a search.
    bool FontconfigReady()
    {
        static bool const initialized = [] {
            if (!FcInit())
                return false;
            std::atexit(FcFini);
            return true;
        }();
        return initialized;
    }

    // The thread of PrepareInBackground, joined once it is done with, at exit.
    struct Preparation {
        // Destroying a std::thread that is still joinable would terminate the program.
        ~Preparation() { Finish(); }
        void Finish()
        {
            // Testing and joining happen under one lock, so two callers cannot both join the
            // thread.
            std::lock_guard<std::mutex> guard(m_Lock);
            if (m_Thread.joinable())
                m_Thread.join();
        }
        std::mutex m_Lock;
        std::thread m_Thread;
    };

    Preparation& ThePreparation()
    {
        static Preparation preparation;
        return preparation;
    }

    // Asks fontconfig for the face of that family; false when the best match it
    // offers carries another family name.
    bool FindFace(std::string const& family, bool bold, bool italic, FaceFile& found)
    {
        if (!FontconfigReady())
            return false;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<FcChar8 const*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // FcFontMatch expects both substitutions to have run: they apply the configuration's rules
        // and fill in the properties left unset.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // The match is the nearest font, not necessarily the one asked for: a request for Arial
        // may be offered Liberation Sans. The family check below turns that into a failure.
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match)
            return false;

        bool familyMatches = false;
        FcChar8* value = nullptr;
        // A font can carry several family names, for instance in different languages, so each is
        // compared until one fits.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
            if (SameFamily(reinterpret_cast<char const*>(value), family)) {
                familyMatches = true;
                found.m_Family = reinterpret_cast<char const*>(value);
                break;
            }
        }
        FcChar8* file = nullptr;
        if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            found.m_Path = reinterpret_cast<char const*>(file);
            FcPatternGetInteger(match, FC_INDEX, 0, &found.m_Index);
            FcBool embolden = FcFalse;
            FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
            found.m_Embolden = embolden == FcTrue;
        } else {
            familyMatches = false;
        }
        // The strings read above point into the match, so they had to be copied into found before
        // this.
        FcPatternDestroy(match);
        return familyMatches;
    }

}

// One rendered character of the cache.
struct CachedGlyph {
    bool m_Rendered = false;
    int m_Advance = 0;
    int m_Left = 0; // from the pen to the bitmap's left edge
    int m_Top = 0; // from the baseline up to the bitmap's top edge
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Coverage;
};

// One open FreeType face with its glyph cache. It owns m_Face. The destructor takes LibraryLock
// because closing a face changes the library object; that lock is not recursive, so a thread
// holding it must not destroy a FontFace.
struct FontFace {
    ~FontFace()
    {
        std::lock_guard<std::mutex> guard(LibraryLock());
        FT_Done_Face(m_Face);
    }

    // The caller holds m_Lock. The returned reference stays valid as long as the face, since the
    // cache is a fixed array.
    CachedGlyph const& Glyph(uint8_t byte)
    {
        CachedGlyph& glyph = m_Glyphs[byte];
        if (glyph.m_Rendered)
            return glyph;
        // Set before the work, so failures are cached as well: a glyph that cannot be loaded keeps
        // advance 0 and no bitmap, and one that only fails to render still moves the pen.
        glyph.m_Rendered = true;
        // A character the font lacks gives index 0, the font's own missing-glyph shape.
        FT_UInt index = FT_Get_Char_Index(m_Face, Windows1252ToUnicode(byte));
        if (FT_Load_Glyph(m_Face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0)
            return glyph;
        FT_GlyphSlot slot = m_Face->glyph;
        // Thickening also widens the advance, so it has to come before the advance is read and
        // before rendering.
        if (m_Embolden)
            FT_GlyphSlot_Embolden(slot);
        // Advances are in 1/64 pixel; adding 32 rounds to the nearest pixel: 620 (9.69 pixels)
        // gives 652 >> 6 = 10.
        glyph.m_Advance = static_cast<int>((slot->advance.x + 32) >> 6);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return glyph;
        FT_Bitmap const& bitmap = slot->bitmap;
        glyph.m_Left = slot->bitmap_left;
        glyph.m_Top = slot->bitmap_top;
        glyph.m_Width = static_cast<int>(bitmap.width);
        glyph.m_Height = static_cast<int>(bitmap.rows);
        glyph.m_Coverage.resize(static_cast<size_t>(glyph.m_Width) * glyph.m_Height);
        for (int row = 0; row < glyph.m_Height; ++row) {
            // FreeType's rows lie pitch bytes apart, which may be more than the width; the cached
            // copy is packed without padding.
            uint8_t const* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            std::copy(
                source, source + glyph.m_Width, glyph.m_Coverage.begin() + static_cast<ptrdiff_t>(row) * glyph.m_Width);
        }
        return glyph;
    }

    FT_Face m_Face = nullptr;
    bool m_Embolden = false;
    bool m_Underline = false;
    int m_UnderlineTop = 0; // below the baseline
    int m_UnderlineThickness = 1;
    std::mutex m_Lock; // guards the face and the cache
    std::array<CachedGlyph, 256> m_Glyphs;
};

void FontRasterizer::PrepareInBackground()
{
    static std::once_flag started;
    std::call_once(started, [] {
        Preparation& preparation = ThePreparation();
        // A child forked halfway would wait for ever on a reading whose thread
        // it does not have: a fork waits for the reading to end first.
        pthread_atfork([] { ThePreparation().Finish(); }, nullptr, nullptr);
        // The fork handler is registered before the thread exists, and this lock is held while the
        // thread is stored, so a fork in between waits in Finish and then joins it.
        std::lock_guard<std::mutex> guard(preparation.m_Lock);
        preparation.m_Thread = std::thread([] { FontconfigReady(); });
    });
}

std::unique_ptr<FontRasterizer> FontRasterizer::Open(
    std::string const& faceName, int pixelHeight, bool bold, bool italic, bool underline)
{
    std::lock_guard<std::mutex> guard(LibraryLock());
    FT_Library library = Library();
    if (!library)
        return nullptr;
    FaceFile file;
    if (!FindFace(faceName, bold, italic, file) && !FindFace(kFallbackFamily, bold, italic, file)) {
        // The reset drops anything a failed search left behind, such as a family name stored
        // before the file lookup failed.
        file = FaceFile();
        file.m_Path = bold ? kFallbackBoldFile : kFallbackFile;
        file.m_Family = kFallbackFamily;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.m_Path.c_str(), file.m_Index, &face) != 0)
        return nullptr;
    // Width 0 means the same as the height. The clamp keeps a negative height from turning into a
    // huge unsigned number.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, pixelHeight))) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }

    auto fontFace = std::make_unique<FontFace>();
    fontFace->m_Face = face;
    fontFace->m_Embolden = file.m_Embolden;
    fontFace->m_Underline = underline;
    FT_Size_Metrics const& metrics = face->size->metrics;
    if (FT_IS_SCALABLE(face)) {
        // The position is in font units and negative below the baseline. Scaled to 1/64 pixel, -90
        // >> 6 is -2, so the line starts 2 pixels below: the shift rounds the distance up.
        fontFace->m_UnderlineTop = static_cast<int>(-(FT_MulFix(face->underline_position, metrics.y_scale) >> 6));
        fontFace->m_UnderlineThickness
            = std::max(1, static_cast<int>((FT_MulFix(face->underline_thickness, metrics.y_scale) + 32) >> 6));
    }

    // metrics refers into the FreeType face and not into fontFace, so it can still be read after
    // this move.
    std::unique_ptr<FontRasterizer> rasterizer(new FontRasterizer(std::move(fontFace)));
    // Ascent and descent are each rounded up to whole pixels. An ascender of 700 gives 763 >> 6 =
    // 11, a descender of -150 gives 213 >> 6 = 3, and the height is 14.
    rasterizer->m_Ascent = static_cast<int>((metrics.ascender + 63) >> 6);
    rasterizer->m_Height = rasterizer->m_Ascent + static_cast<int>((-metrics.descender + 63) >> 6);
    rasterizer->m_FamilyName = file.m_Family;
    return rasterizer;
}

FontRasterizer::FontRasterizer(std::unique_ptr<FontFace> face)
    : m_Face(std::move(face))
{
}

// Defined here because deleting the FontFace needs its full type, which the header only declares.
FontRasterizer::~FontRasterizer() = default;

// No kerning is applied, so the result equals the distance RenderString moves its pen for the same
// text.
int FontRasterizer::StringWidth(std::string const& text)
{
    std::lock_guard<std::mutex> guard(m_Face->m_Lock);
    int width = 0;
    for (char c : text)
        width += m_Face->Glyph(static_cast<uint8_t>(c)).m_Advance;
    return width;
}

void FontRasterizer::RenderString(std::string const& text, int x, int baselineY, uint8_t* mask, int width, int height)
{
    std::lock_guard<std::mutex> guard(m_Face->m_Lock);
    auto plot = [&](int px, int py, uint8_t coverage) {
        if (px >= 0 && px < width && py >= 0 && py < height) {
            uint8_t& pixel = mask[static_cast<size_t>(py) * width + px];
            pixel = std::max(pixel, coverage);
        }
    };
    int pen = x;
    for (char c : text) {
        CachedGlyph const& glyph = m_Face->Glyph(static_cast<uint8_t>(c));
        for (int row = 0; row < glyph.m_Height; ++row) {
            for (int column = 0; column < glyph.m_Width; ++column) {
                // m_Top counts upwards while mask rows count downwards: with the baseline at 20
                // and a top of 12, the first row lands on 8.
                plot(pen + glyph.m_Left + column, baselineY - glyph.m_Top + row,
                    glyph.m_Coverage[static_cast<size_t>(row) * glyph.m_Width + column]);
            }
        }
        pen += glyph.m_Advance;
    }
    if (m_Face->m_Underline) {
        for (int row = 0; row < m_Face->m_UnderlineThickness; ++row) {
            // The line runs from the start to the final pen position, so it also covers spaces,
            // and an empty text gets none.
            for (int px = x; px < pen; ++px)
                plot(px, baselineY + m_Face->m_UnderlineTop + row, 255);
        }
    }
}

}
