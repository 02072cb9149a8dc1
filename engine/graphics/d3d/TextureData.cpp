/*
 * Cuts an image into a grid of textures, uploads it and reads it back. CheckCreateTextures
 * compares the image with the state of the last upload and calls CreateTextures on a difference,
 * which picks a format, rebuilds the grid if its shape or format no longer fits, and sends each
 * piece through a staging buffer. Drawing code then finds the pieces with GetTexture, which relies
 * on the grid sizes set by CreateTextureDimensions. WriteTexels and ReadTexels convert between the
 * image's 32-bit pixels and the texel format in the two directions.
 */
#include "engine/graphics/d3d/TextureData.h"

#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/d3d/D3DInterface.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Engine {

namespace {
    // Smallest power of two that is at least side; 0 and 1 both give 1.
    int NextPowerOfTwo(int side)
    {
        int power = 1;
        while (power < side)
            power <<= 1;
        return power;
    }

    bool IsPowerOfTwo(int value)
    {
        return value > 0 && (value & (value - 1)) == 0;
    }

    std::array<int, 1024> BuildSizeTable()
    {
        std::array<int, 1024> table{};
        for (int side = 0; side < 1024; ++side) {
            // Up to 64 unused texels are accepted: 200 takes 256. Otherwise the side is halved
            // until what is left over for the edge piece is below 64 or a power of two. 300 gives
            // 256 (44 left), 640 gives 512 (128 left), and 600 goes down to 64, since 512, 256 and
            // 128 all leave 88. At 64 the remainder is below 64, so the loop ends.
            int power = NextPowerOfTwo(side);
            if (power - side > 64) {
                power >>= 1;
                while (side % power >= 64 && !IsPowerOfTwo(side % power))
                    power >>= 1;
            }
            table[static_cast<size_t>(side)] = power;
        }
        return table;
    }

    plat::GLTextureFormat DeviceFormat(TextureFormat format)
    {
        switch (format) {
        case TEXTURE_FORMAT_A4R4G4B4: return plat::GLTextureFormat::A4R4G4B4;
        case TEXTURE_FORMAT_R5G6B5: return plat::GLTextureFormat::R5G6B5;
        default: return plat::GLTextureFormat::A8R8G8B8;
        }
    }

    bool Offered(TextureFormat format)
    {
        return (gSupportedTextureFormats & format) != 0;
    }
}

int TextureSizeTableEntry(int side)
{
    static std::array<int, 1024> const table = BuildSizeTable();
    // The clamp keeps the index inside the table; sides above 1023 share its last entry, 1024.
    return table[static_cast<size_t>(std::clamp(side, 0, 1023))];
}

void GetBestTextureDimensions(int& width, int& height, bool edge, bool powersOfTwo, uint32_t options)
{
    // This option returns before the device's limits and aspect are applied.
    if (options & TEXTURE_64_PIECES) {
        width = height = 64;
        return;
    }
    if (powersOfTwo) {
        auto fit = [&](int side, int maximum) {
            // A side too long for one texture gets the largest piece, and the grid covers the rest
            // with more pieces.
            if (side >= maximum)
                return maximum;
            // The table may answer with less than side, which suits only standard pieces, as these
            // repeat. An edge piece has to hold its whole remainder, so it takes the next power of
            // two.
            if (!edge && !(options & TEXTURE_MIN_SUBDIVIDE))
                return TextureSizeTableEntry(side);
            return NextPowerOfTwo(side);
        };
        width = fit(width, gMaxTextureWidth);
        height = fit(height, gMaxTextureHeight);
    }
    width = std::max(width, gMinTextureWidth);
    height = std::max(height, gMinTextureHeight);
    // Widening by doubling keeps the sides powers of two.
    int64_t ratio = gMaxTextureAspectRatio;
    // The short side grows and the long one stays: with a ratio of 8, 1024 x 64 becomes 1024 x
    // 128. Doubling a side of 0 would never end; the minimums applied above, at least 1 each,
    // prevent that.
    if (height < width) {
        while (width > ratio * height)
            height *= 2;
    } else if (height > width) {
        while (height > ratio * width)
            width *= 2;
    }
}

