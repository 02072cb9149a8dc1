/*
 * Measures and draws text with the layers of a shared FontData. Layers that suit the font's point
 * size and tags become active layers, each with a glyph sheet at the right scale. Changing the
 * size, scale or tags only marks that list as stale, and Prepare rebuilds it before the next
 * measurement or drawing. Drawing lays a string out once through a global queue sorted by glyph
 * order, remembers the result relative to the origin, and replays it at the wanted position. The
 * font lock covers the queue and the remembered layouts and widths, which a rebuild discards.
 */
#include "engine/fonts/ImageFont.h"

#include "engine/fonts/FontData.h"
#include "engine/graphics/Graphics.h"
#include "engine/support/CriticalSection.h"
#include "engine/support/StringHelpers.h"

#include <algorithm>
#include <tuple>

namespace Engine {

namespace {

    // One glyph waiting to be drawn.
    struct FontRenderCommand {
        // May be null when the layer has no image; such a glyph still takes part in the layout but
        // is left out of the drawing list.
        Image* m_Image = nullptr;
        int m_X = 0;
        int m_Y = 0;
        Rect m_SrcRect;
        int m_DrawMode = -1; // -1 keeps the context's
        Color m_Color;
        FontRenderCommand* m_Next = nullptr;
    };

    // A chain of commands of one order. Both pointers are null while it is empty, and the tail
    // lets a command be appended without walking the chain.
    struct OrderBucket {
        FontRenderCommand* m_Head = nullptr;
        FontRenderCommand* m_Tail = nullptr;
    };

    // The draw queue all image fonts share: glyphs are queued while a string is laid
    // out and drawn afterwards bucket by bucket, so that every glyph of a lower
    // order is drawn before any of a higher one. Nothing is allocated per glyph.
    struct FontRenderQueue {
        // Each character takes one command per active layer, so with two layers the pool lasts for
        // 2048 characters.
        static constexpr int kPoolSize = 4096;
        // One bucket per order from -128 to 127.
        static constexpr int kBucketCount = 256;

        CriticalSection m_Lock; // the font lock: guards the pool and the buckets
        FontRenderCommand m_Pool[kPoolSize];
        int m_PoolUsed = 0;
        OrderBucket m_Buckets[kBucketCount];

        void Clear()
        {
            // The commands themselves are not wiped here; Queue resets each one as it hands it
            // out. Pointers obtained before the call must not be used after it.
            m_PoolUsed = 0;
            std::fill(std::begin(m_Buckets), std::end(m_Buckets), OrderBucket());
        }

        // Null when the pool is used up.
        FontRenderCommand* Queue(int order)
        {
            if (m_PoolUsed == kPoolSize)
                return nullptr;
            FontRenderCommand* command = &m_Pool[m_PoolUsed++];
            *command = FontRenderCommand();
            // Order 0 lands in bucket 128. Orders outside the range share the end buckets, so 300
            // goes to 255 together with 127, and within that bucket the order of queueing decides.
            OrderBucket& bucket = m_Buckets[std::clamp(order + 128, 0, kBucketCount - 1)];
            // Appending at the tail keeps glyphs of equal order in the sequence in which they were
            // queued, so a later character or layer covers an earlier one.
            if (bucket.m_Tail)
                bucket.m_Tail->m_Next = command;
            else
                bucket.m_Head = command;
            bucket.m_Tail = command;
            return command;
        }
    };

    // One queue serves the fonts of the whole process as scratch space. Its contents mean
    // something only while the lock is held.
    FontRenderQueue gFontRenderQueue;

