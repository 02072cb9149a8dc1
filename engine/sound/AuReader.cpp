/*
 * Turns a Sun audio file into sample bytes for the mixer. ReadAuSound checks the header, settles
 * the output format, seeks to the samples, reads them whole and converts them by encoding. Mu-law
 * bytes go through ExpandMuLaw one at a time; linear bytes only change their sign convention. The
 * caller's sound is assigned after the last step that can fail.
 */
#include "engine/sound/AuReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Engine {

namespace {

    constexpr uint32_t kEncodingMuLaw = 1;
    constexpr uint32_t kEncodingLinear8 = 2;
    constexpr uint32_t kHeaderSize = 24;

    bool ReadBigEndianU32(plat::AudioFile& file, uint32_t& value)
    {
        uint8_t bytes[4];
        if (file.Read(bytes, 4) != 4)
            return false;
        value = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
        return true;
    }

}

int16_t ExpandMuLaw(uint8_t byte)
{
    // The top bit gives the sign, and the size shrinks as u nears 255. Byte 240 has magnitude (255
    // - 240) * 2 = 30 and gives 120; byte 112 has the same u and gives -120.
    int const sign = byte >= 128 ? 1 : -1;
    int const u = byte | 0x80;
    int magnitude = 255;
    if (u >= 240)
        magnitude = (255 - u) * 2;
    else if (u >= 224)
        magnitude = (247 - u) * 4;
    else if (u >= 208)
        magnitude = (235 - u) * 8;
    else if (u >= 192)
        magnitude = (221 - u) * 16;
    else if (u >= 176)
        magnitude = (206 - u) * 32;
    else if (u >= 160)
        magnitude = 12192 - 64 * u;
    else if (u >= 144)
        magnitude = 22368 - 128 * u;
    else if (u >= 129)
        magnitude = 40672 - 256 * u;
    // The largest magnitude is 7648, at u = 129, so the product reaches 30592 and fits 16 bits.
    return static_cast<int16_t>(magnitude * sign * 4);
}

bool ReadAuSound(plat::AudioFile& file, plat::AudioData& sound)
{
    int64_t const fileSize = file.Size();
    char magic[4];
    uint32_t dataOffset = 0, dataSize = 0, encoding = 0, sampleRate = 0, channels = 0;
    if (fileSize < kHeaderSize || file.Read(magic, 4) != 4 || std::memcmp(magic, ".snd", 4) != 0
        || !ReadBigEndianU32(file, dataOffset) || !ReadBigEndianU32(file, dataSize) || !ReadBigEndianU32(file, encoding)
        || !ReadBigEndianU32(file, sampleRate) || !ReadBigEndianU32(file, channels))
        return false;
    if (encoding != kEncodingMuLaw && encoding != kEncodingLinear8)
        return false;
    // The offset is checked first, so the 64-bit difference cannot be negative. A 1000-byte file
    // with offset 24 may declare up to 976 bytes, which also bounds the buffer allocated below.
    if (dataOffset < kHeaderSize || dataOffset > fileSize || dataSize > fileSize - dataOffset)
        return false;

    plat::AudioFormat format;
    // The caps keep huge header values positive once cast to int.
    format.m_Channels = static_cast<int>(std::min<uint32_t>(channels, 64));
    format.m_SampleRate = static_cast<int>(std::min<uint32_t>(sampleRate, 1u << 30));
    format.m_BitsPerSample = encoding == kEncodingMuLaw ? 16 : 8;
    if (!format.IsPlayable() || !file.Seek(dataOffset, plat::AudioFile::Origin::Start))
        return false;

    std::vector<uint8_t> data(dataSize);
    if (file.Read(data.data(), data.size()) != data.size())
        return false;

    std::vector<uint8_t> bytes;
    if (encoding == kEncodingMuLaw) {
        bytes.resize(data.size() * 2);
        for (size_t i = 0; i < data.size(); ++i) {
            // Unsigned, so the shift yields the plain high byte: -120 is 0xFF88, stored as 0x88,
            // 0xFF.
            uint16_t const sample = static_cast<uint16_t>(ExpandMuLaw(data[i]));
            bytes[2 * i] = static_cast<uint8_t>(sample & 0xFF);
            bytes[2 * i + 1] = static_cast<uint8_t>(sample >> 8);
        }
    } else {
        // Sun's 8-bit samples are signed; the mixer's 8-bit samples are unsigned.
        bytes = std::move(data);
        for (uint8_t& byte : bytes)
            byte ^= 0x80;
    }
    sound.m_Format = format;
    sound.m_Bytes = std::move(bytes);
    return true;
}

}
