/*
 * Pins down the bit stream that Buffer writes and reads: values fill each byte from its lowest bit
 * up, with no alignment between them. StoredBytes and BufferOf go around the write and read
 * methods, so each direction is checked against literal bytes and not just against the other. The
 * remaining tests cover the read cursor, the end of the stream and reuse after Clear.
 */
#include "engine/support/Buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// A buffer with nothing stored returns a null pointer, which becomes an empty vector here.
std::vector<uint8_t> StoredBytes(Buffer const& buffer)
{
    uint8_t const* bytes = buffer.GetBytes();
    return bytes ? std::vector<uint8_t>(bytes, bytes + buffer.GetByteLength()) : std::vector<uint8_t>();
}

Buffer BufferOf(std::vector<uint8_t> const& bytes)
{
    Buffer buffer;
    buffer.AssignBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    return buffer;
}

}

TEST(BufferTests, WritesTheStreamLayout)
{
    // The write steps are plain function pointers, so the lambdas in the table cannot capture
    // anything.
    struct Case {
        char const* what;
        void (*write)(Buffer&);
        std::vector<uint8_t> expected;
        int32_t bitLength;
    };
    Case const cases[] = {
        { "1 bit, 5 bits, a byte",
            [](Buffer& b) {
                // The bit 1 and 17 << 1 give 35, or 0x23. 0xAB << 6 is 0x2AC0, and together they
                // make 0x2AE3, stored low byte first as E3 2A.
                b.WriteBits(1, 1);
                b.WriteBits(17, 5);
                b.WriteByte(0xAB);
            },
            { 0xE3, 0x2A }, 14 },
        { "1 bit, then a byte",
            [](Buffer& b) {
                b.WriteBits(1, 1);
                b.WriteByte(0xAB);
            },
            { 0x57, 0x01 }, 9 },
        { "13 bits", [](Buffer& b) { b.WriteBits(0x1FFF, 13); }, { 0xFF, 0x1F }, 13 },
        { "a bool",
            [](Buffer& b) {
                // A bool takes a whole byte, not a single bit, hence 16 bits for two of them.
                b.WriteBool(true);
                b.WriteBool(false);
            },
            { 0x01, 0x00 }, 16 },
        { "a 16-bit integer", [](Buffer& b) { b.WriteInt16(-2); }, { 0xFE, 0xFF }, 16 },
        { "a 32-bit integer", [](Buffer& b) { b.WriteInt32(258); }, { 0x02, 0x01, 0x00, 0x00 }, 32 },
        { "a 32-bit integer after 4 bits",
            [](Buffer& b) {
                // 258 is 0x102, and four bits further up it is 0x1020. The 36 bits need a fifth
                // byte, whose upper half stays zero.
                b.WriteBits(0, 4);
                b.WriteInt32(258);
            },
            { 0x20, 0x10, 0x00, 0x00, 0x00 }, 36 },
        { "a string", [](Buffer& b) { b.WriteString("abc"); }, { 0x03, 0x00, 0x61, 0x62, 0x63 }, 40 },
        { "8 bits equal a byte",
            [](Buffer& b) {
                b.WriteBits(1, 3);
                b.WriteBits(0xAB, 8);
            },
            { 0x59, 0x05 }, 11 },
        { "no bits",
            [](Buffer& b) {
                // Zero bits and zero bytes from a null pointer must both leave the buffer without
                // any storage.
                b.WriteBits(1, 0);
                b.WriteBytes(nullptr, 0);
            },
            {}, 0 },
    };
    for (auto const& c : cases) {
        Buffer buffer;
        c.write(buffer);
        EXPECT_EQ(StoredBytes(buffer), c.expected) << c.what;
        EXPECT_EQ(buffer.GetBitLength(), c.bitLength) << c.what;
    }
}

