#pragma once

// A small GIF writer for tests and sample pictures: LZW-compressed frames with
// global or local colour tables, transparency, interlacing and an optional clear
// code in the middle of the data.

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace ImageTest {

struct GifFrame {
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Indices; // row after row, top row first
    std::vector<uint32_t> m_LocalTable; // 0xRRGGBB entries; empty: use the global table
    int m_TransparentIndex = -1; // a graphic control block with the transparency flag
    bool m_ControlWithoutFlag = false; // a graphic control block whose flag is clear
    bool m_Interlaced = false;
    int m_MinimumCodeSize = 8;
    int m_ClearAfterCodes = -1; // emit a clear code after that many codes
    bool m_ClearWhenFull = true; // false: keep sending 12-bit codes with a full table
    int m_RowsToWrite = -1; // fewer rows (in file order), then the end code
};

struct GifFile {
    char const* m_Signature = "GIF89a";
    std::vector<uint32_t> m_GlobalTable;
    std::vector<GifFrame> m_Frames;
    bool m_CommentBeforeImage = false;
};

class GifBitWriter {
public:
    void Write(int code, int size)
    {
        m_Buffer |= static_cast<uint32_t>(code) << m_Count;
        m_Count += size;
        while (m_Count >= 8) {
            m_Bytes.push_back(static_cast<uint8_t>(m_Buffer));
            m_Buffer >>= 8;
            m_Count -= 8;
        }
    }
    std::vector<uint8_t> Finish()
    {
        if (m_Count > 0)
            m_Bytes.push_back(static_cast<uint8_t>(m_Buffer));
        return m_Bytes;
    }

private:
    std::vector<uint8_t> m_Bytes;
    uint32_t m_Buffer = 0;
    int m_Count = 0;
};

// LZW-codes the indices as a GIF decoder reads them: the code width follows the
// decoder's table, which lags one code behind the encoder's.
inline std::vector<uint8_t> GifLzwEncode(std::vector<uint8_t> const& indices, GifFrame const& frame)
{
    int clear = 1 << frame.m_MinimumCodeSize;
    GifBitWriter writer;
    std::map<std::pair<int, uint8_t>, int> table;
    int next = clear + 2;
    int width = frame.m_MinimumCodeSize + 1;
    int decoderNext = clear + 2;
    bool decoderFresh = true;
    int emitted = 0;

    auto restart = [&] {
        table.clear();
        next = clear + 2;
        width = frame.m_MinimumCodeSize + 1;
        decoderNext = clear + 2;
        decoderFresh = true;
    };
    auto emit = [&](int code) {
        writer.Write(code, width);
        if (code == clear) {
            restart();
            return;
        }
        ++emitted;
        if (!decoderFresh && decoderNext < 4096)
            ++decoderNext;
        decoderFresh = false;
        if (decoderNext >= (1 << width) && width < 12)
            ++width;
    };

    emit(clear);
    if (!indices.empty()) {
        int prefix = indices[0];
        for (size_t i = 1; i < indices.size(); ++i) {
            uint8_t k = indices[i];
            auto found = table.find({ prefix, k });
            if (found != table.end()) {
                prefix = found->second;
                continue;
            }
            emit(prefix);
            if (emitted == frame.m_ClearAfterCodes || (next == 4096 && frame.m_ClearWhenFull))
                emit(clear);
            else if (next < 4096)
                table[{ prefix, k }] = next++;
            prefix = k;
        }
        emit(prefix);
    }
    writer.Write(clear + 1, width);
    return writer.Finish();
}

inline void GifAppend16(std::vector<uint8_t>& out, int value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Appends a colour table padded to a power of two; returns the flags' size bits.
inline int GifAppendTable(std::vector<uint8_t>& out, std::vector<uint32_t> const& table)
{
    int bits = 0;
    while ((2u << bits) < table.size())
        ++bits;
    for (size_t i = 0; i < (2u << bits); ++i) {
        uint32_t color = i < table.size() ? table[i] : 0;
        out.push_back(static_cast<uint8_t>(color >> 16));
        out.push_back(static_cast<uint8_t>(color >> 8));
        out.push_back(static_cast<uint8_t>(color));
    }
    return bits;
}

inline std::vector<uint8_t> EncodeGif(GifFile const& file)
{
    std::vector<uint8_t> out(file.m_Signature, file.m_Signature + 6);
    int screenWidth = file.m_Frames.empty() ? 1 : file.m_Frames[0].m_Width;
    int screenHeight = file.m_Frames.empty() ? 1 : file.m_Frames[0].m_Height;
    GifAppend16(out, screenWidth);
    GifAppend16(out, screenHeight);
    size_t flagsAt = out.size();
    out.push_back(0x70); // colour resolution 8 bits, no global table yet
    out.push_back(0); // background
    out.push_back(0); // aspect
    if (!file.m_GlobalTable.empty())
        out[flagsAt] |= static_cast<uint8_t>(0x80 | GifAppendTable(out, file.m_GlobalTable));
    if (file.m_CommentBeforeImage) {
        std::vector<uint8_t> comment = { 0x21, 0xFE, 5, 'h', 'e', 'l', 'l', 'o', 0 };
        out.insert(out.end(), comment.begin(), comment.end());
    }

    for (GifFrame const& frame : file.m_Frames) {
        if (frame.m_TransparentIndex >= 0 || frame.m_ControlWithoutFlag) {
            uint8_t flags = frame.m_TransparentIndex >= 0 ? 1 : 0;
            uint8_t index = static_cast<uint8_t>(frame.m_TransparentIndex >= 0 ? frame.m_TransparentIndex : 0);
            std::vector<uint8_t> control = { 0x21, 0xF9, 4, flags, 10, 0, index, 0 };
            out.insert(out.end(), control.begin(), control.end());
        }
        out.push_back(0x2C);
        GifAppend16(out, 0);
        GifAppend16(out, 0);
        GifAppend16(out, frame.m_Width);
        GifAppend16(out, frame.m_Height);
        uint8_t flags = frame.m_Interlaced ? 0x40 : 0;
        size_t imageFlagsAt = out.size();
        out.push_back(flags);
        if (!frame.m_LocalTable.empty())
            out[imageFlagsAt] |= static_cast<uint8_t>(0x80 | GifAppendTable(out, frame.m_LocalTable));

        // Rows in file order: interlaced images send the rows of each pass in turn.
        std::vector<int> rows;
        if (frame.m_Interlaced) {
            int const passes[4][2] = { { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } };
            for (auto const& pass : passes) {
                for (int y = pass[0]; y < frame.m_Height; y += pass[1])
                    rows.push_back(y);
            }
        } else {
            for (int y = 0; y < frame.m_Height; ++y)
                rows.push_back(y);
        }
        if (frame.m_RowsToWrite >= 0)
            rows.resize(frame.m_RowsToWrite);
        std::vector<uint8_t> indices;
        for (int y : rows)
            indices.insert(indices.end(), frame.m_Indices.begin() + static_cast<size_t>(y) * frame.m_Width,
                frame.m_Indices.begin() + static_cast<size_t>(y + 1) * frame.m_Width);

        out.push_back(static_cast<uint8_t>(frame.m_MinimumCodeSize));
        std::vector<uint8_t> data = GifLzwEncode(indices, frame);
        for (size_t at = 0; at < data.size(); at += 255) {
            size_t count = std::min<size_t>(255, data.size() - at);
            out.push_back(static_cast<uint8_t>(count));
            out.insert(out.end(), data.begin() + at, data.begin() + at + count);
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

}
