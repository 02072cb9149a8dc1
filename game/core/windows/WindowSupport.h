#pragma once

#include <memory>
#include <string>

namespace Engine {
class ButtonListener;
class Font;
}

namespace kelvo {

class CMyDialogButton;

// The font of a resource id from the application's resource manager; null when
// the id is unknown, or before the resource manager exists. The manager keeps
// owning it.
Engine::Font* FindFontResource(std::string const& id);

// The font of the game's buttons: the resource named by the constant "font" of
// group "dialog_button" (null when the constant or the font is missing).
Engine::Font* FindButtonFont();

// The game's standard push button: the button font, the blue label colours,
// the hand cursor and the looks IMAGE_GUI_STANDARDBUTTON (normal, _OVER,
// _PRESS, _OFF), sized as its normal look (0 by 0 without it) at 0, 0.
std::unique_ptr<CMyDialogButton> MakeStandardButton(int id, Engine::ButtonListener* listener, std::string const& label);

// Plays a sound resource by id through the application; nothing for an unknown
// id or without an application.
void PlaySoundResource(std::string const& id);

}