TEST(BufferTests, ReadsBackWhatWasWritten)
{
    Buffer buffer;
    // These six bits put everything after them off the byte boundaries, so the typed writes and
    // reads have to shift across bytes.
    buffer.WriteBits(1, 1);
    buffer.WriteBits(17, 5);
    buffer.WriteByte(0xAB);
    buffer.WriteInt16(-12345);
    buffer.WriteBool(true);
    buffer.WriteInt32(-123456789);
    buffer.WriteString("floe");
    uint8_t const run[] = { 9, 8, 7 };
    buffer.WriteBytes(run, 3);
    // The full width is an edge case of its own: a 32-bit value may not be shifted by 32 in C++,
    // so a mask built that way would fail here.
    buffer.WriteBits(0xFFFFFFFF, 32);

    EXPECT_EQ(buffer.ReadBits(1, false), 1u);
    EXPECT_EQ(buffer.ReadBits(5, false), 17u);
    EXPECT_EQ(buffer.ReadByte(), 0xAB);
    EXPECT_EQ(buffer.ReadInt16(), -12345);
    EXPECT_TRUE(buffer.ReadBool());
    EXPECT_EQ(buffer.ReadInt32(), -123456789);
    EXPECT_EQ(buffer.ReadString(), "floe");
    uint8_t readRun[3] = {};
    buffer.ReadBytes(readRun, 3);
    EXPECT_EQ(std::vector<uint8_t>(readRun, readRun + 3), std::vector<uint8_t>(run, run + 3));
    EXPECT_FALSE(buffer.AtEnd());
    EXPECT_EQ(buffer.ReadBits(32, false), 0xFFFFFFFFu);
    EXPECT_TRUE(buffer.AtEnd());

    // Read as one value, the first two fields give 1 + (17 << 1) = 35.
    buffer.RewindRead();
    EXPECT_EQ(buffer.ReadBits(6, false), 35u);
}

TEST(BufferTests, ThirteenBitsEndAfterThirteenReads)
{
    Buffer buffer;
    // 0x0ABC fits in 12 bits, so the thirteenth is zero. The two stored bytes have room for 16
    // bits, yet the end must come after 13.
    buffer.WriteBits(0x0ABC, 13);
    EXPECT_EQ(buffer.GetByteLength(), 2);
    EXPECT_EQ(buffer.ReadBits(12, false), 0xABCu);
    EXPECT_FALSE(buffer.AtEnd());
    EXPECT_EQ(buffer.ReadBits(1, false), 0u);
    EXPECT_TRUE(buffer.AtEnd());
}

TEST(BufferTests, ReadingPastTheStoredBytesGivesZeros)
{
    // 0xF8 is 11111000 in binary. The first read takes the three low zeros and leaves five ones,
    // which later come back as 0x1F.
    Buffer buffer = BufferOf({ 0xF8 });
    buffer.ReadBits(3, false);
    // A byte needs all eight bits: nothing is read and the cursor stays.
    EXPECT_EQ(buffer.ReadByte(), 0);
    EXPECT_EQ(buffer.GetReadBit(), 3);
    // Bits are read while there are any: the five remaining ones.
    EXPECT_EQ(buffer.ReadBits(8, false), 0x1Fu);
    EXPECT_EQ(buffer.GetReadBit(), 8);
    EXPECT_EQ(buffer.ReadInt32(), 0);

    // A string whose bytes run out is filled with zero bytes up to its length.
    Buffer shortString = BufferOf({ 0x04, 0x00, 'a', 'b' });
    // The length 4 is given so that the expected string keeps its two zero bytes; without it the
    // literal would end after "ab".
    EXPECT_EQ(shortString.ReadString(), std::string("ab\0\0", 4));
}

