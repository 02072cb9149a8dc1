/*
 * Builds the catalogue of element types from property data and hands out its records.
 * DeclareElementTypeSchema names the tables and columns, then ReadElementTypes turns each row into
 * a record through ReadRow, which parses the shapes, looks up images and derives the silhouette
 * and extent. Offsets are laid over the finished records afterwards. The state is one global
 * vector that grows with each ReadElementTypes call, so CheckElementTypeCount makes sense only
 * after the last of them. The offsets can be written back out as XML when logging is on.
 */
#include "game/campaign/ElementType.h"

#include <cctype>
#include <cstdio>

#include "engine/graphics/MemoryImage.h"
#include "engine/support/DebugPrint.h"
#include "engine/support/PathHelpers.h"
#include "game/core/app/Application.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/sprites/Image.h"
#include "platform/AtomicFile.h"
#include "platform/ShellFolders.h"

namespace kelvo {

// Never destroyed: the depth images must not outlive the display at exit.
std::vector<ElementTypeRecord>& g_ElementTypes = *new std::vector<ElementTypeRecord>();

namespace {

    char const kElementTable[] = "element";
    char const kOffsetTable[] = "element_offset";
    char const kDepthImage[] = "IMAGE_DEPTH_ALFA";

    // The columns of "element" in reading order, with the defaults that are not
    // the empty text.
    struct ColumnInfo {
        char const* m_Name;
        char const* m_Default;
    };
    ColumnInfo const kElementColumns[] = {
        { "grid1", "" },
        { "grid2", "" },
        { "grid3", "" },
        { "grid4", "" },
        { "grid5", "" },
        { "grid6", "" },
        { "center1", "" },
        { "center2", "" },
        { "center3", "" },
        { "center4", "" },
        { "center5", "" },
        { "center6", "" },
        { "_center1", "" },
        { "_center2", "" },
        { "_center3", "" },
        { "_center4", "" },
        { "_center5", "" },
        { "_center6", "" },
        { "size1", "" },
        { "size2", "" },
        { "size3", "" },
        { "size4", "" },
        { "size5", "" },
        { "size6", "" },
        { "image", "" },
        { "image_center", "0 0" },
        { "positions", "6" },
        { "score", "" },
        { "sink_depth", "" },
        { "group", "" },
        { "color", "" },
    };
    char const* const kOffsetColumns[] = { "offset1", "offset2", "offset3", "offset4", "offset5", "offset6" };

