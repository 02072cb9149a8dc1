/*
 * Converts demo recordings between bytes and structures. ParseDemoFile checks the header and cuts
 * off the event bytes undecoded; FormatDemoFile writes the same layout back. The events are a bit
 * stream, read one at a time from a shared Buffer: ReadDemoEventHeader first, then
 * ReadDemoEventPayload, which relies on the form and command the header left in the event. Readers
 * compare the size of a field with the bits left before reading it, and report failure by
 * returning false.
 */
#include "engine/app/DemoFile.h"

#include <algorithm>

namespace Engine {

namespace {
    constexpr char InvalidDemo[] = "Invalid demo file.";
    constexpr int32_t MaxVersionTextLength = 255;

    int64_t BitsLeft(Buffer const& stream)
    {
        return static_cast<int64_t>(stream.GetBitLength()) - stream.GetReadBit();
    }

    // Counts from the current bit, which need not be on a byte boundary. The 64-bit product cannot
    // overflow for a 32-bit count.
    bool HasBytes(Buffer const& stream, int64_t count)
    {
        return count >= 0 && BitsLeft(stream) >= count * 8;
    }

    // A length-prefixed string, refused when its bytes run past the stream.
    bool ReadBoundedString(Buffer& stream, std::string& text)
    {
        if (!HasBytes(stream, 2))
            return false;
        int16_t length = stream.ReadInt16();
        text.clear();
        // The length is signed, and zero or less counts as a valid empty text.
        if (length <= 0)
            return true;
        if (!HasBytes(stream, length))
            return false;
        text.resize(static_cast<size_t>(length));
        stream.ReadBytes(reinterpret_cast<uint8_t*>(text.data()), length);
        return true;
    }

    // A u32 count followed by that many bytes.
    bool ReadBoundedBytes(Buffer& stream, std::string& bytes)
    {
        if (!HasBytes(stream, 4))
            return false;
        // Taken as unsigned and checked before the resize, so a damaged count such as 0xFFFFFFFF
        // is refused without allocating memory for it.
        auto length = static_cast<uint32_t>(stream.ReadInt32());
        if (!HasBytes(stream, length))
            return false;
        bytes.resize(length);
        if (length > 0)
            stream.ReadBytes(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(length));
        return true;
    }

    bool HasBits(Buffer const& stream, int64_t count)
    {
        return BitsLeft(stream) >= count;
    }

