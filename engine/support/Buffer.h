#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// A growable byte array written and read as a stream of bits. Bit i of the
// stream is bit (i mod 8) of byte i / 8, so each byte fills from its least
// significant bit up and a multi-bit value is laid down low bit first. Bytes,
// integers and strings go through the byte path and may start at any bit.
// Demo recordings and crash-report attachments are stored in this layout, so it
// is a file format.
//
// Reading past the stored bytes yields zeros and never fails: ReadByte returns 0
// without moving, ReadBits returns the bits it found.
class Buffer {
public:
    // The longest string WriteString stores; the reader takes the length as a
    // signed 16-bit number.
    static constexpr int32_t MaxStringLength = 32767;

    Buffer() = default;
    virtual ~Buffer() = default;

    // Writing appends at the write cursor and extends the bit length to it.
    void WriteByte(uint8_t value);
    // The low count bits of value (1 to 32).
    void WriteBits(uint32_t value, int32_t count);
    // A whole byte: 1 or 0.
    void WriteBool(bool value);
    // Low byte first.
    void WriteInt16(int16_t value);
    // Lowest byte first.
    void WriteInt32(int32_t value);
    // The length as a 16-bit integer, then the bytes. A text longer than
    // MaxStringLength is cut to that length so that the stream stays readable.
    void WriteString(std::string const& text);
    // The bytes one after another, without a length; a count of 0 or less writes nothing.
    void WriteBytes(uint8_t const* bytes, int32_t count);

    // A byte is only read when all eight of its bits lie within the stored bytes.
    uint8_t ReadByte();
    // count bits (1 to 32); with signExtend, the last bit read is copied into
    // every higher bit of the result.
    uint32_t ReadBits(int32_t count, bool signExtend);
    bool ReadBool();
    int16_t ReadInt16();
    int32_t ReadInt32();
    // A stored length of 0 or less gives the empty string.
    std::string ReadString();
    void ReadBytes(uint8_t* bytes, int32_t count);

    // Empties the buffer and puts both cursors and the bit length back to 0.
    void Clear();
    // Replaces the stored bytes with a copy of the given ones; the cursors do not
    // move. Callers clear the buffer first and then only read from it.
    void AssignBytes(uint8_t const* bytes, int32_t count);
    void RewindRead() { m_ReadBit = 0; }

    int32_t GetByteLength() const { return (m_BitLength + 7) / 8; }
    bool AtEnd() const { return m_ReadBit >= m_BitLength; }
    // The first stored byte, or null when the buffer holds none.
    uint8_t const* GetBytes() const { return m_Bytes.empty() ? nullptr : m_Bytes.data(); }

    int32_t GetBitLength() const { return m_BitLength; }
    int32_t GetReadBit() const { return m_ReadBit; }
    // Moves the read cursor, for a reader that looks at a value and gives it back
    // when it belongs to someone else. Positions outside 0 to the bit length are
    // clamped to that range.
    void SetReadBit(int32_t bit) { m_ReadBit = bit < 0 ? 0 : (bit > m_BitLength ? m_BitLength : bit); }

private:
    void ExtendBitLength();

    std::vector<uint8_t> m_Bytes;
    int32_t m_BitLength = 0;
    int32_t m_ReadBit = 0;
    int32_t m_WriteBit = 0;
};

}
