#pragma once

#include <cstdint>
#include <string>

namespace plat {

class Window;

// Flags of a message box: one button set, one icon, optionally the second
// button as the default.
enum : uint32_t {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
};

// The button that closed a message box.
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

// Shows a modal message box (Windows-1252 texts) over owner (which may be null)
// and returns the button chosen. Without a display (HasDisplay), or when the box
// cannot be shown, it never waits: the texts go to the debug output and the
// default button is the answer. Closing the box without a button also answers
// with the default button.
int ShowMessageBox(Window* owner, std::string const& text, std::string const& title, uint32_t flags);

// The button a box with these flags answers by default.
int DefaultMessageBoxAnswer(uint32_t flags);

}