    // Lowest byte first, whatever the host's byte order: the value 2 becomes 02 00 00 00.
    void WriteU32(std::vector<uint8_t>& out, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// The result is filled in while reading, so after a false return it may hold part of a file and
// must not be used. The error text is written only on failure.
bool ParseDemoFile(
    std::vector<uint8_t> const& bytes, std::string const& productVersion, DemoFile& file, std::string& errorText)
{
    // Must come before the size is narrowed to 32 bits below. The largest accepted file has
    // 2147483640 bits, which still fits a signed 32-bit count.
    if (bytes.size() > DemoFile::MaxFileSize) {
        errorText = InvalidDemo;
        return false;
    }
    Buffer stream;
    stream.AssignBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (!HasBytes(stream, 4) || static_cast<uint32_t>(stream.ReadInt32()) != DemoFile::Magic) {
        errorText = InvalidDemo;
        return false;
    }
    // Version 4, seed 4 and text length 2 make the 10 bytes.
    if (!HasBytes(stream, 10)) {
        errorText = InvalidDemo;
        return false;
    }
    file.m_Version = static_cast<uint32_t>(stream.ReadInt32());
    file.m_RandSeed = static_cast<uint32_t>(stream.ReadInt32());
    // Going through uint16_t keeps lengths from 32768 up positive, so that the limit below catches
    // them.
    int32_t textLength = static_cast<uint16_t>(stream.ReadInt16());
    if (textLength > MaxVersionTextLength)
        textLength = MaxVersionTextLength;
    if (!HasBytes(stream, textLength)) {
        errorText = InvalidDemo;
        return false;
    }
    file.m_ProductVersion.assign(textLength, '\0');
    stream.ReadBytes(reinterpret_cast<uint8_t*>(file.m_ProductVersion.data()), textLength);
    if (file.m_ProductVersion != productVersion) {
        errorText = "This demo file appears to be for '" + file.m_ProductVersion + "'";
        return false;
    }

    // What is left after the version text.
    int64_t rest = BitsLeft(stream) / 8;
    file.m_Markers.clear();
    if (file.m_Version >= 2) {
        if (!HasBytes(stream, 4)) {
            errorText = InvalidDemo;
            return false;
        }
        auto markerSize = static_cast<uint32_t>(stream.ReadInt32());
        // The block must leave something after it. With rest = 100, 96 bytes follow the size
        // field, so a block of 96 is refused here.
        if (markerSize >= rest - 4) {
            errorText = InvalidDemo;
            return false;
        }
        std::vector<uint8_t> block(markerSize);
        stream.ReadBytes(block.data(), static_cast<int32_t>(markerSize));
        // The markers get a stream of their own, so a damaged name length cannot run on into the
        // events. Bytes left over in the block are ignored.
        Buffer markers;
        markers.AssignBytes(block.data(), static_cast<int32_t>(markerSize));
        // A block too short for the count holds no markers.
        uint32_t count = HasBytes(markers, 4) ? static_cast<uint32_t>(markers.ReadInt32()) : 0;
        // The count itself is not checked beforehand: a count too large fails at the first marker
        // that does not fit in the block.
        for (uint32_t i = 0; i < count; ++i) {
            DemoMarker marker;
            if (!ReadBoundedString(markers, marker.m_Name) || !HasBytes(markers, 4)) {
                errorText = InvalidDemo;
                return false;
            }
            marker.m_Update = markers.ReadInt32();
            file.m_Markers.push_back(marker);
        }
        // From here rest covers the demo length and the events. With rest = 100 and a block of 12
        // it becomes 84, which leaves 80 bytes of events.
        rest -= 4 + static_cast<int64_t>(markerSize);
    }
    // At least one event byte must follow the 4 bytes of the demo length, so a recording without
    // events is refused.
    if (rest - 4 <= 0) {
        errorText = InvalidDemo;
        return false;
    }
    file.m_DemoLength = stream.ReadInt32();
    // Taken from the tail of the original bytes, since everything after the demo length belongs to
    // the events.
    file.m_Events.assign(bytes.end() - static_cast<std::ptrdiff_t>(rest - 4), bytes.end());
    return true;
}

// Writes the current version whatever m_Version says, so a file read as version 1 comes out as
// version 2 with a marker block.
std::vector<uint8_t> FormatDemoFile(DemoFile const& file)
{
    std::vector<uint8_t> out;
    WriteU32(out, DemoFile::Magic);
    WriteU32(out, DemoFile::CurrentVersion);
    WriteU32(out, file.m_RandSeed);
    // Cut to the same limit the parser applies, so that the length written always matches the
    // bytes read back.
    std::string version = file.m_ProductVersion.substr(0, MaxVersionTextLength);
    out.push_back(static_cast<uint8_t>(version.size()));
    out.push_back(static_cast<uint8_t>(version.size() >> 8));
    out.insert(out.end(), version.begin(), version.end());

    // Built separately because the block's size stands in front of it. Without markers the block
    // is just the 4-byte count.
    Buffer markers;
    markers.WriteInt32(static_cast<int32_t>(file.m_Markers.size()));
    for (DemoMarker const& marker : file.m_Markers) {
        markers.WriteString(marker.m_Name);
        markers.WriteInt32(marker.m_Update);
    }
    WriteU32(out, static_cast<uint32_t>(markers.GetByteLength()));
    out.insert(out.end(), markers.GetBytes(), markers.GetBytes() + markers.GetByteLength());
    WriteU32(out, static_cast<uint32_t>(file.m_DemoLength));
    out.insert(out.end(), file.m_Events.begin(), file.m_Events.end());
    return out;
}

// Writes the fillers and the last 4-bit delta; the caller must follow with the form bit and
// command of the real event. A delta of 35 gives two fillers of 15 and then 5, while 15 needs no
// filler. A negative delta is written as 0.
void WriteDemoDelta(Buffer& stream, int32_t delta)
{
    constexpr int32_t MaxDelta = 15;
    while (delta > MaxDelta) {
        stream.WriteBits(MaxDelta, 4);
        stream.WriteBits(0, 1);
        stream.WriteBits(DEMO_FILLER, 5);
        delta -= MaxDelta;
    }
    stream.WriteBits(static_cast<uint32_t>(std::max(delta, 0)), 4);
}

bool ReadDemoEventHeader(Buffer& stream, DemoEvent& event)
{
    // Six bits are the shortest header: delta 4, form 1 and a short command 1. A long command
    // needs 5 bits instead of 1, hence the second check.
    if (!HasBits(stream, 6))
        return false;
    // Clears what an earlier event left, so the caller can reuse one object.
    event = DemoEvent();
    event.m_Delta = static_cast<int32_t>(stream.ReadBits(4, false));
    event.m_ShortForm = stream.ReadBits(1, false) != 0;
    int commandBits = event.m_ShortForm ? 1 : 5;
    if (!HasBits(stream, commandBits))
        return false;
    event.m_Command = static_cast<int32_t>(stream.ReadBits(commandBits, false));
    return true;
}

bool ReadDemoEventPayload(Buffer& stream, DemoEvent& event)
{
    if (event.m_ShortForm) {
        if (event.m_Command == DEMO_SHORT_MOUSE_MOVE) {
            if (!HasBits(stream, 12))
                return false;
            // Signed 6-bit steps cover -32 to 31; the long form carries unsigned 12-bit positions
            // from 0 to 4095.
            event.m_X = static_cast<int32_t>(stream.ReadBits(6, true));
            event.m_Y = static_cast<int32_t>(stream.ReadBits(6, true));
            return true;
        }
        if (!HasBits(stream, 4))
            return false;
        event.m_Flag = stream.ReadBits(1, false) != 0;
        event.m_Value = static_cast<int32_t>(stream.ReadBits(3, true));
        return true;
    }
    switch (event.m_Command) {
    case DEMO_MOUSE_POSITION:
        if (!HasBits(stream, 24))
            return false;
        event.m_X = static_cast<int32_t>(stream.ReadBits(12, false));
        event.m_Y = static_cast<int32_t>(stream.ReadBits(12, false));
        return true;
    case DEMO_ACTIVATE:
        if (!HasBits(stream, 1))
            return false;
        event.m_Flag = stream.ReadBits(1, false) != 0;
        return true;
    case DEMO_SIZE:
        if (!HasBytes(stream, 1))
            return false;
        event.m_Flag = stream.ReadBool();
        return true;
    case DEMO_KEY_DOWN:
    case DEMO_KEY_UP:
        if (!HasBits(stream, 8))
            return false;
        event.m_Value = static_cast<int32_t>(stream.ReadBits(8, false));
        return true;
    case DEMO_KEY_CHAR: {
        if (!HasBits(stream, 1))
            return false;
        // One bit tells the width: a character below 256 can take 1 + 8 bits, a larger one needs 1
        // + 16.
        int bits = stream.ReadBits(1, false) ? 16 : 8;
        if (!HasBits(stream, bits))
            return false;
        event.m_Value = static_cast<int32_t>(stream.ReadBits(bits, false));
        return true;
    }
    case DEMO_CLOSE:
    case DEMO_MOUSE_ENTER:
    case DEMO_MOUSE_LEAVE:
    case DEMO_LOADING_COMPLETE:
    case DEMO_FILLER: return true;
    case DEMO_REGISTRY_READ:
        if (!HasBits(stream, 1))
            return false;
        event.m_Flag = stream.ReadBits(1, false) != 0;
        // A value that was not found ends after its flag; type and data follow only a true one.
        if (!event.m_Flag)
            return true;
        if (!HasBytes(stream, 4))
            return false;
        event.m_Type = static_cast<uint32_t>(stream.ReadInt32());
        return ReadBoundedBytes(stream, event.m_Data);
    case DEMO_REGISTRY_WRITE:
        if (!HasBits(stream, 1))
            return false;
        event.m_Flag = stream.ReadBits(1, false) != 0;
        return true;
    case DEMO_FILE_READ:
        if (!HasBits(stream, 1))
            return false;
        event.m_Flag = stream.ReadBits(1, false) != 0;
        return !event.m_Flag || ReadBoundedBytes(stream, event.m_Data);
    case DEMO_HTTP_RESULT:
        // Four bytes of id and one of result. The content that follows checks its own length.
        if (!HasBytes(stream, 5))
            return false;
        event.m_Id = static_cast<uint32_t>(stream.ReadInt32());
        event.m_Value = stream.ReadByte();
        return ReadBoundedString(stream, event.m_Data);
    case DEMO_SYNC_BUFFER: return ReadBoundedBytes(stream, event.m_Data);
    case DEMO_MOUSE_WHEEL:
        if (!HasBits(stream, 8))
            return false;
        event.m_Value = static_cast<int32_t>(stream.ReadBits(8, true));
        return true;
    case DEMO_SCREEN_MODE:
        if (!HasBytes(stream, 2))
            return false;
        event.m_Flag = stream.ReadBool();
        event.m_Value = stream.ReadByte();
        return true;
    // The payload length of an unknown command, such as 10, cannot be told, so the start of the
    // next event would be lost.
    default: return false;
    }
}

}
