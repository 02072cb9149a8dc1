/*
 * Turns an image font's descriptor into layers, glyph records and a character map. Load has the
 * base parser read the descriptor; commands arrive in HandleCommand as parsed lists, are looked up
 * in a table, checked for their argument count and written into the FontData or one of its layers.
 * LoadLegacy fills the same structures from an image strip and a width file, without the table.
 * The layer list owns the layers and the name map points into it, so a layer has to stay in the
 * list while its name is in the map. Failures are reported through Error, and m_Initialized opens
 * the data for use.
 */
#include "engine/fonts/FontData.h"

#include "engine/fonts/FontHost.h"
#include "engine/fonts/StringToNumber.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/support/PathHelpers.h"
#include "engine/support/StringHelpers.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <numeric>

namespace Engine {

namespace {

    // The value is the position of the command's entry in kCommands, so a new command goes into
    // the same place in both. It also needs a branch in HandleCommand: whatever reaches the end of
    // that function is handled as a command with a list of characters and a list of integers.
    enum Command {
        CMD_DEFINE,
        CMD_CREATE_HORZ_SPAN_RECT_LIST,
        CMD_SET_DEFAULT_POINT_SIZE,
        CMD_SET_CHAR_MAP,
        CMD_CREATE_LAYER,
        CMD_CREATE_LAYER_FROM,
        CMD_LAYER_REQUIRE_TAGS,
        CMD_LAYER_EXCLUDE_TAGS,
        CMD_LAYER_POINT_RANGE,
        CMD_LAYER_SET_POINT_SIZE,
        CMD_LAYER_SET_HEIGHT,
        CMD_LAYER_SET_IMAGE,
        CMD_LAYER_SET_DRAW_MODE,
        CMD_LAYER_SET_COLOR_MULT,
        CMD_LAYER_SET_COLOR_ADD,
        CMD_LAYER_SET_ASCENT,
        CMD_LAYER_SET_ASCENT_PADDING,
        CMD_LAYER_SET_LINE_SPACING_OFFSET,
        CMD_LAYER_SET_OFFSET,
        CMD_LAYER_SET_CHAR_WIDTHS,
        CMD_LAYER_SET_SPACING,
        CMD_LAYER_SET_IMAGE_MAP,
        CMD_LAYER_SET_CHAR_OFFSETS,
        CMD_LAYER_SET_KERNING_PAIRS,
        CMD_LAYER_SET_BASE_ORDER,
        CMD_LAYER_SET_CHAR_ORDERS,
    };

    // The count is exact, since no command takes optional parameters. HandleCommand relies on it
    // before it reads its second and third arguments.
    struct CommandInfo {
        char const* m_Word;
        size_t m_ParamCount; // after the command word
    };

    // In the order of the Command values.
    constexpr CommandInfo kCommands[] = {
        { "Define", 2 },
        { "CreateHorzSpanRectList", 3 },
        { "SetDefaultPointSize", 1 },
        { "SetCharMap", 2 },
        { "CreateLayer", 1 },
        { "CreateLayerFrom", 2 },
        { "LayerRequireTags", 2 },
        { "LayerExcludeTags", 2 },
        { "LayerPointRange", 3 },
        { "LayerSetPointSize", 2 },
        { "LayerSetHeight", 2 },
        { "LayerSetImage", 2 },
        { "LayerSetDrawMode", 2 },
        { "LayerSetColorMult", 2 },
        { "LayerSetColorAdd", 2 },
        { "LayerSetAscent", 2 },
        { "LayerSetAscentPadding", 2 },
        { "LayerSetLineSpacingOffset", 2 },
        { "LayerSetOffset", 2 },
        { "LayerSetCharWidths", 3 },
        { "LayerSetSpacing", 2 },
        { "LayerSetImageMap", 3 },
        { "LayerSetCharOffsets", 3 },
        { "LayerSetKerningPairs", 3 },
        { "LayerSetBaseOrder", 2 },
        { "LayerSetCharOrders", 3 },
    };