TEST(BufferTests, SignExtensionCopiesTheTopBitRead)
{
    struct Case {
        uint8_t stored;
        int32_t count;
        int32_t expected;
    };
    // The highest bit read decides the sign: 0x09 in four bits is 9 - 16 = -7, while 0x01 has that
    // bit clear and stays 1.
    Case const cases[] = {
        { 0x09, 4, -7 }, // bits 1,0,0,1
        { 0x01, 4, 1 }, // bits 1,0,0,0
        { 0x0F, 4, -1 },
        { 0x80, 8, -128 },
    };
    for (auto const& c : cases) {
        Buffer buffer = BufferOf({ c.stored });
        EXPECT_EQ(static_cast<int32_t>(buffer.ReadBits(c.count, true)), c.expected) << int(c.stored);
    }
    // With all 32 bits read there is nothing left to extend.
    Buffer full = BufferOf({ 0xFF, 0xFF, 0xFF, 0xFF });
    EXPECT_EQ(full.ReadBits(32, true), 0xFFFFFFFFu);
}

TEST(BufferTests, TypedReadsOfStoredBytes)
{
    // Any bit set in the byte counts as true, not just the value 1 that WriteBool stores.
    EXPECT_TRUE(BufferOf({ 0x80 }).ReadBool());
    EXPECT_FALSE(BufferOf({ 0x00 }).ReadBool());

    // A negative stored length is an empty string and consumes only the length.
    Buffer negative = BufferOf({ 0xFF, 0xFF, 0x41 });
    EXPECT_EQ(negative.ReadString(), "");
    EXPECT_EQ(negative.GetReadBit(), 16);
    EXPECT_EQ(negative.ReadByte(), 0x41);
}

TEST(BufferTests, StringsLongerThanTheFormatHoldsAreCut)
{
    Buffer buffer;
    // The stored length and the stored characters must be cut alike. If they differed, the byte
    // after the string would be read from the wrong place.
    buffer.WriteString(std::string(Buffer::MaxStringLength + 10, 'x'));
    buffer.WriteByte(0x5A);
    EXPECT_EQ(buffer.ReadString(), std::string(Buffer::MaxStringLength, 'x'));
    // What follows the string is still read where it was written.
    EXPECT_EQ(buffer.ReadByte(), 0x5A);
}

TEST(BufferTests, ClearAndAssign)
{
    Buffer buffer;
    EXPECT_EQ(buffer.GetBytes(), nullptr);
    EXPECT_EQ(buffer.GetByteLength(), 0);
    EXPECT_TRUE(buffer.AtEnd());

    buffer.WriteInt32(7);
    // Moves the cursor to bit 8, so that the zero expected after Clear shows a real reset.
    buffer.ReadByte();
    buffer.Clear();
    EXPECT_EQ(buffer.GetBytes(), nullptr);
    EXPECT_EQ(buffer.GetByteLength(), 0);
    EXPECT_EQ(buffer.GetReadBit(), 0);

    uint8_t const bytes[10] = { 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 };
    buffer.AssignBytes(bytes, 10);
    EXPECT_EQ(buffer.GetByteLength(), 10);
    EXPECT_FALSE(buffer.AtEnd());
    EXPECT_EQ(buffer.ReadByte(), 10);

    // A cleared buffer writes from the start again.
    buffer.Clear();
    buffer.WriteByte(0x33);
    EXPECT_EQ(StoredBytes(buffer), std::vector<uint8_t>({ 0x33 }));
}

TEST(BufferTests, ReadCursorGoesBackToAValueAndStaysInsideTheStream)
{
    Buffer buffer;
    // Three bits in front make the integer start inside a byte, so going back to bit 3 tests a
    // position that is not a byte boundary.
    buffer.WriteBits(1, 3);
    buffer.WriteInt32(4242);
    buffer.SetReadBit(3);
    EXPECT_EQ(buffer.ReadInt32(), 4242);
    buffer.SetReadBit(3);
    EXPECT_EQ(buffer.ReadInt32(), 4242);

    // Positions outside the stream are clamped: -5 becomes 0 and 1000 becomes 35, the 3 + 32 bits
    // written.
    buffer.SetReadBit(-5);
    EXPECT_EQ(buffer.GetReadBit(), 0);
    buffer.SetReadBit(1000);
    EXPECT_EQ(buffer.GetReadBit(), buffer.GetBitLength());
    EXPECT_TRUE(buffer.AtEnd());
}
