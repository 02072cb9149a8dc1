#include "engine/graphics/imagefile/GifDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/graphics/imagefile/DecoderCommon.h"

namespace ImageLib {

namespace {

    constexpr int kMaxCodeBits = 12;
    constexpr int kMaxCodes = 1 << kMaxCodeBits;
    constexpr int kMaxMinimumCodeSize = 11; // the clear and end codes must fit the table
    constexpr int kMaxColors = 256;

    constexpr uint8_t kExtensionIntroducer = 0x21;
    constexpr uint8_t kImageSeparator = 0x2C;
    constexpr uint8_t kTrailer = 0x3B;
    constexpr uint8_t kGraphicControlLabel = 0xF9;
    constexpr uint8_t kTableFlag = 0x80;
    constexpr uint8_t kInterlaceFlag = 0x40;

    bool ReadBytes(PakFileHandle* file, uint8_t* buffer, int count)
    {
        return PakFileRead(buffer, 1, count, file) == static_cast<size_t>(count);
    }

    // The next byte, or -1 at the end of the file.
    int ReadByte(PakFileHandle* file)
    {
        uint8_t byte;
        return ReadBytes(file, &byte, 1) ? byte : -1;
    }

    // Reads one data sub-block (a count byte, then that many bytes) into the buffer of
    // 256 bytes. Returns the bytes read; 0 at the terminating empty block or the end
    // of the file.
    int GifReadDataBlock(PakFileHandle* file, uint8_t* buffer)
    {
        int count = ReadByte(file);
        if (count <= 0)
            return 0;
        return static_cast<int>(PakFileRead(buffer, 1, count, file));
    }

    struct ColorTable {
        uint8_t m_Rgb[kMaxColors * 3] = {};
        int m_Count = 0;
    };

    // Reads the table of 2^((flags & 7) + 1) entries that follows a descriptor whose flags have bit 7 set.
    bool ReadColorTable(PakFileHandle* file, uint8_t flags, ColorTable& table)
    {
        table.m_Count = 2 << (flags & 7);
        return ReadBytes(file, table.m_Rgb, table.m_Count * 3);
    }

    // The variable-length codes of the image data, read from the sub-blocks.
    class GifLzwDecoder {
    public:
        GifLzwDecoder(PakFileHandle* file, int minimumCodeSize)
            : m_File(file)
            , m_MinimumCodeSize(minimumCodeSize)
            , m_ClearCode(1 << minimumCodeSize)
            , m_EndCode(m_ClearCode + 1)
        {
            for (int code = 0; code < m_ClearCode; ++code)
                m_Suffix[code] = static_cast<uint8_t>(code);
            Restart();
        }

        // The next pixel's colour index, or -1 when the data has ended (end code,
        // damaged code, or no more sub-blocks).
        int NextIndex()
        {
            while (m_StackSize == 0) {
                if (!DecodeNextCode())
                    return -1;
            }
            return m_Stack[--m_StackSize];
        }

    private:
        void Restart()
        {
            m_CodeSize = m_MinimumCodeSize + 1;
            m_CodeMask = (1 << m_CodeSize) - 1;
            m_NextCode = m_ClearCode + 2;
            m_PreviousCode = -1;
        }

        // The next code from the bit stream, or -1 when the sub-blocks run out.
        int ReadCode()
        {
            while (m_BitCount < m_CodeSize) {
                if (m_BlockPosition == m_BlockSize) {
                    m_BlockSize = m_DataEnded ? 0 : GifReadDataBlock(m_File, m_Block);
                    m_BlockPosition = 0;
                    if (m_BlockSize == 0) {
                        m_DataEnded = true;
                        return -1;
                    }
                }
                m_BitBuffer |= static_cast<uint32_t>(m_Block[m_BlockPosition++]) << m_BitCount;
                m_BitCount += 8;
            }
            int code = static_cast<int>(m_BitBuffer & static_cast<uint32_t>(m_CodeMask));
            m_BitBuffer >>= m_CodeSize;
            m_BitCount -= m_CodeSize;
            return code;
        }

