#pragma once

#include <string>

namespace Engine {
class Font;
}

namespace kelvo {

// The font of a resource id from the application's resource manager; null when
// the id is unknown, or before the resource manager exists. The manager keeps
// owning it.
Engine::Font* FindFontResource(std::string const& id);

// The font of the game's buttons: the resource named by the constant "font" of
// group "dialog_button" (null when the constant or the font is missing).
Engine::Font* FindButtonFont();

// Plays a sound resource by id through the application; nothing for an unknown
// id or without an application.
void PlaySoundResource(std::string const& id);

}