    char const* const kInvalidType = "Invalid Paramater Type";

    bool SameWord(std::string const& a, char const* b)
    {
        // Both sides are brought to upper case, so "createlayer" in a descriptor finds
        // "CreateLayer".
        return StringToUpper(a) == StringToUpper(b);
    }

    // The text as one line: every run of line breaks becomes one space.
    std::string AsOneLine(std::string const& text)
    {
        std::string line;
        for (char c : text) {
            if (c == '\r' || c == '\n') {
                // A space is added only after something other than a space, so "a\r\n\r\nb" gives
                // "a b" and line breaks at the very start leave nothing.
                if (!line.empty() && line.back() != ' ')
                    line += ' ';
            } else {
                line += c;
            }
        }
        // Line breaks at the end of the text have left one space behind; it goes here, along with
        // spaces the text itself ended in.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        return line;
    }

}

FontData::FontData()
{
    // Each code starts out standing for itself, 0 to 255, so a descriptor only has to name the
    // characters it wants redirected.
    std::iota(m_CharMap, m_CharMap + 256, 0);
}

FontData::~FontData() = default;

void FontData::Release()
{
    // The count starts at 0, not 1, so an owner has to call AddRef before it may call Release. The
    // object deletes itself here and therefore has to come from new; the caller must not touch it
    // afterwards.
    if (--m_RefCount <= 0)
        delete this;
}

bool FontData::Error(std::string const& text)
{
    // The base class records the text first, without the header and line that are put around it
    // below for the reader.
    DescParser::Error(text);
    std::string message = m_FontErrorHeader + text;
    if (m_CurrentLineNum > 0)
        message += " on Line " + FormatString("%d:\r\n\r\n", m_CurrentLineNum) + m_CurrentLine;
    // A modal box would wait forever in a run without a display.
    if (m_Host && m_Host->CanShowPopup())
        m_Host->Popup(message);
    else
        plat::OutputDebugString((AsOneLine(message) + "\n").c_str());
    // The constant result lets a handler write "return Error(...)" to report and fail at once.
    return false;
}

bool FontData::Load(FontHost* host, std::string const& path)
{
    // Only a successful load closes this door. After a failed one m_Initialized is still false,
    // and a second call reads again on top of the layers and definitions that are already there.
    if (m_Initialized)
        return false;
    // The host, the error header and the source path have to be in place before LoadDescriptor,
    // because the commands run during it use them: LayerSetImage needs the host and the folder,
    // Error needs the header.
    m_Host = host;
    m_CurrentLine.clear();
    m_FontErrorHeader = "Font Descriptor Error in " + path + "\r\n";
    m_SourceFile = path;
    m_Initialized = LoadDescriptor(path);
    // True says that a load was attempted, not that it worked; a bad descriptor also ends here
    // with m_Initialized false.
    return true;
}

bool FontData::LoadLegacy(Image* image, std::string const& widthFile)
{
    if (m_Initialized)
        return false;
    // The layer is prepared as a local and copied into the list by AddLayer. An image that is not
    // a MemoryImage still lends its height below, but the layer then has no picture to draw from.
    FontLayer layer(this);
    if (auto* memoryImage = dynamic_cast<MemoryImage*>(image))
        layer.m_Image = memoryImage;
    int imageHeight = image ? image->GetHeight() : 0;
    // The ascent is the full strip height until the width file gives another, which places the
    // glyph tops that far above the baseline.
    layer.m_Ascent = imageHeight;
    layer.m_DefaultHeight = imageHeight;
    if (!AddLayer("", layer))
        return false;
    // From here on the copy in the list is the one to fill; changes to the local layer would be
    // lost.
    FontLayer& added = m_FontLayerList.back();

    FILE* file = plat::OpenFile(widthFile.c_str(), "r");
    if (!file)
        return false;
    m_SourceFile = widthFile;
    int spaceWidth = 0;
    // The ascent is optional. For a file starting "6 A 7" the first number gives a space width of
    // 6, the second fails on the letter and leaves the ascent alone, and the A is still there for
    // the loop below.
    if (std::fscanf(file, "%d%d", &spaceWidth, &added.m_Ascent) >= 1)
        added.m_CharData[static_cast<uint8_t>(' ')].m_Width = spaceWidth;

    // The glyphs sit side by side in the strip, so each starts where the widths before it end:
    // widths 8, 5 and 7 give x positions 0, 8 and 13. The sum is kept in 64 bits and clamped so
    // that it always fits the rectangle's int.
    long long x = 0;
    char character[2] = {};
    for (;;) {
        int width = 0;
        // "%1s" skips white space, which is why the space character cannot be listed here and has
        // its width at the top of the file. A character without a number after it is kept with
        // width 0; the loop ends when no further character can be read.
        if (std::fscanf(file, "%1s%d", character, &width) < 1)
            break;
        // The cast matters where char is signed: codes above 127 would otherwise be negative
        // indexes.
        FontLayerChar& glyph = added.m_CharData[static_cast<uint8_t>(character[0])];
        glyph.m_ImageRect = Rect(static_cast<int>(x), 0, width, imageHeight);
        glyph.m_Width = width;
        x = std::clamp<long long>(x + width, INT_MIN, INT_MAX);
    }

    // A letter without a glyph of its own borrows the other case's.
    for (int letter = 0; letter < 26; ++letter) {
        // Width 0 counts as having no glyph. Only the character map is changed, so both cases then
        // lead to one glyph record; when both or neither have a width, the two stay as they are.
        uint8_t upper = static_cast<uint8_t>('A' + letter);
        uint8_t lower = static_cast<uint8_t>('a' + letter);
        if (added.m_CharData[upper].m_Width == 0 && added.m_CharData[lower].m_Width != 0)
            m_CharMap[upper] = lower;
        else if (added.m_CharData[lower].m_Width == 0 && added.m_CharData[upper].m_Width != 0)
            m_CharMap[lower] = upper;
    }

    // Set last, after the widths and the map are complete, because ImageFont builds its layers
    // only from data marked as initialized.
    m_Initialized = true;
    std::fclose(file);
    return true;
}

bool FontData::GetLayer(DataElement const* element, FontLayer** layer)
{
    *layer = nullptr;
    // A list is refused without a report of its own, leaving the message to the caller; *layer is
    // already null by then.
    if (element->m_IsList)
        return false;
    // AddLayer stores the keys in upper case, so the name is brought to the same form before the
    // search.
    auto it = m_FontLayerMap.find(StringToUpper(static_cast<SingleDataElement const*>(element)->m_Value));
    if (it == m_FontLayerMap.end())
        return Error("Undefined Layer");
    *layer = it->second;
    return true;
}

bool FontData::DataToColor(DataElement const* element, Color* color)
{
    // A single element is one packed number. It is read as a signed int and converted bit for bit,
    // so -1 stands for 0xFFFFFFFF.
    if (!element->m_IsList) {
        int packed = 0;
        if (!StringToInt(static_cast<SingleDataElement const*>(element)->m_Value, &packed))
            return false;
        *color = Color::FromPackedARGB(static_cast<uint32_t>(packed));
        return true;
    }
    // The list form has to hold exactly four numbers, in the order red, green, blue, alpha.
    std::vector<double> values;
    if (!DataToDoubleVector(element, &values) || values.size() != 4)
        return false;
    // The fraction is cut off, so 0.5 gives 127. Nothing is limited to 0..255 here: 2 gives 510.
    // The clamp only keeps the value inside int, because converting a larger double would be
    // undefined.
    auto channel = [](double value) {
        return static_cast<int>(std::clamp(value * 255, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    };
    *color = Color(channel(values[0]), channel(values[1]), channel(values[2]), channel(values[3]));
    return true;
}

bool FontData::AddLayer(std::string const& name, FontLayer const& layer)
{
    // A std::list keeps its elements in place as it grows. The pointers in the name map depend on
    // that, and so does CreateLayerFrom, which passes in a reference to a layer of this same list.
    m_FontLayerList.push_back(layer);
    std::string key = StringToUpper(name);
    // The name keeps pointing at the layer that had it first.
    if (m_FontLayerMap.count(key))
        return Error("Layer Already Exists");
    m_FontLayerMap[key] = &m_FontLayerList.back();
    return true;
}

bool FontData::LayerSetImage(FontLayer* layer, std::string const& path)
{
    if (!m_Host)
        return Error("Failed to Load Image");
    // The path is resolved against the descriptor's own folder, so a font can be moved together
    // with its images.
    std::string fullPath = ResolvePath(path, GetFileDir(m_SourceFile));
    bool isNew = false;
    SharedImageHandle image = m_Host->GetSharedImage(fullPath, "", &isNew);
    if (!image.GetImage())
        return Error("Failed to Load Image");
    // An image that was already shared is left as it is; only the call that created it reduces its
    // palette.
    if (isNew)
        image.GetImage()->PaletteReduce();
    // Reached only when the image is there, so a failed load leaves the layer with the image it
    // had before.
    layer->m_Image = image;
    return true;
}

// Runs one command in three stages: commands that take no existing layer first, then those that
// set a property of a layer, then those that pair characters with values. The first element of the
// list has to be a single word, since it is read as one without a check.
bool FontData::HandleCommand(ListDataElement const& params)
{
    std::string const& word = static_cast<SingleDataElement const&>(*params.m_Values[0]).m_Value;
    auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
        [&](CommandInfo const& info) { return SameWord(word, info.m_Word); });
    if (found == std::end(kCommands))
        return Error("Unknown Command");
    // Past this check the arguments a command needs are present. Each table entry asks for at
    // least one, so the first can be taken without a test; the second and third are null only for
    // commands that do not use them.
    if (params.m_Values.size() - 1 != found->m_ParamCount)
        return Error("Invalid Number of Parameters");
    // The position in the table is the Command value, which holds only while the two are in the
    // same order.
    Command command = static_cast<Command>(found - std::begin(kCommands));
    DataElement const* first = params.m_Values[1].get();
    DataElement const* second = params.m_Values.size() > 2 ? params.m_Values[2].get() : nullptr;
    DataElement const* third = params.m_Values.size() > 3 ? params.m_Values[3].get() : nullptr;

    // These two helpers refuse a list and report nothing themselves, so each caller adds its own
    // error.
    auto toName = [](DataElement const* element, std::string* name) {
        if (element->m_IsList)
            return false;
        *name = StringToUpper(static_cast<SingleDataElement const*>(element)->m_Value);
        return true;
    };
    auto toInt = [](DataElement const* element, int* value) {
        return !element->m_IsList && StringToInt(static_cast<SingleDataElement const*>(element)->m_Value, value);
    };

    switch (command) {
    case CMD_DEFINE: {
        std::string name;
        // The name has to be a single word that does not itself read as an immediate value.
        if (!toName(first, &name) || IsImmediate(static_cast<SingleDataElement const*>(first)->m_Value))
            return Error(kInvalidType);
        // The value is settled at this point. A list has its contents resolved by GetValues, a
        // word naming an earlier definition is stored as a duplicate of it, and any other word is
        // stored as it stands.
        std::unique_ptr<DataElement> value;
        if (second->m_IsList) {
            auto list = std::make_unique<ListDataElement>();
            if (!GetValues(static_cast<ListDataElement const&>(*second), list.get()))
                return false;
            value = std::move(list);
        } else if (DataElement* definition = Dereference(static_cast<SingleDataElement const*>(second)->m_Value)) {
            value = definition->Duplicate();
        } else {
            value = second->Duplicate();
        }
        return StoreDefinition(name, std::move(value));
    }
    // Builds the rectangles of a row of glyphs from a start rectangle and a list of widths. With
    // (10, 0, 99, 20) and widths 8 and 5 it stores (10, 0, 8, 20) and (18, 0, 5, 20): each width
    // takes the place of the rectangle's own.
    case CMD_CREATE_HORZ_SPAN_RECT_LIST: {
        std::string name;
        std::vector<int> rect;
        std::vector<int> widths;
        if (!toName(first, &name) || !DataToIntVector(second, &rect) || rect.size() != 4
            || !DataToIntVector(third, &widths))
            return Error(kInvalidType);
        auto list = std::make_unique<ListDataElement>();
        // The running position is 64 bits wide because the widths are arbitrary ints; it is
        // clamped only when written out.
        long long x = rect[0];
        for (int width : widths) {
            auto entry = std::make_unique<ListDataElement>();
            // The numbers go back into text because the parser's single elements hold strings, so
            // the result can be used wherever a list written by hand could.
            for (long long value :
                { x, static_cast<long long>(rect[1]), static_cast<long long>(width), static_cast<long long>(rect[3]) })
                entry->m_Values.push_back(std::make_unique<SingleDataElement>(
                    FormatString("%d", static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)))));
            list->m_Values.push_back(std::move(entry));
            x += width;
        }
        return StoreDefinition(name, std::move(list));
    }
    case CMD_SET_DEFAULT_POINT_SIZE:
        if (!toInt(first, &m_DefaultPointSize))
            return Error(kInvalidType);
        return true;
    case CMD_CREATE_LAYER: {
        std::string name;
        if (!toName(first, &name))
            return Error(kInvalidType);
        AddLayer(name, FontLayer(this));
        return true; // a second layer of the same name stays, without a name
    }
    // The remaining commands leave this switch and are sorted out below.
    default: break;
    }

