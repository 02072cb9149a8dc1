#pragma once

#include <memory>

#include "engine/app/AppBase.h"
#include "tests/support/FakeSound.h"

namespace Engine::Testing {

// An application as a start of the game sets it up for its display: the game's
// settings key, a 64 x 48 screen, fake sound and music, the command line taken
// as read, and the 3D path switched on by itself where the 3D test recommends it.
class StartApp : public AppBase {
public:
    StartApp()
    {
        m_CommandLineParsed = true;
        m_RegKey = "Halvane Studio\\Floeward 2";
        m_SoundManager = std::make_unique<FakeSoundManager>();
        m_MusicInterface = std::make_unique<FakeMusic>();
        m_Width = 64;
        m_Height = 48;
        m_AutoEnable3D = true;
    }
};

}
