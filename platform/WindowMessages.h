#pragma once

#include <cstdint>

namespace plat {

class Window;

// The vocabulary of the engine's window messages: the message numbers, virtual
// key codes and size codes that the game's input handling is written in. The
// window layer turns SDL's events into these records, so the code above it reads
// like the message handling it was designed as.
struct Message {
    Window* m_Window = nullptr;
    uint32_t m_Message = 0;
    uint32_t m_WParam = 0;
    uint32_t m_LParam = 0;
};

// Message numbers.
enum : uint32_t {
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ENABLE = 0x000A,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_SYSCOLORCHANGE = 0x0015,
    WM_ACTIVATEAPP = 0x001C,
    WM_DISPLAYCHANGE = 0x007E,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MOUSEWHEEL = 0x020A,
};

// WM_SIZE's wParam.
enum : uint32_t {
    SIZE_RESTORED = 0,
    SIZE_MINIMIZED = 1,
    SIZE_MAXIMIZED = 2,
};

// The mouse wheel reports steps of this many units in the high word of wParam.
constexpr int WHEEL_DELTA = 120;

// Virtual key codes. Letters and digits are their upper-case characters.
enum : uint32_t {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_SNAPSHOT = 0x2C,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_NUMPAD0 = 0x60,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F4 = 0x73,
    VK_F10 = 0x79,
    VK_F12 = 0x7B,
    VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91,
    VK_OEM_1 = 0xBA, // ;
    VK_OEM_PLUS = 0xBB, // =
    VK_OEM_COMMA = 0xBC, // ,
    VK_OEM_MINUS = 0xBD, // -
    VK_OEM_PERIOD = 0xBE, // .
    VK_OEM_2 = 0xBF, // /
    VK_OEM_3 = 0xC0, // `
    VK_OEM_4 = 0xDB, // [
    VK_OEM_5 = 0xDC, // backslash
    VK_OEM_6 = 0xDD, // ]
    VK_OEM_7 = 0xDE, // '
};

// A mouse position as a message's lParam: x in the low, y in the high 16 bits.
constexpr uint32_t MakePositionParam(int x, int y)
{
    return (static_cast<uint32_t>(x) & 0xFFFF) | ((static_cast<uint32_t>(y) & 0xFFFF) << 16);
}
constexpr int PositionParamX(uint32_t lParam)
{
    return static_cast<int16_t>(lParam & 0xFFFF);
}
constexpr int PositionParamY(uint32_t lParam)
{
    return static_cast<int16_t>(lParam >> 16);
}

}
