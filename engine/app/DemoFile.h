#pragma once

#include "engine/support/Buffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// A named point of a recording that a replay can jump to.
struct DemoMarker {
    std::string m_Name;
    int32_t m_Update = 0;
};

// A demo file: a header and the recorded event stream. All integers little-endian:
//   magic u32 0x42BEEF78, version u32 (2 is written; 1 and 2 are read), random
//   seed u32, product version text (u16 length, bytes), [version 2: marker block
//   size u32 and the block: count u32, per marker name (u16 length, bytes) and
//   update u32], demo length in updates u32, then the event stream to the end.
struct DemoFile {
    static constexpr uint32_t Magic = 0x42BEEF78;
    static constexpr uint32_t CurrentVersion = 2;
    // The stream counts its bits in 32 bits: larger files are refused.
    static constexpr size_t MaxFileSize = (size_t{ 1 } << 28) - 1;

    uint32_t m_Version = CurrentVersion;
    uint32_t m_RandSeed = 0;
    std::string m_ProductVersion;
    std::vector<DemoMarker> m_Markers;
    int32_t m_DemoLength = 0;
    std::vector<uint8_t> m_Events;
};

// Reads a demo file's bytes. Every count is checked against the bytes left, so
// a damaged file is refused with an error text, never read past its end:
// "Invalid demo file." for a damaged one, and for another product version
// "This demo file appears to be for '<version>'".
bool ParseDemoFile(
    std::vector<uint8_t> const& bytes, std::string const& productVersion, DemoFile& file, std::string& errorText);
std::vector<uint8_t> FormatDemoFile(DemoFile const& file);

// Long-form event commands of the stream. Short-form commands: 0 mouse step,
// 1 mouse button.
enum DemoCommand : int32_t {
    DEMO_MOUSE_POSITION = 0,
    DEMO_ACTIVATE = 1,
    DEMO_SIZE = 2,
    DEMO_KEY_DOWN = 3,
    DEMO_KEY_UP = 4,
    DEMO_KEY_CHAR = 5,
    DEMO_CLOSE = 6,
    DEMO_MOUSE_ENTER = 7,
    DEMO_MOUSE_LEAVE = 8,
    DEMO_LOADING_COMPLETE = 9,
    DEMO_REGISTRY_READ = 11,
    DEMO_REGISTRY_WRITE = 12,
    DEMO_FILE_READ = 15,
    DEMO_HTTP_RESULT = 17,
    DEMO_SYNC_BUFFER = 18,
    DEMO_MOUSE_WHEEL = 21,
    DEMO_SCREEN_MODE = 23,
    DEMO_FILLER = 31,
};

enum DemoShortCommand : int32_t {
    DEMO_SHORT_MOUSE_MOVE = 0,
    DEMO_SHORT_MOUSE_BUTTON = 1,
};

// One event of the stream: its header (update delta, form, command) and its
// payload in the fields the command uses.
struct DemoEvent {
    int32_t m_Delta = 0;
    bool m_ShortForm = false;
    int32_t m_Command = 0;
    int32_t m_X = 0; // mouse position (long 0) or step (short 0)
    int32_t m_Y = 0;
    bool m_Flag = false; // button down, active, minimised, found or written, windowed
    int32_t m_Value = 0; // click code, key code, character, wheel delta, refresh rate, HTTP result
    uint32_t m_Type = 0; // registry value type
    uint32_t m_Id = 0; // HTTP transfer id
    std::string m_Data; // registry value, file contents, HTTP content, synchronised block
};

// The update delta in front of an event: steps of at most 15 updates, the
// longer ones carried by filler events.
void WriteDemoDelta(Buffer& stream, int32_t delta);

// The header of the next event. False when the stream holds no whole header.
bool ReadDemoEventHeader(Buffer& stream, DemoEvent& event);
// The payload of the event whose header is in event. False for a command the
// stream never holds or a payload that runs past the end of the stream (its
// lengths are checked before anything is read).
bool ReadDemoEventPayload(Buffer& stream, DemoEvent& event);

}