    // Rows count from 0 in the code but from 1 in the message, so row 0 is reported as "row 1".
    [[noreturn]] void ThrowRowError(
        CXmlDataReader const& reader, int32_t row, char const* column, std::string const& what)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "row %d", static_cast<int>(row) + 1);
        throw CDataError(reader.GetSourceName() + ", \"element\" " + text + ", column \"" + column + "\": " + what);
    }

    // Every run of decimal digits in the text, in order.
    std::vector<int32_t> DigitRuns(std::string const& text)
    {
        // Signs and separators only end a run: "255, 128,0" gives 255, 128 and 0, while "-5" gives
        // 5. Text without digits gives an empty list, which the caller must handle.
        std::vector<int32_t> numbers;
        size_t index = 0;
        while (index < text.size()) {
            if (!std::isdigit(static_cast<unsigned char>(text[index]))) {
                ++index;
                continue;
            }
            int64_t value = 0;
            while (index < text.size() && std::isdigit(static_cast<unsigned char>(text[index]))) {
                // Stops accumulating once the value reaches the int32 maximum, so even a very long
                // run cannot overflow the 64-bit value. The remaining digits are still consumed,
                // and the push below clamps the result.
                if (value < INT32_MAX)
                    value = value * 10 + (text[index] - '0');
                ++index;
            }
            numbers.push_back(static_cast<int32_t>(value < INT32_MAX ? value : INT32_MAX));
        }
        return numbers;
    }

    // The silhouette: each pixel of cel 0 of the type image that is not fully
    // transparent takes the depth picture's pixel at the same (x, y); pixels
    // outside the depth picture stay transparent.
    std::shared_ptr<Engine::MemoryImage> MakeDepthImage(Engine::Image* typeImage, int width, int height)
    {
        auto depth = std::make_shared<Engine::MemoryImage>();
        depth->Create(width, height);
        auto* source = dynamic_cast<Engine::MemoryImage*>(typeImage);
        // A dynamic_cast of null yields null, so a missing depth picture and an image of another
        // class both end in the early return, with a depth image of the right size that received
        // no pixels.
        auto* colours = dynamic_cast<Engine::MemoryImage*>(FindImageResource(kDepthImage));
        if (!source || !colours)
            return depth;
        uint32_t const* sourceBits = source->GetBits();
        uint32_t const* colourBits = colours->GetBits();
        uint32_t* bits = depth->GetBits();
        // The row stride is the width of the whole sheet, not of one cel. Stepping by the cel
        // width would read from neighbouring cels as soon as the image has more than one.
        int const sourcePitch = source->GetWidth();
        int const colourPitch = colours->GetWidth();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint32_t pixel = 0;
                // Only the alpha byte decides, so a faintly visible pixel counts as fully as an
                // opaque one. The bounds tests cover the depth picture alone, since width and
                // height were taken from the type image itself.
                if ((sourceBits[y * sourcePitch + x] & 0xFF000000u) != 0 && x < colourPitch && y < colours->GetHeight())
                    pixel = colourBits[y * colourPitch + x];
                bits[y * width + x] = pixel;
            }
        }
        depth->MarkBitsChanged();
        return depth;
    }

    // Measures shape 0 only. A row's run goes from its first to its last set cell, gaps included:
    // cells at x = 1 and x = 3 make a run of 3 and a size of 4. An empty shape gives size 1 and
    // cell count 0.
    void ComputeExtent(ElementTypeRecord& record)
    {
        int32_t widest = 0;
        record.m_CellCount = 0;
        for (int y = 0; y < 5; ++y) {
            int first = -1;
            int last = -1;
            for (int x = 0; x < 5; ++x) {
                if (record.m_Shapes[0][5 * x + y] == 0)
                    continue;
                ++record.m_CellCount;
                if (first < 0)
                    first = x;
                last = x;
            }
            if (first >= 0 && last + 1 - first > widest)
                widest = last + 1 - first;
        }
        record.m_ElementSize = 1 + widest;
    }

    // Turns one row into a complete record or throws, so the catalogue never receives a
    // half-filled one. The offsets keep their defaults here because they come from a separate
    // table.
    ElementTypeRecord ReadRow(CXmlDataReader const& reader, int32_t row)
    {
        ElementTypeRecord record;
        std::array<std::string, 6> grids;
        std::string image;
        std::string color;
        auto& c = record.m_Centers;
        auto& k = record.m_CursorCenters;
        auto& s = record.m_Sizes;
        // Targets pair with kElementColumns by position, not by name. Adding, removing or moving a
        // column means changing both lists together, or values land in the wrong fields.
        reader.GetRow(kElementTable, row, grids[0], grids[1], grids[2], grids[3], grids[4], grids[5], c[0], c[1], c[2],
            c[3], c[4], c[5], k[0], k[1], k[2], k[3], k[4], k[5], s[0], s[1], s[2], s[3], s[4], s[5], image,
            record.m_ImageCenter, record.m_Positions, record.m_Score, record.m_SinkDepth, record.m_Group, color);

        // Rotation steps are reduced modulo this number and then index arrays of six, so 0 would
        // divide by zero and 7 could reach past the end.
        if (record.m_Positions < 1 || record.m_Positions > 6)
            ThrowRowError(reader, row, "positions", "the number of rotation positions must be 1 to 6");
        std::vector<int32_t> const channels = DigitRuns(color);
        // Numbers after the third are ignored; alpha is fixed at 255.
        if (channels.size() < 3)
            ThrowRowError(reader, row, "color", "needs three numbers (red, green, blue), got \"" + color + "\"");
        record.m_Color = Engine::Color(channels[0], channels[1], channels[2], 255);

        record.m_Image = FindImageResource(image);
        // Must come before the depth image is made, which asks this image for its cel width and
        // height.
        if (!record.m_Image)
            ThrowRowError(reader, row, "image", "\"" + image + "\" is no image resource");
        record.m_DepthImage
            = MakeDepthImage(record.m_Image, record.m_Image->GetCelWidth(), record.m_Image->GetHeight());
        record.m_LightImage = FindImageResource(image + "_LIGHT");

        // All six grids are parsed even when the row has fewer positions; an empty grid simply
        // gives a shape without cells.
        for (size_t position = 0; position < 6; ++position)
            record.m_Shapes[position] = ParseElementShape(grids[position]);
        ComputeExtent(record);
        return record;
    }

}

