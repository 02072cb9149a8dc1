/*
 * Appends values at a write cursor and takes them back, in the same order and widths, at a
 * separate read cursor. Integers, booleans and strings all pass through WriteByte and ReadByte,
 * while WriteBits and ReadBits go bit by bit and can leave a cursor inside a byte. Nothing in the
 * stream marks a value's type or width, so reader and writer must agree on the sequence.
 */
#include "engine/support/Buffer.h"

#include <algorithm>

namespace Engine {

void Buffer::ExtendBitLength()
{
    m_BitLength = std::max(m_BitLength, m_WriteBit);
}

void Buffer::WriteByte(uint8_t value)
{
    // Inside a byte the value is split over two. At shift 3, 0xFF adds 0xF8 to the byte already
    // begun and 0x07 starts the next one, leaving its upper five bits zero for later writes to
    // fill by OR.
    int const shift = m_WriteBit % 8;
    if (shift == 0) {
        m_Bytes.push_back(value);
    } else {
        m_Bytes[static_cast<size_t>(m_WriteBit / 8)] |= static_cast<uint8_t>(value << shift);
        m_Bytes.push_back(static_cast<uint8_t>(value >> (8 - shift)));
    }
    m_WriteBit += 8;
    ExtendBitLength();
}

void Buffer::WriteBits(uint32_t value, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (m_WriteBit % 8 == 0)
            m_Bytes.push_back(0);
        // Shifting a 32-bit value by 32 or more is undefined, so bits past the 32nd are written as
        // zeros.
        if (i < 32 && (value >> i) & 1)
            m_Bytes[static_cast<size_t>(m_WriteBit / 8)] |= static_cast<uint8_t>(1 << (m_WriteBit % 8));
        ++m_WriteBit;
    }
    ExtendBitLength();
}

void Buffer::WriteBool(bool value)
{
    WriteByte(value ? 1 : 0);
}

void Buffer::WriteInt16(int16_t value)
{
    auto const bits = static_cast<uint16_t>(value);
    WriteByte(static_cast<uint8_t>(bits));
    WriteByte(static_cast<uint8_t>(bits >> 8));
}

void Buffer::WriteInt32(int32_t value)
{
    auto const bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        WriteByte(static_cast<uint8_t>(bits >> shift));
}

void Buffer::WriteString(std::string const& text)
{
    auto const length = static_cast<int32_t>(std::min<size_t>(text.size(), MaxStringLength));
    WriteInt16(static_cast<int16_t>(length));
    WriteBytes(reinterpret_cast<uint8_t const*>(text.data()), length);
}

void Buffer::WriteBytes(uint8_t const* bytes, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        WriteByte(bytes[i]);
}

uint8_t Buffer::ReadByte()
{
    auto const index = static_cast<size_t>(m_ReadBit / 8);
    int const shift = m_ReadBit % 8;
    // The rounded-up index is that of the byte holding the last bit wanted. With two bytes stored,
    // a read at bit 8 gives 15 / 8 = 1 and succeeds; at bit 9 it gives 2 and is refused.
    if (static_cast<size_t>((m_ReadBit + 7) / 8) >= m_Bytes.size())
        return 0;
    uint8_t value = m_Bytes[index];
    if (shift != 0)
        value = static_cast<uint8_t>((value >> shift) | (m_Bytes[index + 1] << (8 - shift)));
    m_ReadBit += 8;
    return value;
}

uint32_t Buffer::ReadBits(int32_t count, bool signExtend)
{
    uint32_t result = 0;
    bool lastBit = false;
    for (int32_t i = 0; i < count; ++i) {
        auto const index = static_cast<size_t>(m_ReadBit / 8);
        if (index >= m_Bytes.size())
            break;
        lastBit = (m_Bytes[index] >> (m_ReadBit % 8)) & 1;
        if (lastBit && i < 32)
            result |= 1u << i;
        ++m_ReadBit;
    }
    // The four bits 1101 give 0xD, and OR with 0xFFFFFFF0 makes 0xFFFFFFFD, which is -3. A count
    // of 32 has no higher bits to fill, and shifting by it would be undefined.
    if (signExtend && lastBit && count < 32)
        result |= ~0u << count;
    return result;
}

bool Buffer::ReadBool()
{
    return ReadByte() != 0;
}

int16_t Buffer::ReadInt16()
{
    // Two statements fix the order of the reads; within one expression the compiler could take the
    // high byte first.
    uint16_t const low = ReadByte();
    uint16_t const high = ReadByte();
    return static_cast<int16_t>(low | (high << 8));
}

int32_t Buffer::ReadInt32()
{
    uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8)
        bits |= static_cast<uint32_t>(ReadByte()) << shift;
    return static_cast<int32_t>(bits);
}

std::string Buffer::ReadString()
{
    int16_t const length = ReadInt16();
    std::string text;
    if (length <= 0)
        return text;
    text.reserve(static_cast<size_t>(length));
    // If the stream ends early, the text still gets its full stored length, filled up with zero
    // characters.
    for (int16_t i = 0; i < length; ++i)
        text.push_back(static_cast<char>(ReadByte()));
    return text;
}

void Buffer::ReadBytes(uint8_t* bytes, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        bytes[i] = ReadByte();
}

void Buffer::Clear()
{
    m_Bytes.clear();
    m_BitLength = 0;
    m_ReadBit = 0;
    m_WriteBit = 0;
}

void Buffer::AssignBytes(uint8_t const* bytes, int32_t count)
{
    if (count > 0)
        m_Bytes.assign(bytes, bytes + count);
    else
        m_Bytes.clear();
    // Only whole bytes are known here: a stream of 3 bits stored as one byte comes back with a bit
    // length of 8.
    m_BitLength = static_cast<int32_t>(m_Bytes.size()) * 8;
}

}
