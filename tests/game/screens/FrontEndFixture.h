/*
 * Gives the front end's tests an application without window, display or real sound. SetUp writes a
 * small data folder, makes it the working folder, loads texts, constants and window descriptions
 * from files, and then builds the application with a fake sound manager and a music player that
 * records its fades. Tests act on the widgets and afterwards read the recorded lists. Profiles,
 * constants, texts and window descriptions live in singletons that outlast a test, so SetUp and
 * TearDown both empty the profiles, while the window descriptions are read once and kept.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/imagefile/PngCodec.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/MusicInterface.h"
#include "engine/support/PathHelpers.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/app/Application.h"
#include "game/core/data/Constants.h"
#include "game/core/data/WindowDesc.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/text/StringTable.h"
#include "game/player/ProfileManager.h"
#include "tests/engine/graphics/ImageTestFiles.h"
#include "tests/support/FakeSound.h"
#include "tests/support/UserFolders.h"

// The music player's fades as the menu asks for them, and which tracks play.
class CFadeRecorder : public Engine::MusicInterface {
public:
    // Only the direction and the song are kept, as in "in 3"; offset, speed and looping are
    // dropped.
    void FadeIn(int songId, int offset, double speed, bool noLoop) override
    {
        m_Calls.push_back("in " + std::to_string(songId));
    }
    void FadeOut(int songId, bool stopWhenFaded, double speed) override
    {
        m_Calls.push_back("out " + std::to_string(songId));
    }
    bool IsPlaying(int songId) override { return songId == m_Playing; }

    std::vector<std::string> m_Calls;
    // At most one song counts as playing; a test sets its id here.
    int m_Playing = -1;
};

// The application without window or display, as the front end's screens see it:
// what it is asked to open, switch and play is written down.
class CFrontEndApplication : public kelvo::CApplication {
public:
    struct Switch {
        bool m_Windowed;
        bool m_Accelerated;
    };

    // The request is noted and nothing switches; force is not recorded.
    void SwitchScreenMode(bool windowed, bool accelerated, bool force) override
    {
        m_Switches.push_back({ windowed, accelerated });
    }
    bool OpenURL(std::string const& url, bool shutdownOnOpen) override
    {
        // The address is noted and success reported, so the caller goes on as if the page had
        // opened.
        m_Opened.push_back(url);
        return true;
    }

    std::vector<Switch> m_Switches;
    std::vector<std::string> m_Opened;
};

// A fresh home and working folder with the game's own window descriptions (the
// data folder's gui.xml and mainmenu.xml, read once) and a few texts and
// sounds of the test's own; the profile list starts empty.
class FrontEndTest : public Engine::Testing::UserFoldersTest {
protected:
    // Square pictures of one colour: id, side, colour.
    struct Picture {
        // Serves as the image's id in the manifest and as its file name without the ending.
        char const* m_Id;
        int m_Side;
        // Alpha, red, green and blue from the highest byte down: 0xFFFF0000 is opaque red.
        uint32_t m_Colour;
    };
    static constexpr Picture kPictures[] = {
        { "CLOUD", 32, 0xFFFFFFFFu },
        { "BLUE", 4, 0xFF0000FFu },
        { "GREEN", 4, 0xFF00FF00u },
        { "RED", 4, 0xFFFF0000u },
    };

    void SetUp() override
    {
        UserFoldersTest::SetUp();
        Engine::SetAppDataFolder(Data().string());
        std::filesystem::create_directories(Data() / "saves");
        m_Scratch.Write("game.ini", "[debug]\nno_check=1\n");
        m_Scratch.Write("properties/strings.xml",
            "<strings><string id=\"136\">Nobody plays</string><string id=\"137\">Hello, %s!</string>"
            "<string id=\"141\">Not you?</string></strings>");
        m_Scratch.Write(
            "properties/constants.xml", "<data><constant group=\"records\" name=\"player\" value=\"Skipper\"/></data>");
        // Empty files will do for the sounds: the resources are loaded from them below, and that
        // load is asserted to succeed.
        m_Scratch.Write("button_click.ogg", "");
        m_Scratch.Write("volume_sample.ogg", "");
        std::string pictures;
        for (auto const& [id, side, colour] : kPictures) {
            // A lambda cannot capture a structured binding before C++20, so the colour is copied
            // into a plain variable first.
            uint32_t const pixel = colour;
            ImageLib::WritePNG(m_Scratch.Path(std::string(id) + ".png").c_str(),
                ImageTest::MakeImage(side, side, [pixel](int, int) { return pixel; }).get());
            pictures += std::string("<Image id=\"") + id + "\" path=\"" + id + "\" a8r8g8b8=\"true\"/>";
        }
        m_Scratch.Write("resources.xml",
            "<ResourceManifest><Resources id=\"Test\">" + pictures
                + "<Sound id=\"SOUND_BUTTON_CLICK\" path=\"button_click\"/>"
                  "<Sound id=\"SOUND_VOLUME_SAMPLE\" path=\"volume_sample\"/>"
                  "</Resources></ResourceManifest>");
        // The relative paths from here on, such as "properties/constants.xml" and "resources.xml",
        // depend on this working folder and on the files written above.
        WorkInRoot();
        ReadWindowDescriptions();
        kelvo::CConstants::Instance().Load("properties/constants.xml");
        kelvo::CStringTable::Instance().Load("properties/strings.xml");

        m_App = std::make_unique<CFrontEndApplication>();
        auto sounds = std::make_unique<Engine::Testing::FakeSoundManager>();
        // The plain pointer is taken before ownership moves to the application, and it is good
        // until TearDown destroys that; the same goes for m_Music.
        m_Sounds = sounds.get();
        m_App->m_SoundManager = std::move(sounds);
        auto music = std::make_unique<CFadeRecorder>();
        m_Music = music.get();
        m_App->m_MusicInterface = std::move(music);
        // A failed assertion here ends SetUp at once, and the test's body is then not run.
        ASSERT_TRUE(m_App->m_ResourceManager->ParseResourcesFile("resources.xml"));
        ASSERT_TRUE(m_App->m_ResourceManager->LoadResources("Test"));

        kelvo::CProfileManager& profiles = kelvo::CProfileManager::Instance();
        // The current profile points into the list, so it is set to null before the list is
        // emptied and would otherwise dangle.
        profiles.m_CurrentProfile = nullptr;
        profiles.m_Profiles.clear();
    }

    void TearDown() override
    {
        kelvo::CProfileManager& profiles = kelvo::CProfileManager::Instance();
        profiles.m_CurrentProfile = nullptr;
        profiles.m_Profiles.clear();
        // The application goes while the test's folders are still in place; the base class ends
        // its part last.
        m_App.reset();
        UserFoldersTest::TearDown();
    }

    // A current profile of the name, with a saved game to continue or without.
    kelvo::CProfile& AddCurrentProfile(std::string const& name, bool savedGame)
    {
        kelvo::CProfileManager& profiles = kelvo::CProfileManager::Instance();
        // The reference returned, like the current profile, points at the element in the list and
        // is good until the list is cleared.
        kelvo::CProfile& profile = profiles.m_Profiles.emplace_back(name);
        profile.m_IsSaved = savedGame;
        // Save file 0 goes with a saved game and -1 with none.
        profile.m_SaveFileNum = savedGame ? 0 : -1;
        profiles.m_CurrentProfile = &profile;
        return profile;
    }

    // How often the sound was played since the test began.
    int Played(std::string const& sound) const
    {
        int const id = m_App->GetSoundId(sound);
        int count = 0;
        // The list holds one id for each time a sound was played, so repeats are counted.
        for (unsigned played : m_Sounds->m_Played)
            count += static_cast<int>(played) == id;
        return count;
    }

    Engine::WidgetManager& Widgets() { return *m_App->m_WidgetManager; }

    std::unique_ptr<CFrontEndApplication> m_App;
    Engine::Testing::FakeSoundManager* m_Sounds = nullptr;
    CFadeRecorder* m_Music = nullptr;

private:
    // Window descriptions are kept for the whole run: read them once.
    static void ReadWindowDescriptions()
    {
        static bool s_Read = false;
        if (s_Read)
            return;
        // Set before the reading starts, so a reading that fails is not tried again by the next
        // test.
        s_Read = true;
        std::filesystem::path const data
            = std::filesystem::path(FLOEWARD_TEST_DATA).parent_path().parent_path() / "data";
        kelvo::CXmlDataReader reader;
        kelvo::DeclareWindowSchema(reader);
        for (char const* file : { "gui.xml", "mainmenu.xml" }) {
            reader.LoadFile((data / "properties" / file).string());
            // Each file's windows are added to the one list; NoFont answers every font name with
            // null, so no font has to be loaded.
            kelvo::ReadWindowDescs(kelvo::CWindowDescList::Instance(), reader, NoFont);
            // Clearing the reader keeps the windows of one file from being read again with the
            // next file, or with the text below.
            reader.Clear();
        }
        // An options window that has every control but the 3D box.
        reader.LoadText("<data><window id=\"options_2d\" size=\"400 300\" pos=\"-1 -1\"/>"
                        "<widget window_id=\"options_2d\" id=\"fullscreen_checkbox\" pos=\"10 10\" size=\"24 24\"/>"
                        "<widget window_id=\"options_2d\" id=\"menu_button\" pos=\"10 50\" size=\"100 40\"/>"
                        "<widget window_id=\"options_2d\" id=\"continue_button\" pos=\"120 50\" size=\"100 40\"/>"
                        "</data>");
        kelvo::ReadWindowDescs(kelvo::CWindowDescList::Instance(), reader, NoFont);
    }

    static Engine::Font* NoFont(std::string const&) { return nullptr; }
};
