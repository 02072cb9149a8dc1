/*
 * Shows a message box through SDL, or logs it and picks the answer itself when none can be shown.
 * Both ways take their buttons from Buttons and their default from DefaultMessageBoxAnswer, so the
 * unattended answer is the button marked as default on screen.
 */
#include "platform/MessageBox.h"

#include "platform/DebugOutput.h"
#include "platform/Window.h"
#include "platform/WindowText.h"

#include <SDL.h>

#include <vector>

namespace plat {

namespace {
    // m_Answer doubles as SDL's button id, so the chosen id is returned without translation.
    struct Button {
        int m_Answer;
        char const* m_Label;
    };

    std::vector<Button> Buttons(uint32_t flags)
    {
        switch (flags & 0x0F) {
        case MB_OKCANCEL: return { { IDOK, "OK" }, { IDCANCEL, "Cancel" } };
        case MB_YESNO: return { { IDYES, "Yes" }, { IDNO, "No" } };
        // An unknown button set gets a single OK, so the list is never empty and its first entry
        // can be used unchecked.
        default: return { { IDOK, "OK" } };
        }
    }

    uint32_t IconFlags(uint32_t flags)
    {
        switch (flags & 0xF0) {
        case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
        case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
        // SDL has no question icon, so MB_ICONQUESTION ends up here too.
        default: return SDL_MESSAGEBOX_INFORMATION;
        }
    }
}

int DefaultMessageBoxAnswer(uint32_t flags)
{
    std::vector<Button> buttons = Buttons(flags);
    // MB_YESNO with MB_DEFBUTTON2 answers IDNO; with a lone OK the flag has no effect.
    bool second = (flags & MB_DEFBUTTON2) != 0 && buttons.size() > 1;
    return buttons[second ? 1 : 0].m_Answer;
}

int ShowMessageBox(Window* owner, std::string const& text, std::string const& title, uint32_t flags)
{
    int answer = DefaultMessageBoxAnswer(flags);
    if (HasDisplay()) {
        // The converted texts are kept in variables because data only points at them while the box
        // is open.
        std::string utf8Title = Cp1252ToUtf8(title);
        std::string utf8Text = Cp1252ToUtf8(text);
        std::vector<SDL_MessageBoxButtonData> buttons;
        for (Button const& button : Buttons(flags)) {
            // Enter and Escape both choose the default button.
            uint32_t buttonFlags = button.m_Answer == answer
                ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT
                : 0;
            buttons.push_back(SDL_MessageBoxButtonData{ buttonFlags, button.m_Answer, button.m_Label });
        }
        SDL_MessageBoxData data{};
        data.flags = IconFlags(flags);
        data.window = nullptr;
        if (owner && owner->Exists())
            data.window = SDL_GetWindowFromID(owner->GetSystemId());
        data.title = utf8Title.c_str();
        data.message = utf8Text.c_str();
        data.numbuttons = static_cast<int>(buttons.size());
        data.buttons = buttons.data();
        int chosen = -1;
        if (SDL_ShowMessageBox(&data, &chosen) == 0)
            return chosen >= 0 ? chosen : answer;
    }
    std::string line = "Message box \"" + title + "\": " + text + " (answered " + std::to_string(answer) + ")\n";
    OutputDebugString(line.c_str());
    return answer;
}

}