void TextureData::CreateTextureDimensions(MemoryImage& image)
{
    int imageWidth = image.m_Width;
    int imageHeight = image.m_Height;
    int pieceWidth = imageWidth, pieceHeight = imageHeight;
    GetBestTextureDimensions(pieceWidth, pieceHeight, false, true, image.m_TextureFlags);
    m_TexPieceWidth = pieceWidth;
    m_TexPieceHeight = pieceHeight;

    // Takes the sides by value, so the standard piece size stays as it was.
    auto edgePiece = [&](int width, int height, TexturePiece& piece) {
        GetBestTextureDimensions(width, height, true, true, image.m_TextureFlags);
        piece.m_Width = width;
        piece.m_Height = height;
    };
    // An image that divides evenly keeps standard pieces in its last column or row.
    TexturePiece right{ 0, pieceWidth, pieceHeight };
    TexturePiece bottom{ 0, pieceWidth, pieceHeight };
    if (imageWidth % pieceWidth > 0)
        edgePiece(imageWidth % pieceWidth, pieceHeight, right);
    if (imageHeight % pieceHeight > 0)
        edgePiece(pieceWidth, imageHeight % pieceHeight, bottom);
    TexturePiece corner;
    edgePiece(right.m_Width, bottom.m_Height, corner);

    // Rounded up, so a partial piece counts. If the limits allow these shapes, a 300 x 200 image
    // without options has standard pieces of 256 x 256 and a grid of 2 x 1, whose second piece is
    // 64 x 256 for the remaining 44 columns.
    m_TexVecWidth = (imageWidth + pieceWidth - 1) / pieceWidth;
    m_TexVecHeight = (imageHeight + pieceHeight - 1) / pieceHeight;
    m_Textures.assign(static_cast<size_t>(m_TexVecWidth * m_TexVecHeight), TexturePiece{ 0, pieceWidth, pieceHeight });
    for (int row = 0; row < m_TexVecHeight; ++row) {
        TexturePiece& piece = m_Textures[static_cast<size_t>(row * m_TexVecWidth + m_TexVecWidth - 1)];
        piece.m_Width = right.m_Width;
        piece.m_Height = right.m_Height;
    }
    for (int column = 0; column < m_TexVecWidth; ++column) {
        TexturePiece& piece = m_Textures[static_cast<size_t>((m_TexVecHeight - 1) * m_TexVecWidth + column)];
        piece.m_Width = bottom.m_Width;
        piece.m_Height = bottom.m_Height;
    }
    // The corner lies in both the last column and the last row, and the loops above have given it
    // their sizes, so its own must be set last.
    if (!m_Textures.empty()) {
        m_Textures.back().m_Width = corner.m_Width;
        m_Textures.back().m_Height = corner.m_Height;
    }
    // The image's extent counted in standard pieces: 300 pixels over pieces of 256 give 1.171875.
    m_MaxTotalU = static_cast<float>(imageWidth) / static_cast<float>(pieceWidth);
    m_MaxTotalV = static_cast<float>(imageHeight) / static_cast<float>(pieceHeight);
}

TextureFormat TextureData::ChooseFormat(MemoryImage& image)
{
    image.FreeSoftwareCaches();
    // The scan has to come before the tests of the alpha and transparency flags below.
    image.ScanAlphaAfterChange();
    if (!image.m_HasAlpha && !image.m_HasTrans && Offered(TEXTURE_FORMAT_R5G6B5)
        && !(image.m_TextureFlags & TEXTURE_KEEP_A8R8G8B8))
        return TEXTURE_FORMAT_R5G6B5;
    if ((image.m_TextureFlags & TEXTURE_PREFER_A4R4G4B4) && Offered(TEXTURE_FORMAT_A4R4G4B4))
        return TEXTURE_FORMAT_A4R4G4B4;
    // 4-4-4-4 is the last resort and is returned without a test of its bit, so the result is never
    // TEXTURE_FORMAT_NONE.
    return Offered(TEXTURE_FORMAT_A8R8G8B8) ? TEXTURE_FORMAT_A8R8G8B8 : TEXTURE_FORMAT_A4R4G4B4;
}