        // Reads one code and pushes its string onto the stack (last byte first, so
        // popping gives the string in order). False when the decoding ends.
        bool DecodeNextCode()
        {
            int code = ReadCode();
            if (code < 0 || code == m_EndCode || code > m_NextCode)
                return false;
            if (code == m_ClearCode) {
                Restart();
                return true;
            }
            if (m_PreviousCode < 0) {
                // The first code after a clear must be a plain colour index.
                if (code >= m_ClearCode)
                    return false;
                m_Stack[m_StackSize++] = m_Suffix[code];
                m_PreviousCode = code;
                m_FirstByte = m_Suffix[code];
                GrowCodeSize();
                return true;
            }

            int incoming = code;
            if (code == m_NextCode) {
                // The code being defined right now: the previous string plus its own first byte.
                m_Stack[m_StackSize++] = m_FirstByte;
                code = m_PreviousCode;
            }
            // Every prefix chain runs to lower codes, and no string is longer than the
            // table, so the stack of kMaxCodes + 1 bytes always holds it.
            while (code >= m_ClearCode) {
                m_Stack[m_StackSize++] = m_Suffix[code];
                code = m_Prefix[code];
            }
            m_FirstByte = m_Suffix[code];
            m_Stack[m_StackSize++] = m_FirstByte;

            // A full table stays as it is until the next clear code (the encoder may
            // keep sending 12-bit codes).
            if (m_NextCode < kMaxCodes) {
                m_Prefix[m_NextCode] = static_cast<uint16_t>(m_PreviousCode);
                m_Suffix[m_NextCode] = m_FirstByte;
                ++m_NextCode;
            }
            GrowCodeSize();
            m_PreviousCode = incoming;
            return true;
        }

        // Once the table has as many codes as the width can name, the next code is one
        // bit wider (up to 12 bits). With a minimum code size of 1 the table starts
        // full, so the code after the first is already wider.
        void GrowCodeSize()
        {
            if (m_NextCode > m_CodeMask && m_CodeSize < kMaxCodeBits) {
                ++m_CodeSize;
                m_CodeMask = m_CodeMask << 1 | 1;
            }
        }

        PakFileHandle* m_File = nullptr;
        int m_MinimumCodeSize = 0;
        int m_ClearCode = 0;
        int m_EndCode = 0;
        int m_CodeSize = 0;
        int m_CodeMask = 0;
        int m_NextCode = 0;
        int m_PreviousCode = -1;
        uint8_t m_FirstByte = 0;

        uint16_t m_Prefix[kMaxCodes] = {};
        uint8_t m_Suffix[kMaxCodes] = {};
        uint8_t m_Stack[kMaxCodes + 1] = {};
        int m_StackSize = 0;

        uint8_t m_Block[256] = {};
        int m_BlockSize = 0;
        int m_BlockPosition = 0;
        bool m_DataEnded = false;
        uint32_t m_BitBuffer = 0;
        int m_BitCount = 0;
    };

    struct RowPass {
        int m_First = 0;
        int m_Step = 1;
    };
    constexpr RowPass kPlainRows[] = { { 0, 1 } };
    constexpr RowPass kInterlacedRows[] = { { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } };

