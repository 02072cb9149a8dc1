#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"

namespace Engine {
class Image;
class MemoryImage;
}

namespace kelvo {

class CApplication;
class CXmlDataReader;

// The flags of one rotation position: flag (x, y) of the 5 x 5 lattice patch is
// at index 5x + y. Cell (x, y) spans 20x .. 20x + 40 horizontally and 35y ..
// 35y + 35 vertically in the shape frame and points up when x + y is even.
using ElementShape = std::array<uint8_t, 25>;

// One element type of the catalogue: how its pieces look, which cells they
// cover in each of the six rotation steps and what they are worth.
struct ElementTypeRecord {
    Engine::Image* m_Image = nullptr;
    // The "_LIGHT" image: eight cels of light from eight directions; null when
    // the data has none.
    Engine::Image* m_LightImage = nullptr;
    // The silhouette in the depth colour, drawn over pieces on bonus levels.
    // The catalogue owns it (shared by the copies of the record).
    std::shared_ptr<Engine::MemoryImage> m_DepthImage;
    Engine::Vector2 m_ImageCenter;
    std::array<ElementShape, 6> m_Shapes{};
    std::array<Engine::Vector2, 6> m_Centers;
    std::array<Engine::Vector2, 6> m_CursorCenters;
    std::array<Engine::Vector2, 6> m_Sizes;
    // Placement corrections in a grid, indexed by the rotation step itself.
    std::array<Engine::Vector2, 6> m_Offsets;
    // Rotation step s uses shape, centre, cursor centre and size s mod this.
    int32_t m_Positions = 6;
    // Width in stream slots of 20 pixels: 1 + the widest run of cells of shape 0.
    int32_t m_ElementSize = 1;
    int32_t m_SinkDepth = 0;
    int32_t m_Score = 0;
    int32_t m_Group = 0;
    Engine::Color m_Color;
    int32_t m_CellCount = 0;
};

// The number of types the play field relies on: 0 the empty piece, 18 water,
// 19 fire, 20 the one-cell piece.
constexpr int32_t kRequiredElementTypes = 21;

// The catalogue: every "element" row read, in reading order, for the whole run.
extern std::vector<ElementTypeRecord>& g_ElementTypes;

// Declares "element" and "element_offset" with their columns and defaults.
void DeclareElementTypeSchema(CXmlDataReader& reader);

// Appends one record per "element" row of the reader's data, then applies its
// "element_offset" rows to the catalogue from its first type on. Images come
// from the application's resource manager. Throws CDataError naming the file,
// the row and the column for an image that is no resource, a "positions"
// outside 1..6 or a colour of fewer than three numbers; offset rows beyond the
// catalogue are reported once and dropped.
void ReadElementTypes(CXmlDataReader& reader, CApplication* application);

// Throws CDataError when the property files gave fewer types than the play
// field needs.
void CheckElementTypeCount();

// The record of the type, or null outside the catalogue.
ElementTypeRecord const* GetElementType(int32_t index);

// The shape text conversion of "grid1".."grid6": '0' and '1' are taken in
// order (row by row, five per row), every other character is skipped, and
// reading stops after 25 flags; flags the text does not reach stay 0.
ElementShape ParseElementShape(std::string const& text);

// The offsets of every type as the offsets file holds them.
std::string FormatElementOffsets();

// With the log switch on, writes the offsets into "properties/offsets.xml" of
// the per-user data folder, atomically; the data folder itself is never written.
void WriteElementOffsetsFile();

}
