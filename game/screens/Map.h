#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/Color.h"
#include "game/core/sprites/AnimatedImage.h"
#include "game/core/sprites/Image.h"
#include "game/core/windows/WidgetController.h"
#include "game/screens/GameState.h"
#include "game/screens/MapConfig.h"
#include "game/screens/MapDot.h"

namespace kelvo {

class CLocationMeltEffect;
class CMyDialogButton;

// The screen between levels: the campaign's map with one dot per level, the
// level window naming the level under the mouse (or the chosen one) with its
// score and medals, and the buttons "menu" and "play" of the window
// description "map_window". A dot is chosen with a click and its level started
// with a second click, a double click or the play button; a location whose
// last level has just been won melts here, once per profile. Saved as the
// record "map".
class CMap : public CGameState, public CWidgetController {
public:
    static constexpr int32_t kTypeId = 2;

    // The map's pictures, dots and level-window layout (read by ReadMapConfig).
    static CMapConfig s_Config;
    // The level window's medal colours (fish, star, sun) and bonus-picture
    // colour, set by every rebuild of the window.
    static std::array<Engine::Color, 3> s_MedalColors;
    static Engine::Color s_FishColor;

    // newGame: the first map of a new game, which melts nothing, is not saved
    // with the game and records the level it starts as the game's first.
    CMap(CGame* game, bool newGame);
    ~CMap() override;

    // The player data's level becomes the profile's furthest; the buttons,
    // pictures, melts, level window and dots are built and the buttons shown.
    void Start() override;
    // The buttons leave the screen.
    void Leave() override;
    void Update(float elapsed) override;
    void Draw(Engine::Graphics* g) override;
    void OnButton(int id) override;
    // A click on a dot that is not locked chooses it; a double click, or a
    // click on the chosen dot, starts its level.
    void OnMouseDown(int x, int y, int clickCount) override;
    // The dot under the mouse lights up (its sound plays once as the mouse
    // enters it) and the level window shows its level.
    void OnMouseMove(int x, int y) override;
    void OnMouseDrag(int x, int y) override { OnMouseMove(x, y); }
    // Return plays, Escape goes to the menu; with cheats on F10 opens every level.
    void OnKeyDown(int keyCode) override;
    bool CanSaveGame() override { return !m_NewGame; }

    // The buttons report their release here.
    void ButtonRelease(int id) override { OnButton(id); }

    int32_t Save() override;
    // Reads the record and starts the map.
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    // Enters the map into the save factory (made without owner, as a new
    // game's, before it reads its record).
    static void RegisterSaveType();

    // The pictures for the player's progress, and a melt for each location
    // completed since the profile last saw the map (MapLevelWindow.cpp).
    void BuildMapImages();
    // The level window's title, caption, button label, medals and bonus picture
    // for the level shown (MapLevelWindow.cpp).
    void UpdateLevelWindow();
    void DrawLevelWindow(Engine::Graphics& g);

    int32_t m_LightDot = -1;
    bool m_NewGame = false;
    bool m_Melted = false;
    std::string m_Title;
    std::string m_ScoreCaption;
    std::vector<CAnimatedImage> m_MapImages;
    std::vector<CMapDot> m_Dots;
    std::vector<CImage> m_FrontImages;
    std::array<CImage, 3> m_Medals;
    CImage m_Fish;
    CMyDialogButton* m_MenuButton = nullptr;
    CMyDialogButton* m_PlayButton = nullptr;
    std::list<std::shared_ptr<CLocationMeltEffect>> m_MeltEffects;

protected:
    // Asks "replay_from_map" modally and returns the pressed button (1: no).
    virtual int AskReplay();

private:
    void BuildDots();
    // The first dot that is not locked under the point; -1 when none.
    int32_t FindDot(int x, int y) const;
    // Starts the player data's level, asking first when it is not the furthest.
    void StartLevel();
    // The level the window shows: the dot under the mouse, else the player's.
    int32_t ShownLevel() const;
    // The player's progress: the furthest level, one past the last once the
    // whole campaign is won.
    int32_t Progress() const;

    bool m_ControlsShown = false;
};

}