    // SetCharMap is the one remaining command that takes no layer first.
    if (command == CMD_SET_CHAR_MAP) {
        std::vector<std::string> from;
        std::vector<std::string> to;
        if (!DataToStringVector(first, &from) || !DataToStringVector(second, &to))
            return Error(kInvalidType);
        if (from.size() != to.size())
            return Error("List Size Mismatch");
        // Entries that are not single characters are passed over while the others still take
        // effect; the command then fails at the end, so one bad entry reports an error without
        // hiding the rest.
        bool skipped = false;
        for (size_t i = 0; i < from.size(); ++i) {
            if (from[i].size() != 1 || to[i].size() != 1) {
                skipped = true;
                continue;
            }
            // The map is followed one step only. With a to b and b to c, the text character a
            // draws glyph b.
            m_CharMap[static_cast<uint8_t>(from[i][0])] = static_cast<uint8_t>(to[i][0]);
        }
        return skipped ? Error(kInvalidType) : true;
    }

    if (command == CMD_CREATE_LAYER_FROM) {
        std::string name;
        FontLayer* source = nullptr;
        if (!toName(first, &name) || !GetLayer(second, &source))
            return Error(kInvalidType);
        // The copy takes the source as it stands at this moment, image, tags and glyph records
        // included. Later commands on either layer do not reach the other.
        AddLayer(name, *source);
        return true;
    }

