#pragma once

#include "engine/graphics/d3d/TextureFormat.h"
#include "engine/support/TRect.h"
#include "platform/gl/GLDevice.h"

#include <cstdint>
#include <vector>

namespace Engine {

class D3DInterface;
class MemoryImage;

// One texture of an image's grid; its sides are powers of two.
struct TexturePiece {
    plat::GLTexture m_Texture = 0;
    int m_Width = 64;
    int m_Height = 64;
};

// The texture options of an image (MemoryImage::m_TextureFlags).
enum : uint32_t {
    // Standard pieces are the next power of two of the image's size.
    TEXTURE_MIN_SUBDIVIDE = 1,
    // Every piece is 64 x 64.
    TEXTURE_64_PIECES = 2,
    // Images with alpha or transparency take 4-4-4-4 texels where offered.
    TEXTURE_PREFER_A4R4G4B4 = 4,
    // Opaque images keep 8 bits a channel instead of 5-6-5.
    TEXTURE_KEEP_A8R8G8B8 = 8,
};

// The textures of one memory image on the 3D path: the image cut into a grid
// of pieces (standard pieces, with smaller ones in the last column and row),
// uploaded in one texel format and kept until the image's pixels, size or
// options change. The pieces live in the renderer's GL context, on the main
// thread.
class TextureData {
public:
    TextureData() = default;
    TextureData(TextureData const&) = delete;
    TextureData& operator=(TextureData const&) = delete;
    // The textures must have been released (ReleaseTextures) on the main thread.
    ~TextureData() = default;

    // The standard piece size and the grid for the image's size and options.
    void CreateTextureDimensions(MemoryImage& image);
    // The format the image's pixels would be uploaded in; also scans the
    // image so that its pixels and transparency flags are current.
    static TextureFormat ChooseFormat(MemoryImage& image);
    // Uploads the image, (re)making the pieces when the size, format or
    // options changed; on a failure m_PixelFormat is 0.
    void CreateTextures(MemoryImage& image, D3DInterface& renderer);
    // CreateTextures when the image changed since the last upload.
    void CheckCreateTextures(MemoryImage& image, D3DInterface& renderer);
    // Deletes the pieces' textures (with a device) and empties the grid.
    void ReleaseTextures(plat::GLDevice* device);
    // Empties the grid and hands out its textures, for deletion on the main thread.
    std::vector<plat::GLTexture> TakeTextures();
    // Fills the image's 32-bit pixels from the pieces; false when a piece
    // cannot be read.
    bool ReadBack(MemoryImage& image, D3DInterface& renderer);

    // The piece under (x, y); width and height are cut to the part of the
    // request inside it, and the part's texture coordinates come back.
    TexturePiece const* GetTexture(
        int x, int y, int& width, int& height, float& uL, float& vT, float& uR, float& vB) const;
    // Walks the pieces that hold the source rectangle, row by row: each part
    // with its texture coordinates and its place (left, top) relative to the
    // rectangle's top-left corner. Stops where the grid ends.
    struct PiecePart {
        TexturePiece const* m_Piece = nullptr;
        float m_Left = 0, m_Top = 0, m_Width = 0, m_Height = 0;
        float m_UL = 0, m_VT = 0, m_UR = 0, m_VB = 0;
    };
    template <typename Visit>
    void ForEachPart(Rect const& srcRect, Visit visit) const
    {
        int right = srcRect.m_X + srcRect.m_Width;
        int bottom = srcRect.m_Y + srcRect.m_Height;
        PiecePart part;
        for (int currentY = srcRect.m_Y; currentY < bottom;) {
            part.m_Left = 0;
            int rowHeight = 0;
            for (int currentX = srcRect.m_X; currentX < right;) {
                int width = right - currentX, height = bottom - currentY;
                part.m_Piece
                    = GetTexture(currentX, currentY, width, height, part.m_UL, part.m_VT, part.m_UR, part.m_VB);
                if (!part.m_Piece || width <= 0 || height <= 0)
                    return;
                part.m_Width = static_cast<float>(width);
                part.m_Height = static_cast<float>(height);
                visit(part);
                part.m_Left += part.m_Width;
                currentX += width;
                rowHeight = height;
            }
            part.m_Top += static_cast<float>(rowHeight);
            currentY += rowHeight;
        }
    }
    TexturePiece const& PieceAt(int column, int row) const
    {
        return m_Textures[static_cast<size_t>(row * m_TexVecWidth + column)];
    }

    std::vector<TexturePiece> m_Textures;
    int m_Width = 0;
    int m_Height = 0;
    int m_TexVecWidth = 0;
    int m_TexVecHeight = 0;
    int m_TexPieceWidth = 64;
    int m_TexPieceHeight = 64;
    int32_t m_BitsChangedCount = 0;
    int64_t m_TexMemSize = 0;
    float m_MaxTotalU = 0.0f;
    float m_MaxTotalV = 0.0f;
    TextureFormat m_PixelFormat = TEXTURE_FORMAT_NONE;
    uint32_t m_ImageFlags = 0;
};

// The standard piece side for an image side of 0 to 1023 pixels.
int TextureSizeTableEntry(int side);
// Adjusts a piece size to the device's limits and the size rules: standard
// pieces through the size table, edge pieces (and option 1) to the next power
// of two, the minimum sides and the largest aspect.
void GetBestTextureDimensions(int& width, int& height, bool edge, bool powersOfTwo, uint32_t options);

// Converts the part of the image from (x, y) that fits into a texture of
// textureWidth x textureHeight texels; with the image's edge inside the
// texture the last column and row are repeated once, so that filtering at
// the edge sees the edge's own colour. texels holds textureHeight rows of
// pitch bytes.
void WriteTexels(MemoryImage& image, int x, int y, int textureWidth, int textureHeight, TextureFormat format,
    uint8_t* texels, int pitch);
// Converts texels back into the image's pixels from (x, y), as far as both reach.
void ReadTexels(uint8_t const* texels, int pitch, TextureFormat format, int textureWidth, int textureHeight,
    MemoryImage& image, int x, int y);

}