    int Truncate(double value)
    {
        // Cuts towards zero, not down: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int>(value);
    }

}

ActiveFontLayer::ActiveFontLayer(ActiveFontLayer const& other)
    : m_BaseFontLayer(other.m_BaseFontLayer)
    , m_ScaledImage(other.m_ScaledImage)
{
    std::copy(std::begin(other.m_ScaledCharImageRects), std::end(other.m_ScaledCharImageRects),
        std::begin(m_ScaledCharImageRects));
    // A scaled layer draws from a sheet it owns. Copying the pointer alone would leave this object
    // using the other's sheet, which disappears with it, so the sheet is copied and the pointer
    // moved to the copy. An unscaled layer goes on borrowing the image of its base layer.
    if (other.m_OwnedImage) {
        m_OwnedImage = std::make_unique<MemoryImage>(*other.m_OwnedImage);
        m_ScaledImage = m_OwnedImage.get();
    }
}

ImageFont::ImageFont(FontHost* host, std::string const& descriptorPath)
    : m_FontData(new FontData())
{
    // FontData starts with a count of 0, so the reference is taken right after it is made and
    // given back in the destructor.
    m_FontData->AddRef();
    m_FontData->Load(host, descriptorPath);
    // The default size is known only once the descriptor has been read, and it decides which
    // layers the next call activates.
    m_PointSize = m_FontData->m_DefaultPointSize;
    // When loading failed this does nothing, and the font stays usable with an empty layer list:
    // it measures 0 and draws nothing.
    GenerateActiveFontLayers();
    m_ActiveListValid = true;
}

ImageFont::ImageFont(Image* image, std::string const& widthFile)
    : m_FontData(new FontData())
{
    m_FontData->AddRef();
    m_FontData->LoadLegacy(image, widthFile);
    // The width file sets no point size, so this is 0. The single layer still becomes active,
    // since its limits of -1 admit size 0, and its own point size of 0 means it is not scaled by
    // size.
    m_PointSize = m_FontData->m_DefaultPointSize;
    GenerateActiveFontLayers();
    m_ActiveListValid = true;
}

// Copies share the FontData but have active layers of their own. A stale list is not worth
// copying, so the new font starts empty and builds it in its first Prepare. Remembered layouts are
// not taken over because they point at the other font's sheets.
ImageFont::ImageFont(ImageFont const& other)
    : Font(other)
    , m_FontData(other.m_FontData)
    , m_PointSize(other.m_PointSize)
    , m_TagVector(other.m_TagVector)
    , m_ActiveListValid(other.m_ActiveListValid)
    , m_ActiveLayerList(other.m_ActiveListValid ? other.m_ActiveLayerList : std::list<ActiveFontLayer>())
    , m_Scale(other.m_Scale)
{
    m_FontData->AddRef();
}

ImageFont::~ImageFont()
{
    m_FontData->Release();
}

std::unique_ptr<Font> ImageFont::Duplicate() const
{
    return std::make_unique<ImageFont>(*this);
}

// With a sheet drawn at 12 points, a font of 24 points and scale 1 gets the factor 2. A layer with
// point size 0 follows m_Scale alone.
double ImageFont::LayerScale(FontLayer const& layer) const
{
    if (layer.m_PointSize != 0)
        return m_PointSize * m_Scale / layer.m_PointSize;
    return m_Scale;
}

void ImageFont::GenerateActiveFontLayers()
{
    if (!m_FontData->m_Initialized)
        return;
    {
        // The remembered layouts hold pointers to the sheets, so they have to go before the active
        // layers that own those sheets are cleared.
        ScopedLock lock(gFontRenderQueue.m_Lock);
        m_Layouts.clear();
        m_Widths.clear();
    }
    m_ActiveLayerList.clear();
    m_Ascent = 0;
    m_Height = 0;
    m_AscentPadding = 0;
    m_LineSpacingOffset = 0;

    // Tells the first active layer apart for the two metrics below that may be negative or need a
    // minimum; starting those from 0 would let the 0 win.
    bool first = true;
    for (FontLayer& layer : m_FontData->m_FontLayerList) {
        // The upper limit needs its own test for -1, while a lower limit of -1 lets any size from
        // 0 up through without one.
        if (m_PointSize < layer.m_MinPointSize || (layer.m_MaxPointSize != -1 && m_PointSize > layer.m_MaxPointSize))
            continue;
        // A layer without required tags passes, because all_of is true for an empty list.
        bool hasRequired = std::all_of(layer.m_RequiredTags.begin(), layer.m_RequiredTags.end(),
            [&](std::string const& tag) { return std::count(m_TagVector.begin(), m_TagVector.end(), tag) > 0; });
        bool hasExcluded = std::any_of(m_TagVector.begin(), m_TagVector.end(), [&](std::string const& tag) {
            return std::count(layer.m_ExcludedTags.begin(), layer.m_ExcludedTags.end(), tag) > 0;
        });
        if (!hasRequired || hasExcluded)
            continue;

        m_ActiveLayerList.emplace_back();
        ActiveFontLayer& active = m_ActiveLayerList.back();
        // Points into the layer list of the shared FontData, which the font's reference keeps
        // alive.
        active.m_BaseFontLayer = &layer;
        double f = LayerScale(layer);
        // At the sheet's own size the image and rectangles are used as they are, which saves both
        // memory and a pass of scaling.
        if (m_Scale == 1.0 && (layer.m_PointSize == 0 || layer.m_PointSize == m_PointSize)) {
            active.m_ScaledImage = layer.m_Image.GetImage();
            for (int glyph = 0; glyph < 256; ++glyph)
                active.m_ScaledCharImageRects[glyph] = layer.m_CharData[glyph].m_ImageRect;
        } else {
            // Every glyph scaled once into a sheet of its own, side by side.
            int sheetWidth = 0;
            int sheetHeight = 0;
            for (int glyph = 0; glyph < 256; ++glyph) {
                Rect const& source = layer.m_CharData[glyph].m_ImageRect;
                // Width and height are cut to whole pixels, so a 7 by 15 glyph at factor 1.5
                // becomes 10 by 22. Its x is the sum of the widths before it, and the max keeps a
                // negative factor from producing a negative size.
                Rect scaled(sheetWidth, 0, std::max(0, Truncate(source.m_Width * f)),
                    std::max(0, Truncate(source.m_Height * f)));
                active.m_ScaledCharImageRects[glyph] = scaled;
                sheetWidth += scaled.m_Width;
                sheetHeight = std::max(sheetHeight, scaled.m_Height);
            }
            active.m_OwnedImage = std::make_unique<MemoryImage>();
            active.m_OwnedImage->Create(sheetWidth, sheetHeight);
            if (Image* layerImage = layer.m_Image.GetImage()) {
                Graphics graphics(active.m_OwnedImage.get());
                for (int glyph = 0; glyph < 256; ++glyph) {
                    graphics.DrawImageToRect(
                        layerImage, active.m_ScaledCharImageRects[glyph], layer.m_CharData[glyph].m_ImageRect);
                }
            }
            // Done after the last glyph has been drawn, when the sheet's pixels are final.
            active.m_OwnedImage->PaletteReduce();
            active.m_ScaledImage = active.m_OwnedImage.get();
        }

        int layerAscent = Truncate(layer.m_Ascent * f);
        // The default height, taken from the tallest glyph, steps in when the descriptor gave
        // none.
        int layerHeight = Truncate((layer.m_Height != 0 ? layer.m_Height : layer.m_DefaultHeight) * f);
        int layerAscentPadding = Truncate(layer.m_AscentPadding * f);
        int layerLineSpacingOffset = Truncate(layer.m_LineSpacingOffset * f);
        m_Ascent = std::max(m_Ascent, layerAscent);
        m_Height = std::max(m_Height, layerHeight);
        // The font takes the largest ascent, height and line spacing offset of its layers but the
        // smallest ascent padding.
        m_AscentPadding = first ? layerAscentPadding : std::min(m_AscentPadding, layerAscentPadding);
        m_LineSpacingOffset = first ? layerLineSpacingOffset : std::max(m_LineSpacingOffset, layerLineSpacingOffset);
        first = false;
    }
}

void ImageFont::Prepare()
{
    // Putting the rebuild off until here means that several changes in a row, such as a size and
    // two tags, cost one rebuild.
    if (!m_ActiveListValid) {
        GenerateActiveFontLayers();
        m_ActiveListValid = true;
    }
}

void ImageFont::SetPointSize(int pointSize)
{
    // The old layers and remembered strings stay until the next Prepare, so code that uses them
    // has to call it first.
    m_PointSize = pointSize;
    m_ActiveListValid = false;
}

void ImageFont::SetScale(double scale)
{
    m_Scale = scale;
    m_ActiveListValid = false;
}

int ImageFont::GetDefaultPointSize()
{
    return m_FontData->m_DefaultPointSize;
}

bool ImageFont::AddTag(std::string const& tag)
{
    if (HasTag(tag))
        return false;
    // Upper case matches the form in which the layers keep their tags.
    m_TagVector.push_back(StringToUpper(tag));
    m_ActiveListValid = false;
    return true;
}

bool ImageFont::RemoveTag(std::string const& tag)
{
    auto it = std::find(m_TagVector.begin(), m_TagVector.end(), StringToUpper(tag));
    if (it == m_TagVector.end())
        return false;
    m_TagVector.erase(it);
    m_ActiveListValid = false;
    return true;
}

bool ImageFont::HasTag(std::string const& tag)
{
    return std::find(m_TagVector.begin(), m_TagVector.end(), tag) != m_TagVector.end();
}

std::string ImageFont::GetDefine(std::string const& name)
{
    DataElement* definition = m_FontData->Dereference(name);
    // A name without a definition gives an empty string.
    return definition ? DescParser::DataElementToString(definition) : std::string();
}

// The advance of a character, including the adjustment for the one before it; a previous of 0
// means there is none. The kerning is found in the earlier glyph's record under the later glyph's
// code.
int ImageFont::CharWidthKern(char character, char previous)
{
    Prepare();
    uint8_t glyph = m_FontData->m_CharMap[static_cast<uint8_t>(character)];
    uint8_t before = m_FontData->m_CharMap[static_cast<uint8_t>(previous)];
    int widest = 0;
    for (ActiveFontLayer const& active : m_ActiveLayerList) {
        FontLayer const& layer = *active.m_BaseFontLayer;
        double f = LayerScale(layer);
        // Width and kerning are cut separately. At factor 1.5, width 10 and kerning -1 give 15 and
        // -1, so 14, where cutting the sum once would give 13.
        int width = Truncate(layer.m_CharData[glyph].m_Width * f);
        int kerning
            = previous != 0 ? Truncate((layer.m_CharData[before].m_KerningOffsets[glyph] + layer.m_Spacing) * f) : 0;
        // The widest layer decides. Because the search starts at 0, a kerning larger than the
        // width never makes the result negative.
        widest = std::max(widest, width + kerning);
    }
    return widest;
}

int ImageFont::CharWidth(char character)
{
    return CharWidthKern(character, 0);
}

int ImageFont::StringWidth(std::string const& text)
{
    if (text.empty())
        return 0;
    // Has to come before the search, because a rebuild throws away widths that belong to the old
    // layers.
    Prepare();
    ScopedLock lock(gFontRenderQueue.m_Lock);
    auto known = m_Widths.find(text);
    if (known != m_Widths.end())
        return known->second;
    int width = 0;
    char previous = 0;
    for (char character : text) {
        width += CharWidthKern(character, previous);
        previous = character;
    }
    // A full table is emptied as a whole instead of tracking which strings are still in use.
    if (m_Widths.size() >= kRememberedStrings)
        m_Widths.clear();
    m_Widths.emplace(text, width);
    return width;
}

void ImageFont::DrawString(
    Graphics* graphics, int x, int y, std::string const& text, Color const& color, Rect const& clipRect)
{
    DrawStringEx(graphics, x, y, text, color, clipRect, nullptr, nullptr);
}

// Compares stored keys and views in any mix, so that a search does not have to copy the text into
// a key. The colour is part of the key because the layout stores finished glyph colours.
template <typename A, typename B>
bool ImageFont::LayoutKeyLess::operator()(A const& a, B const& b) const
{
    auto tie = [](auto const& key) {
        Color const& c = key.m_Color;
        return std::tie(key.m_Text, c.m_Red, c.m_Green, c.m_Blue, c.m_Alpha);
    };
    // A stored key holds a string and a view holds a string_view, so both are converted to one
    // tuple type before they are compared.
    return std::tuple<std::string_view, int32_t, int32_t, int32_t, int32_t>(tie(a))
        < std::tuple<std::string_view, int32_t, int32_t, int32_t, int32_t>(tie(b));
}

// The caller has to hold the font lock and have called Prepare. The reference returned points into
// m_Layouts and is good only until that table is cleared.
ImageFont::StringLayout const& ImageFont::Layout(std::string const& text, Color const& color)
{
    auto known = m_Layouts.find(LayoutKeyView{ text, color });
    if (known != m_Layouts.end())
        return known->second;

    FontRenderQueue& queue = gFontRenderQueue;
    // The queue may still hold the commands of the last layout, possibly one of another font.
    queue.Clear();
    StringLayout layout;
    int pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t glyph = m_FontData->m_CharMap[static_cast<uint8_t>(text[i])];
        bool hasNext = i + 1 < text.size();
        uint8_t next = hasNext ? m_FontData->m_CharMap[static_cast<uint8_t>(text[i + 1])] : 0;
        // Each layer starts at the same pen position, and the furthest advance moves it on.
        // Starting from pen means a glyph 3 wide with kerning -5 leaves the pen in place instead
        // of pulling it back.
        int nextPen = pen;
        for (ActiveFontLayer const& active : m_ActiveLayerList) {
            FontLayer const& layer = *active.m_BaseFontLayer;
            FontLayerChar const& data = layer.m_CharData[glyph];
            double f = LayerScale(layer);
            // Kerning and spacing belong to the gap after this glyph, so the last character gets
            // neither.
            int kerning = hasNext ? data.m_KerningOffsets[next] + layer.m_Spacing : 0;
            int glyphX = 0;
            int glyphY = 0;
            int advance = 0;
            if (f == 1.0) {
                glyphX = pen + data.m_OffsetX + layer.m_OffsetX;
                glyphY = data.m_OffsetY - layer.m_Ascent + layer.m_OffsetY;
                advance = data.m_Width;
            } else {
                glyphX = pen + Truncate((data.m_OffsetX + layer.m_OffsetX) * f);
                // The position is relative to the baseline, so a top above it is negative. An
                // ascent of 11 without offsets at factor 1.5 gives -16. The parts are added before
                // scaling, so the fraction is cut only once.
                glyphY = -Truncate((layer.m_Ascent - data.m_OffsetY - layer.m_OffsetY) * f);
                advance = Truncate(data.m_Width * f);
                kerning = Truncate(kerning * f);
            }
            // With multiply 128, text 200 and add 10 the channel is 25600 / 255 = 100, plus 10, so
            // 110. Only the upper end is capped.
            auto channel = [](int multiply, int text, int add) { return std::min(255, multiply * text / 255 + add); };
            Color glyphColor(channel(layer.m_ColorMult.m_Red, color.m_Red, layer.m_ColorAdd.m_Red),
                channel(layer.m_ColorMult.m_Green, color.m_Green, layer.m_ColorAdd.m_Green),
                channel(layer.m_ColorMult.m_Blue, color.m_Blue, layer.m_ColorAdd.m_Blue),
                channel(layer.m_ColorMult.m_Alpha, color.m_Alpha, layer.m_ColorAdd.m_Alpha));

            FontRenderCommand* command = queue.Queue(data.m_Order + layer.m_BaseOrder);
            // The break leaves only the layer loop. Later characters find the pool full as well
            // and no longer move the pen, so the width covers just what was queued.
            if (!command)
                break; // the pool is used up: the rest of the string is not drawn
            command->m_Image = active.m_ScaledImage;
            command->m_X = glyphX;
            command->m_Y = glyphY;
            command->m_SrcRect = active.m_ScaledCharImageRects[glyph];
            command->m_DrawMode = layer.m_DrawMode;
            command->m_Color = glyphColor;
            // These rectangles stay in text order and include glyphs without an image, unlike
            // m_Glyphs, which follows the drawing order.
            layout.m_Queued.push_back(Rect(glyphX, glyphY, command->m_SrcRect.m_Width, command->m_SrcRect.m_Height));
            nextPen = std::max(nextPen, pen + advance + kerning);
        }
        pen = nextPen;
    }
    layout.m_Width = pen;
    // Walking the buckets upwards gives the drawing order. The commands are copied out because the
    // next layout reuses the pool.
    for (OrderBucket const& bucket : queue.m_Buckets) {
        for (FontRenderCommand const* command = bucket.m_Head; command; command = command->m_Next) {
            if (command->m_Image)
                layout.m_Glyphs.push_back(PlacedGlyph{ command->m_Image, command->m_X, command->m_Y, command->m_SrcRect,
                    command->m_DrawMode, command->m_Color });
        }
    }
    // Emptied before the new entry goes in, so the reference returned below is not affected.
    if (m_Layouts.size() >= kRememberedStrings)
        m_Layouts.clear();
    return m_Layouts.emplace(LayoutKey{ text, color }, std::move(layout)).first->second;
}