    // From here on the first argument is the name of a layer that an earlier command has created.
    FontLayer* layer = nullptr;
    if (!GetLayer(first, &layer))
        return Error(kInvalidType);

    switch (command) {
    case CMD_LAYER_REQUIRE_TAGS:
    case CMD_LAYER_EXCLUDE_TAGS: {
        std::vector<std::string> tags;
        if (!DataToStringVector(second, &tags))
            return Error(kInvalidType);
        // Repeated commands add to the tags already there. They are stored in upper case, the form
        // in which ImageFont::AddTag keeps the font's tags for comparison.
        auto& into = command == CMD_LAYER_REQUIRE_TAGS ? layer->m_RequiredTags : layer->m_ExcludedTags;
        for (std::string const& tag : tags)
            into.push_back(StringToUpper(tag));
        return true;
    }
    case CMD_LAYER_POINT_RANGE: {
        int minimum = 0;
        int maximum = 0;
        if (!toInt(second, &minimum) || !toInt(third, &maximum))
            return Error(kInvalidType);
        // Both numbers are read before either is stored, so a bad maximum leaves the old range
        // whole.
        layer->m_MinPointSize = minimum;
        layer->m_MaxPointSize = maximum;
        return true;
    }
    case CMD_LAYER_SET_IMAGE: {
        std::string path;
        if (!DataToString(second, &path))
            return Error(kInvalidType);
        return LayerSetImage(layer, path);
    }
    case CMD_LAYER_SET_DRAW_MODE: {
        int mode = 0;
        // Only the two real modes can be chosen. The initial -1, which keeps the drawing context's
        // mode, cannot be set again by a descriptor.
        if (!toInt(second, &mode) || (mode != 0 && mode != 1))
            return Error(kInvalidType);
        layer->m_DrawMode = mode;
        return true;
    }
    case CMD_LAYER_SET_COLOR_MULT:
    case CMD_LAYER_SET_COLOR_ADD: {
        Color color;
        if (!DataToColor(second, &color))
            return Error(kInvalidType);
        (command == CMD_LAYER_SET_COLOR_MULT ? layer->m_ColorMult : layer->m_ColorAdd) = color;
        return true;
    }
    case CMD_LAYER_SET_OFFSET: {
        std::vector<int> offset;
        if (!DataToIntVector(second, &offset) || offset.size() != 2)
            return Error(kInvalidType);
        layer->m_OffsetX = offset[0];
        layer->m_OffsetY = offset[1];
        return true;
    }
    case CMD_LAYER_SET_POINT_SIZE:
    case CMD_LAYER_SET_HEIGHT:
    case CMD_LAYER_SET_ASCENT:
    case CMD_LAYER_SET_ASCENT_PADDING:
    case CMD_LAYER_SET_LINE_SPACING_OFFSET:
    case CMD_LAYER_SET_SPACING:
    case CMD_LAYER_SET_BASE_ORDER: {
        int value = 0;
        if (!toInt(second, &value))
            return Error(kInvalidType);
        // Seven commands differ only in the int they write, so a pointer to member picks the
        // field. The last arm has no test of its own: a command added to the cases above without
        // an arm here would write m_BaseOrder.
        int FontLayer::*field = command == CMD_LAYER_SET_POINT_SIZE ? &FontLayer::m_PointSize
            : command == CMD_LAYER_SET_HEIGHT                       ? &FontLayer::m_Height
            : command == CMD_LAYER_SET_ASCENT                       ? &FontLayer::m_Ascent
            : command == CMD_LAYER_SET_ASCENT_PADDING               ? &FontLayer::m_AscentPadding
            : command == CMD_LAYER_SET_LINE_SPACING_OFFSET          ? &FontLayer::m_LineSpacingOffset
            : command == CMD_LAYER_SET_SPACING                      ? &FontLayer::m_Spacing
                                                                    : &FontLayer::m_BaseOrder;
        layer->*field = value;
        return true;
    }
    default: break;
    }