// Has to run before rows are read, since ReadRow relies on the column order set up here. Offset
// columns default to empty text.
void DeclareElementTypeSchema(CXmlDataReader& reader)
{
    reader.DefineTable(kElementTable);
    for (ColumnInfo const& column : kElementColumns)
        reader.DefineColumn(kElementTable, column.m_Name, column.m_Default);
    reader.DefineTable(kOffsetTable);
    for (char const* column : kOffsetColumns)
        reader.DefineColumn(kOffsetTable, column, "");
}

ElementShape ParseElementShape(std::string const& text)
{
    ElementShape shape{};
    int accepted = 0;
    for (char const character : text) {
        if (accepted == 25)
            break;
        if (character != '0' && character != '1')
            continue;
        // The text runs row by row while the array is stored column by column, so the index is
        // transposed. The eighth flag (accepted = 7) is x = 2, y = 1 and goes to index 11.
        shape[5 * (accepted % 5) + accepted / 5] = character == '1' ? 1 : 0;
        ++accepted;
    }
    return shape;
}

void ReadElementTypes(CXmlDataReader& reader, CApplication*)
{
    int32_t const rows = reader.GetRowCount(kElementTable);
    for (int32_t row = 0; row < rows; ++row)
        g_ElementTypes.push_back(ReadRow(reader, row));

    // Offset rows match types by position from the start of the whole catalogue, not from the
    // types just appended. Row 0 of a second file therefore sets the offsets of type 0 again.
    int32_t const offsetRows = reader.GetRowCount(kOffsetTable);
    for (int32_t row = 0; row < offsetRows; ++row) {
        if (row >= static_cast<int32_t>(g_ElementTypes.size())) {
            Engine::DebugPrint("%s: %d \"element_offset\" rows for %d element types; the rest is ignored\n",
                reader.GetSourceName().c_str(), static_cast<int>(offsetRows), static_cast<int>(g_ElementTypes.size()));
            break;
        }
        // The reference stays valid because nothing is appended to the vector during this loop.
        auto& o = g_ElementTypes[row].m_Offsets;
        reader.GetRow(kOffsetTable, row, o[0], o[1], o[2], o[3], o[4], o[5]);
    }
}

void CheckElementTypeCount()
{
    if (g_ElementTypes.size() < static_cast<size_t>(kRequiredElementTypes)) {
        throw CDataError("The property files define " + std::to_string(g_ElementTypes.size())
            + " element types; the game needs " + std::to_string(kRequiredElementTypes));
    }
}

// The pointer refers into the vector, so a later ReadElementTypes call may invalidate it. Fetch it
// again rather than keeping it across loading.
ElementTypeRecord const* GetElementType(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= g_ElementTypes.size())
        return nullptr;
    return &g_ElementTypes[static_cast<size_t>(index)];
}

std::string FormatElementOffsets()
{
    std::string text = "<?xml version=\"1.0\" ?>\n<data>\n";
    char value[64];
    for (ElementTypeRecord const& record : g_ElementTypes) {
        text += "\t<element_offset ";
        for (int i = 0; i < 6; ++i) {
            // Coordinates lose their fraction and are padded to three characters: (5.7, -12) in
            // the first slot becomes offset1="  5 -12". Even two full-length integers fit into the
            // buffer.
            std::snprintf(value, sizeof(value), "offset%i=\"%3i %3i\" ", i + 1,
                static_cast<int>(record.m_Offsets[i].m_X), static_cast<int>(record.m_Offsets[i].m_Y));
            text += value;
        }
        text += "/>\n";
    }
    text += "</data>";
    return text;
}

void WriteElementOffsetsFile()
{
    if (!CApplication::Instance().IsLogEnabled())
        return;
    std::string const folder = Engine::GetAppDataFolder() + "properties";
    // The file is attempted only if the folder call succeeded. Either failure ends in the same
    // debug message and is not passed on to the caller.
    if (!plat::MakePrivateFolders(folder)
        || !plat::WriteFileAtomically(folder + "/offsets.xml", FormatElementOffsets()))
        Engine::DebugPrint("The element offsets could not be written to %s\n", folder.c_str());
}

}