void TextureData::CreateTextures(MemoryImage& image, D3DInterface& renderer)
{
    plat::GLDevice& device = *renderer.GetDevice();
    TextureFormat format = ChooseFormat(image);
    // When only the pixels changed, the existing textures are kept and filled again. An empty grid
    // also counts as a reason to create.
    bool creating = image.m_Width != m_Width || image.m_Height != m_Height || format != m_PixelFormat
        || image.m_TextureFlags != m_ImageFlags || m_Textures.empty();
    if (creating) {
        ReleaseTextures(&device);
        m_PixelFormat = format;
        m_ImageFlags = image.m_TextureFlags;
        CreateTextureDimensions(image);
    }
    int bytes = TexelBytes(format);
    std::vector<uint8_t> staging;
    for (int row = 0; row < m_TexVecHeight; ++row) {
        for (int column = 0; column < m_TexVecWidth; ++column) {
            TexturePiece& piece = m_Textures[static_cast<size_t>(row * m_TexVecWidth + column)];
            if (creating) {
                ResultCode result
                    = device.CreateTexture(piece.m_Width, piece.m_Height, DeviceFormat(format), piece.m_Texture);
                if (Failed(result)) {
                    // The pieces made so far stay in the grid. Format 0 makes the next
                    // CheckCreateTextures call come back here, where the format differs and the
                    // pieces are released before a new attempt.
                    m_PixelFormat = TEXTURE_FORMAT_NONE;
                    return;
                }
                m_TexMemSize += static_cast<int64_t>(piece.m_Width) * piece.m_Height * bytes;
            }
            int pitch = piece.m_Width * bytes;
            // Refilled with zeros for each piece, because WriteTexels leaves texels beyond the
            // image and its repeated edge untouched.
            staging.assign(static_cast<size_t>(pitch) * static_cast<size_t>(piece.m_Height), 0);
            // Positions advance by the standard piece size even for edge pieces, which come last
            // in their row or column.
            WriteTexels(image, column * m_TexPieceWidth, row * m_TexPieceHeight, piece.m_Width, piece.m_Height, format,
                staging.data(), pitch);
            renderer.CheckDXError(device.UploadTexture(piece.m_Texture, DeviceFormat(format), piece.m_Width,
                                      piece.m_Height, staging.data(), pitch),
                "Lock Texture");
        }
    }
    // Recorded after the upload loop; CheckCreateTextures compares against these values to skip an
    // unchanged image.
    m_Width = image.m_Width;
    m_Height = image.m_Height;
    m_BitsChangedCount = image.m_BitsChangedCount;
    m_PixelFormat = format;
}

void TextureData::CheckCreateTextures(MemoryImage& image, D3DInterface& renderer)
{
    if (m_PixelFormat == TEXTURE_FORMAT_NONE || image.m_Width != m_Width || image.m_Height != m_Height
        || image.m_BitsChangedCount != m_BitsChangedCount || image.m_TextureFlags != m_ImageFlags)
        CreateTextures(image, renderer);
}

void TextureData::ReleaseTextures(plat::GLDevice* device)
{
    if (device) {
        for (TexturePiece& piece : m_Textures)
            device->DeleteTexture(piece.m_Texture);
    }
    m_Textures.clear();
    m_TexMemSize = 0;
}

std::vector<plat::GLTexture> TextureData::TakeTextures()
{
    std::vector<plat::GLTexture> textures;
    for (TexturePiece& piece : m_Textures) {
        // A grid left by a failed creation has pieces without a texture; their 0 is not handed
        // out.
        if (piece.m_Texture)
            textures.push_back(piece.m_Texture);
        piece.m_Texture = 0;
    }
    m_Textures.clear();
    m_TexMemSize = 0;
    return textures;
}

// Works in the format of the last upload, piece by piece, so a failure part way leaves the earlier
// pieces' pixels already written to the image.
bool TextureData::ReadBack(MemoryImage& image, D3DInterface& renderer)
{
    plat::GLDevice& device = *renderer.GetDevice();
    int bytes = TexelBytes(m_PixelFormat);
    std::vector<uint8_t> staging;
    for (int row = 0; row < m_TexVecHeight; ++row) {
        for (int column = 0; column < m_TexVecWidth; ++column) {
            TexturePiece const& piece = PieceAt(column, row);
            int pitch = piece.m_Width * bytes;
            staging.assign(static_cast<size_t>(pitch) * static_cast<size_t>(piece.m_Height), 0);
            if (renderer.CheckDXError(device.ReadTexture(piece.m_Texture, DeviceFormat(m_PixelFormat), piece.m_Width,
                                          piece.m_Height, staging.data(), pitch),
                    "Lock Texture"))
                return false;
            ReadTexels(staging.data(), pitch, m_PixelFormat, piece.m_Width, piece.m_Height, image,
                column * m_TexPieceWidth, row * m_TexPieceHeight);
        }
    }
    return true;
}