    // Reads the blocks before the first image descriptor: the graphic control blocks
    // give the transparent index, every other extension is skipped. False when the
    // file ends (or its trailer comes) before an image.
    bool SkipToImage(PakFileHandle* file, int& transparentIndex)
    {
        uint8_t block[256];
        for (;;) {
            int introducer = ReadByte(file);
            if (introducer < 0 || introducer == kTrailer)
                return false;
            if (introducer == kImageSeparator)
                return true;
            if (introducer != kExtensionIntroducer)
                continue;
            int label = ReadByte(file);
            int lastSize = 0;
            for (int size; (size = GifReadDataBlock(file, block)) > 0;)
                lastSize = size;
            // The control block's data: flags (bit 0: transparency), delay (2 bytes), transparent index.
            if (label == kGraphicControlLabel && lastSize >= 4 && (block[0] & 1) != 0)
                transparentIndex = block[3];
        }
    }

}

std::unique_ptr<Image> ReadGIFImage(char const* fileName)
{
    PakFilePtr file = OpenImageFile(fileName);
    if (!file)
        return nullptr;

    uint8_t screen[13]; // signature (6), logical screen width, height, flags, background, aspect
    if (!ReadBytes(file.get(), screen, sizeof screen)
        || (std::memcmp(screen, "GIF87", 5) != 0 && std::memcmp(screen, "GIF89", 5) != 0)) {
        LogImageError(fileName, "not a GIF file");
        return nullptr;
    }
    auto globalTable = std::make_unique<ColorTable>();
    if ((screen[10] & kTableFlag) != 0 && !ReadColorTable(file.get(), screen[10], *globalTable)) {
        LogImageError(fileName, "GIF global colour table is incomplete");
        return nullptr;
    }

    int transparentIndex = -1;
    if (!SkipToImage(file.get(), transparentIndex)) {
        LogImageError(fileName, "GIF holds no image");
        return nullptr;
    }
    uint8_t descriptor[9]; // left, top, width, height, flags
    if (!ReadBytes(file.get(), descriptor, sizeof descriptor)) {
        LogImageError(fileName, "GIF image descriptor is incomplete");
        return nullptr;
    }
    uint8_t flags = descriptor[8];
    auto localTable = std::make_unique<ColorTable>();
    if ((flags & kTableFlag) != 0 && !ReadColorTable(file.get(), flags, *localTable)) {
        LogImageError(fileName, "GIF local colour table is incomplete");
        return nullptr;
    }
    ColorTable const& table = (flags & kTableFlag) != 0 ? *localTable : *globalTable;
    if (table.m_Count == 0) {
        LogImageError(fileName, "GIF image has no colour table");
        return nullptr;
    }
    uint32_t palette[kMaxColors];
    for (int i = 0; i < table.m_Count; ++i) {
        uint8_t const* rgb = table.m_Rgb + i * 3;
        palette[i] = 0xFF000000u | rgb[0] << 16 | rgb[1] << 8 | rgb[2];
    }

    int minimumCodeSize = ReadByte(file.get());
    if (minimumCodeSize < 1 || minimumCodeSize > kMaxMinimumCodeSize) {
        LogImageError(fileName, "GIF minimum code size %d is outside 1..%d", minimumCodeSize, kMaxMinimumCodeSize);
        return nullptr;
    }
    std::unique_ptr<Image> image = AllocateImage(ReadLittle16(descriptor + 4), ReadLittle16(descriptor + 6), fileName);
    if (!image)
        return nullptr;

    auto decoder = std::make_unique<GifLzwDecoder>(file.get(), minimumCodeSize);
    int32_t width = image->m_Width;
    int32_t height = image->m_Height;
    // Data that ends early leaves the pixels it did not reach transparent black.
    std::fill_n(image->m_Bits.get(), static_cast<size_t>(width) * height, 0u);
    bool interlaced = (flags & kInterlaceFlag) != 0;
    RowPass const* passes = interlaced ? kInterlacedRows : kPlainRows;
    size_t passCount = interlaced ? std::size(kInterlacedRows) : std::size(kPlainRows);
    for (size_t pass = 0; pass < passCount; ++pass) {
        for (int32_t y = passes[pass].m_First; y < height; y += passes[pass].m_Step) {
            uint32_t* pixel = image->m_Bits.get() + static_cast<size_t>(y) * width;
            for (int32_t x = 0; x < width; ++x) {
                int index = decoder->NextIndex();
                if (index < 0)
                    return image; // the data ended early
                if (index == transparentIndex) {
                    pixel[x] = 0;
                } else if (index < table.m_Count) {
                    pixel[x] = palette[index];
                } else {
                    LogImageError(fileName, "GIF pixel (%d, %d) has colour %d beyond the table of %d", x, y, index,
                        table.m_Count);
                    return nullptr;
                }
            }
        }
    }
    return image;
}

}
