#pragma once

#include <cstdint>
#include <memory>

struct SDL_Cursor;

namespace plat {

// The system's own pointer shapes.
enum class SystemCursor {
    Arrow,
    IBeam,
    No,
    SizeAll,
    SizeNESW,
    SizeNS,
    SizeNWSE,
    SizeWE,
    Wait,
};

// A mouse pointer the system draws: one of its own shapes, or one made of two
// one-bit planes. Made, shown and destroyed on the main thread.
class Cursor {
public:
    ~Cursor();
    Cursor(Cursor const&) = delete;
    Cursor& operator=(Cursor const&) = delete;

    // Null when the system has no such shape (or no video).
    static std::unique_ptr<Cursor> MakeSystem(SystemCursor shape);
    // Planes of width x height bits (width a multiple of 8), rows top to bottom,
    // the leftmost pixel in the highest bit, as the AND and XOR masks of a
    // system cursor: AND 1 XOR 0 transparent, AND 0 XOR 0 black, AND 0 XOR 1
    // white, AND 1 XOR 1 the screen inverted. Null when it cannot be made.
    static std::unique_ptr<Cursor> MakeFromMasks(
        uint8_t const* andPlane, uint8_t const* xorPlane, int width, int height, int hotX, int hotY);
    // A colour cursor of width x height 0xAARRGGBB pixels, rows top to bottom.
    // Null when it cannot be made.
    static std::unique_ptr<Cursor> MakeFromPixels(uint32_t const* pixels, int width, int height, int hotX, int hotY);

private:
    explicit Cursor(SDL_Cursor* cursor)
        : m_Cursor(cursor)
    {
    }

    friend void ShowSystemCursor(Cursor const* cursor);

    SDL_Cursor* m_Cursor = nullptr;
};

// Shows the cursor over every window of the program; null hides the pointer.
void ShowSystemCursor(Cursor const* cursor);

// The pointer's position on the desktop, read from the system at the moment of
// the call (not from the last event), so any thread may ask. False when it
// cannot be told.
bool GetGlobalCursorPosition(int& x, int& y);

}
