#pragma once

#include "engine/graphics/Font.h"
#include "engine/graphics/MemoryImage.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class FontHost;
class FontData;
class FontLayer;
class Image;

// A layer of the font data in use at the font's current point size, scale and
// tags, with the glyph sheet it draws from.
class ActiveFontLayer {
public:
    ActiveFontLayer() = default;
    // A sheet the layer owns is copied, so that each copy owns its own.
    ActiveFontLayer(ActiveFontLayer const& other);
    ActiveFontLayer& operator=(ActiveFontLayer const&) = delete;
    virtual ~ActiveFontLayer() = default;

    FontLayer* m_BaseFontLayer = nullptr;
    // The base layer's own image, or the scaled sheet below.
    Image* m_ScaledImage = nullptr;
    std::unique_ptr<MemoryImage> m_OwnedImage;
    // The source rectangle of each glyph code in m_ScaledImage.
    Rect m_ScaledCharImageRects[256];
};

// A bitmap font described by a font descriptor. Copies share the descriptor's
// data. The font chooses the layers that apply to its point size and tags,
// scales their glyph sheets once, and draws strings glyph by glyph, several
// layers per character, in the order of the glyphs' draw orders across the
// whole string (so a shadow layer lies under every glyph of the main layer).
class ImageFont : public Font {
public:
    // Loads the descriptor; the font is always made, and the creator tests
    // m_FontData->m_Initialized.
    ImageFont(FontHost* host, std::string const& descriptorPath);
    // An image strip with a text file of widths; the image stays the caller's.
    ImageFont(Image* image, std::string const& widthFile);
    ImageFont(ImageFont const& other);
    ImageFont& operator=(ImageFont const&) = delete;
    ~ImageFont() override;

    int StringWidth(std::string const& text) override;
    int CharWidth(char character) override;
    int CharWidthKern(char character, char previous) override;
    void DrawString(
        Graphics* graphics, int x, int y, std::string const& text, Color const& color, Rect const& clipRect) override;
    std::unique_ptr<Font> Duplicate() const override;

    // Rebuilds the active layers and the metrics from the data.
    virtual void GenerateActiveFontLayers();
    // Draws the text with its baseline at y. The rectangles of the queued glyphs
    // and the width of the laid-out text are reported when asked for. The
    // context's own clip rectangle applies, not clipRect.
    virtual void DrawStringEx(Graphics* graphics, int x, int y, std::string const& text, Color const& color,
        Rect const& clipRect, std::vector<Rect>* drawnRects, int* width);
    virtual void SetPointSize(int pointSize);
    virtual int GetPointSize() { return m_PointSize; }
    virtual void SetScale(double scale);
    virtual int GetDefaultPointSize();
    // Adds the tag upper-cased; false when the text as passed is a tag already.
    virtual bool AddTag(std::string const& tag);
    virtual bool RemoveTag(std::string const& tag);
    // Compares the text as passed with the stored (upper-case) tags.
    virtual bool HasTag(std::string const& tag);
    // The definition of the name in the descriptor as text, or "".
    virtual std::string GetDefine(std::string const& name);
    // Brings the active layers up to date with the point size, scale and tags.
    virtual void Prepare();

    FontData* m_FontData = nullptr; // shared, counted
    int m_PointSize = 0;
    std::vector<std::string> m_TagVector;
    bool m_ActiveListValid = false;
    std::list<ActiveFontLayer> m_ActiveLayerList;
    double m_Scale = 1.0;

private:
    // A glyph of a laid-out string, placed as if the string were drawn at
    // (0, 0).
    struct PlacedGlyph {
        Image* m_Image = nullptr;
        int m_X = 0;
        int m_Y = 0;
        Rect m_SrcRect;
        int m_DrawMode = -1; // -1 keeps the context's
        Color m_Color;
    };
    // A string laid out at (0, 0): its glyphs in the order they are drawn,
    // the rectangles of the queued glyphs in the order they were queued, and
    // the width of the laid-out text.
    struct StringLayout {
        std::vector<PlacedGlyph> m_Glyphs;
        std::vector<Rect> m_Queued;
        int m_Width = 0;
    };
    struct LayoutKey {
        std::string m_Text;
        Color m_Color;
    };
    struct LayoutKeyView {
        std::string_view m_Text;
        Color const& m_Color;
    };
    struct LayoutKeyLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(A const& a, B const& b) const;
    };

    // The factor a layer's glyphs are drawn at.
    double LayerScale(FontLayer const& layer) const;
    // The layout of the text in the colour, from m_Layouts or laid out now;
    // the active layers are up to date and the font lock is held.
    StringLayout const& Layout(std::string const& text, Color const& color);

    // The strings drawn and measured lately: the widgets draw the same labels
    // every frame, and laying a string out reads the glyph and kerning tables
    // of every layer character by character. Both are forgotten whenever the
    // active layers are made again, and each is emptied when it grows past
    // kRememberedStrings (a string that changes every frame, such as a clock,
    // would otherwise keep every text it ever showed). Not copied with the
    // font: the layouts point into this font's glyph sheets.
    static constexpr size_t kRememberedStrings = 64;
    std::map<LayoutKey, StringLayout, LayoutKeyLess> m_Layouts;
    std::map<std::string, int, std::less<>> m_Widths;
};

}