void ImageFont::DrawStringEx(Graphics* graphics, int x, int y, std::string const& text, Color const& color,
    Rect const& clipRect, std::vector<Rect>* drawnRects, int* width)
{
    // Held until the last glyph is drawn, since the layout used below lives in a table that the
    // lock guards. Prepare may take the same lock again on this thread, so it has to allow that.
    ScopedLock lock(gFontRenderQueue.m_Lock);
    if (drawnRects)
        drawnRects->clear();
    // Both outputs are still given defined values: the list is empty and the width 0.
    if (!m_FontData->m_Initialized) {
        if (width)
            *width = 0;
        return;
    }
    Prepare();
    StringLayout const& layout = Layout(text, color);
    if (drawnRects) {
        // The layout is relative to the origin, so the position is added here and one remembered
        // layout serves any place on the screen.
        for (Rect const& queued : layout.m_Queued)
            drawnRects->push_back(Rect(x + queued.m_X, y + queued.m_Y, queued.m_Width, queued.m_Height));
    }
    if (width)
        *width = layout.m_Width;

    bool tintImages = graphics->GetTintImages();
    // Tinting has to be on for the colour set before each glyph to reach the image; the caller's
    // setting is put back at the end.
    graphics->SetTintImages(true);
    Color savedColor = graphics->GetColor();
    for (PlacedGlyph const& glyph : layout.m_Glyphs) {
        // The mode is restored after each glyph, so one from a layer with a mode of its own does
        // not affect the next, which may want the context's.
        int drawMode = graphics->GetDrawMode();
        if (glyph.m_DrawMode != -1)
            graphics->SetDrawMode(glyph.m_DrawMode);
        graphics->SetColor(glyph.m_Color);
        graphics->DrawImageRegion(glyph.m_Image, x + glyph.m_X, y + glyph.m_Y, glyph.m_SrcRect);
        graphics->SetDrawMode(drawMode);
    }
    // The loop leaves the last glyph's colour in the context, so the caller's is put back.
    graphics->SetColor(savedColor);
    graphics->SetTintImages(tintImages);
}

}