    // The commands that walk a list of characters beside a list of values.
    std::vector<std::string> chars;
    if (!DataToStringVector(second, &chars))
        return Error(kInvalidType);
    // As in SetCharMap, malformed entries are passed over, the others are applied, and the command
    // fails once the lists have been walked.
    bool skipped = false;

    if (command == CMD_LAYER_SET_IMAGE_MAP || command == CMD_LAYER_SET_CHAR_OFFSETS) {
        ListDataElement values;
        if (!DataToList(third, &values))
            return Error(kInvalidType);
        if (chars.size() != values.m_Values.size())
            return Error("List Size Mismatch");
        // The image has to be set before the image map, because the rectangles are checked against
        // its size. Character offsets need no image.
        MemoryImage* image = layer->m_Image.GetImage();
        if (command == CMD_LAYER_SET_IMAGE_MAP && !image)
            return Error("Layer image not set");
        for (size_t i = 0; i < chars.size(); ++i) {
            std::vector<int> numbers;
            size_t wanted = command == CMD_LAYER_SET_IMAGE_MAP ? 4 : 2;
            if (chars[i].size() != 1 || !DataToIntVector(values.m_Values[i].get(), &numbers)
                || numbers.size() != wanted) {
                skipped = true;
                continue;
            }
            // The character is used directly as a glyph code and does not go through m_CharMap,
            // while text is mapped before it reaches these records.
            FontLayerChar& glyph = layer->m_CharData[static_cast<uint8_t>(chars[i][0])];
            if (command == CMD_LAYER_SET_CHAR_OFFSETS) {
                glyph.m_OffsetX = numbers[0];
                glyph.m_OffsetY = numbers[1];
                continue;
            }
            Rect rect(numbers[0], numbers[1], numbers[2], numbers[3]);
            // On an image 64 pixels wide, x 60 with width 4 just fits and width 5 is refused. The
            // sums are made in 64 bits so that two large ints cannot wrap around and pass. This
            // error stops the command at once; rectangles set before it stay.
            if (rect.m_X < 0 || rect.m_Y < 0 || rect.m_Width < 0 || rect.m_Height < 0
                || static_cast<long long>(rect.m_X) + rect.m_Width > image->GetWidth()
                || static_cast<long long>(rect.m_Y) + rect.m_Height > image->GetHeight())
                return Error("Image rectangle out of bounds");
            glyph.m_ImageRect = rect;
        }
        if (command == CMD_LAYER_SET_IMAGE_MAP) {
            // Looks at the layer's 256 records, not only those named here. A glyph 20 high with a
            // y offset of -3 counts as 17, so offsets have a say in the default height only if
            // they were set before the image map.
            long long tallest = 0;
            for (FontLayerChar const& glyph : layer->m_CharData)
                tallest = std::max(tallest, static_cast<long long>(glyph.m_ImageRect.m_Height) + glyph.m_OffsetY);
            layer->m_DefaultHeight = static_cast<int>(std::min<long long>(tallest, INT_MAX));
        }
        return skipped ? Error(kInvalidType) : true;
    }

    std::vector<int> values;
    if (!DataToIntVector(third, &values))
        return Error(kInvalidType);
    if (chars.size() != values.size())
        return Error("List Size Mismatch");
    // A kerning entry names two characters: "AV" sets the adjustment in A's record that applies
    // when V follows.
    size_t wanted = command == CMD_LAYER_SET_KERNING_PAIRS ? 2 : 1;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].size() != wanted) {
            skipped = true;
            continue;
        }
        // Kerning keeps the low eight bits as a signed value: -3 stays -3, while 200 becomes -56.
        // Useful adjustments therefore lie between -128 and 127.
        FontLayerChar& glyph = layer->m_CharData[static_cast<uint8_t>(chars[i][0])];
        if (command == CMD_LAYER_SET_CHAR_WIDTHS)
            glyph.m_Width = values[i];
        else if (command == CMD_LAYER_SET_CHAR_ORDERS)
            glyph.m_Order = values[i];
        else
            glyph.m_KerningOffsets[static_cast<uint8_t>(chars[i][1])] = static_cast<int8_t>(values[i] & 0xFF);
    }
    return skipped ? Error(kInvalidType) : true;
}

}