TexturePiece const* TextureData::GetTexture(
    int x, int y, int& width, int& height, float& uL, float& vT, float& uR, float& vB) const
{
    int column = x / m_TexPieceWidth;
    int offsetX = x % m_TexPieceWidth;
    int row = y / m_TexPieceHeight;
    int offsetY = y % m_TexPieceHeight;
    // Outside the grid width and height stay unchanged, and ForEachPart ends on the null.
    if (column < 0 || row < 0 || column >= m_TexVecWidth || row >= m_TexVecHeight)
        return nullptr;
    TexturePiece const& piece = PieceAt(column, row);
    // The cut falls at the piece's side, not the image's. With pieces of 256, x = 250 and width 20
    // give 6 columns and u from 250 / 256 to 1; ForEachPart then asks for the other 14 at x = 256.
    int right = std::min(offsetX + width, piece.m_Width);
    int bottom = std::min(offsetY + height, piece.m_Height);
    // Zero or negative when the start lies beyond a narrower edge piece: x = 330 in a last piece
    // of 64 at 256 has offset 74, so width 20 becomes -10. ForEachPart stops on such a size.
    width = right - offsetX;
    height = bottom - offsetY;
    auto pieceWidth = static_cast<float>(piece.m_Width);
    auto pieceHeight = static_cast<float>(piece.m_Height);
    uL = static_cast<float>(offsetX) / pieceWidth;
    vT = static_cast<float>(offsetY) / pieceHeight;
    uR = static_cast<float>(right) / pieceWidth;
    vB = static_cast<float>(bottom) / pieceHeight;
    return &piece;
}

void WriteTexels(MemoryImage& image, int x, int y, int textureWidth, int textureHeight, TextureFormat format,
    uint8_t* texels, int pitch)
{
    int copyWidth = std::min(textureWidth, image.m_Width - x);
    int copyHeight = std::min(textureHeight, image.m_Height - y);
    if (copyWidth <= 0 || copyHeight <= 0)
        return;
    bool padRight = copyWidth < textureWidth;
    bool padBottom = copyHeight < textureHeight;
    ARGB const* bits = image.GetBits();
    for (int row = 0; row < copyHeight; ++row) {
        ARGB const* source = bits + static_cast<ptrdiff_t>(y + row) * image.m_Width + x;
        uint8_t* out = texels + static_cast<ptrdiff_t>(row) * pitch;
        // One more texel than the image has, and the min below makes it read the last pixel again.
        // With 44 columns in a texture of 64, texel 44 repeats 43 and 45 to 63 keep what the
        // buffer held. A piece filled by the image gets no extra texel.
        int count = copyWidth + (padRight ? 1 : 0);
        for (int i = 0; i < count; ++i) {
            ARGB pixel = source[std::min(i, copyWidth - 1)];
            if (format == TEXTURE_FORMAT_A8R8G8B8) {
                std::memcpy(out + i * 4, &pixel, 4);
            } else {
                uint16_t texel = format == TEXTURE_FORMAT_A4R4G4B4 ? ToA4R4G4B4(pixel) : ToR5G6B5(pixel);
                std::memcpy(out + i * 2, &texel, 2);
            }
        }
    }
    // Runs after the rows are converted and copies a whole pitch, so the repeated column is
    // carried along and the corner is covered too.
    if (padBottom)
        std::memcpy(texels + static_cast<ptrdiff_t>(copyHeight) * pitch,
            texels + static_cast<ptrdiff_t>(copyHeight - 1) * pitch, static_cast<size_t>(pitch));
}

void ReadTexels(uint8_t const* texels, int pitch, TextureFormat format, int textureWidth, int textureHeight,
    MemoryImage& image, int x, int y)
{
    // Limited to the image, so the repeated edge texels are not read back as pixels.
    int readWidth = std::min(image.m_Width - x, textureWidth);
    int readHeight = std::min(image.m_Height - y, textureHeight);
    if (readWidth <= 0 || readHeight <= 0 || !image.m_Bits)
        return;
    for (int row = 0; row < readHeight; ++row) {
        uint8_t const* in = texels + static_cast<ptrdiff_t>(row) * pitch;
        ARGB* out = image.m_Bits.get() + static_cast<ptrdiff_t>(y + row) * image.m_Width + x;
        for (int i = 0; i < readWidth; ++i) {
            if (format == TEXTURE_FORMAT_A8R8G8B8) {
                std::memcpy(&out[i], in + i * 4, 4);
                continue;
            }
            uint16_t texel = 0;
            // Copied bytewise, as the byte buffer promises no alignment for 16-bit reads.
            std::memcpy(&texel, in + i * 2, 2);
            out[i] = format == TEXTURE_FORMAT_A4R4G4B4 ? FromA4R4G4B4(texel) : FromR5G6B5(texel);
        }
    }
}

}
