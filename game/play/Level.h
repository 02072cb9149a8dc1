#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/Vector2.h"
#include "game/campaign/BonusLevelVisuals.h"
#include "game/campaign/Campaign.h"
#include "game/core/save/SaveObject.h"
#include "game/core/sprites/Image.h"
#include "game/core/sprites/LayerRenderable.h"
#include "game/core/windows/HintControl.h"
#include "game/creatures/BirdController.h"
#include "game/creatures/Environment.h"
#include "game/creatures/LightningCloudController.h"
#include "game/play/creator/ElementCreator.h"
#include "game/play/effects/FieldHost.h"
#include "game/play/effects/LevelEffects.h"
#include "game/play/features/Fire.h"
#include "game/play/grid/GridContainer.h"
#include "game/play/input/EventHandler.h"
#include "game/play/stream/Pipeline.h"
#include "game/play/stream/Water.h"
#include "game/player/RunningLevel.h"

struct lua_State;

namespace Engine {
class Graphics;
}

namespace kelvo {

class CCursor;
class CPlayHost;

// One level in play: its grids, its stream, the creator of its pieces, the
// features and creatures that take part (fire, pearl shells, birds, clouds,
// water, environment, the bonus-level visuals) and two lists of level effects.
// It takes the play field's clicks first (it is the oldest input handler),
// scores them, and decides once per update whether the level is won, lost or
// in danger. While a level exists the player data points at it
// (CPlayerInfo::m_Level), and the stream it owns is the running one
// (CPipeline::s_Current).
//
// Lifecycle in Level.cpp, input and scoring in LevelInput.cpp, the pearl
// shells in LevelShells.cpp, the save record in LevelSave.cpp, the script
// class in bindings/LevelBindings.cpp.
class CLevel : public CLayerRenderable,
               public CEventHandler,
               public save::CSaveObject,
               public CRunningLevel,
               public CFieldHost {
public:
    static constexpr int32_t kTypeId = 11;
    // The level's hint control, the `level` entry of the scripts' controls.
    static constexpr int32_t kControlId = 23;

    // m_State: win and lose are final, ending shows the end of the level,
    // starting means not started yet, danger and normal mean play runs.
    enum State : int32_t { WIN = 0, LOSE = 1, DANGER = 2, ENDING = 3, STARTING = 4, NORMAL = 5 };

    // The pearl shells lying on the field: each opens and closes on a timer and
    // shows a content drawn by weighted chance while open.
    class CPearlShellController {
    public:
        // The content of an open shell.
        enum Content : int32_t { EMPTY = 0, SCORE_50 = 1, SCORE_100 = 2, SCORE_300 = 3, PEARL = 4 };

        class CPearlShell : public CLayerRenderable {
        public:
            CPearlShell(Engine::Vector2 const& position, int32_t layer, bool mirrored, float closedTime, float openTime,
                std::vector<int32_t> const& chances);
            CPearlShell(CPearlShell const& other) = default;
            ~CPearlShell() = default;

            // dt in milliseconds; paused: the game is paused. The shell only
            // opens while play runs; otherwise an open shell closes through its
            // closing phase.
            void Update(float dt, bool paused);
            void Draw(Engine::Graphics& g) override;
            // Only an open shell is hit.
            bool HitTest(int32_t x, int32_t y) const;
            Engine::Vector2 GetCenterPos() const;
            // Where the content is shown and its score or pearl starts.
            Engine::Vector2 GetContentPoint() const;
            // The length of the opening and of the closing phase: half the
            // open picture's height, as milliseconds.
            int32_t GetPhaseTime() const;

            CImage m_ClosedImage;
            CImage m_OpenImage;
            CImage m_PearlImage;
            CImage m_ScoreImages[3]{ CImage(nullptr, 0, 0), CImage(nullptr, 0, 0), CImage(nullptr, 0, 0) };
            Engine::Vector2 m_Pos;
            Engine::Vector2 m_ContentPos;
            float m_ClosedTime = 0.0f;
            float m_OpenTime = 0.0f;
            // The weights of +50, +100, +300 and a pearl.
            std::vector<int32_t> m_Chances;
            // 0 closed, 1 open.
            int32_t m_State = 0;
            int32_t m_Content = SCORE_50;
            float m_ClosedTimer = 0.0f;
            float m_OpenTimer = 0.0f;

        private:
            void Open();
            void Close();
            void PlaceContent();
        };

        // Empties the list; a record whose placement holds exactly four values
        // (x, y, layer, mirrored) gives one shell.
        void Fill(CCampaign::CLevelInfo const& level);
        void Update(float dt, bool paused);
        // The first shell hit at the point, or none.
        CPearlShell* GetShellAt(int32_t x, int32_t y);
        void Clear() { m_Shells.clear(); }

        // A list, so that a shell keeps its address while others come and go.
        std::list<CPearlShell> m_Shells;
    };

    // Builds every part, queues the start-level effect and becomes the
    // running level.
    explicit CLevel(CPlayHost* play = nullptr);
    ~CLevel() override;
    CLevel(CLevel const&) = delete;
    CLevel& operator=(CLevel const&) = delete;

    // Prepares the level of the campaign record with that index. False, with
    // a line on standard output, when the record is missing or cannot be
    // played (no layers, or a layer whose figure has no cell): such a level
    // would count as full and be won at once.
    bool Init(int32_t levelIndex);
    // Starts play: the start-level effect calls it with false when it has
    // run, the play screen with true when the level is played again.
    void Start(bool force);
    void ActivateEnvironment();
    // scaledDt: the frame time times the play screen's pause factor; realDt:
    // the plain frame time; while the game is paused both are the plain time
    // and paused is true. A level that was never prepared never ends.
    void Update(float scaledDt, float realDt, bool paused);
    void Draw(Engine::Graphics& g) override;
    // The front of the water and both effect lists, over the layers.
    void DrawEffects(Engine::Graphics& g);
    void StartFadeMelt(bool skipGridFade);
    // The next piece comes at once (not on a bonus level).
    void HurryNextElement();

    // The play field's mouse (LevelInput.cpp): a left click takes, places or
    // drops a piece, uses a bonus cursor, hits a bird or a cloud or opens a
    // shell; true when the click was used.
    bool OnMouseDown(int32_t x, int32_t y, int32_t clicks, CCursor* cursor) override;
    // Shows the hand over what can be clicked.
    bool OnMouseMove(int32_t x, int32_t y, CCursor* cursor) override;

    // Saving (LevelSave.cpp). A "level_num" that names no campaign record
    // refuses the saved game (CDataError).
    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void RegisterSaveType();

    // Registers "element_creator" and "level_class" (LevelBindings.cpp).
    static void RegisterLua(lua_State* state);

    // What the scripts ask and do.
    bool IsBonus() const { return m_LevelInfo && m_LevelInfo->m_IsBonus; }
    int32_t GetNumber() const override { return m_LevelInfo ? m_LevelInfo->m_Number : -1; }
    bool IsWinning() const override { return m_Winning; }
    float GetWind() const { return m_Environment.m_Wind; }
    void CreateElement(int32_t type, int32_t kind) { m_Creator.Create(type, kind, 0); }
    void EnableCreator(bool enabled) { m_Creator.m_Enabled = enabled; }
    bool IsCreatorEnabled() const { return m_Creator.m_Enabled; }
    void ManualDropFire(bool manual) { m_Fire.SetManualDropFire(manual); }
    // The play screen's cursor; none without a play screen.
    CCursor* GetCursor() const;

    // Debug operations of the play screen's cheat keys.
    void CreateLightningCloud(int32_t kind) { m_LightningCloudController.CreateCloud(kind); }
    void CreateBird(int32_t kind) { m_BirdController.SpawnBird(kind); }
    void StartFireScale() { m_Fire.StartScale(); }
    void DebugAddPearl() { m_GridContainer.AddPearl(0.0f); }
    void DebugFillAllFreeCells() { m_GridContainer.DebugFillFreeCells(); }
    void ToggleDebugFlag() { m_DebugDraw = !m_DebugDraw; }

    void AddEffect(level_effects::LevelEffectPtr const& effect) override { m_Effects.push_back(effect); }
    void JoinPair(CGrid& grid, std::vector<CGridCell const*> const& path, CElement const& placed) override;
    // Opens the trophy room over the level on its play screen; nothing
    // without one.
    void OpenTrophyRoom();
    void AddTextEffect(level_effects::LevelEffectPtr const& effect) { m_TextEffects.push_back(effect); }

    CCampaign::CLevelInfo* m_LevelInfo = nullptr;
    // The play screen that shows the level; none in tests that run a level alone.
    CPlayHost* m_Play;
    CGridContainer m_GridContainer;
    CPipeline m_Pipeline;
    CElementCreator m_Creator;
    CBirdController m_BirdController;
    CLightningCloudController m_LightningCloudController;
    CWater m_Water;
    CFire m_Fire;
    CEnvironment m_Environment;
    CBonusLevelWaves m_BonusWaves;
    CBonusLevelStreams m_BonusStreamFront;
    CBonusLevelStreams m_BonusStreamBack;
    CRayBonusLevel m_BonusRays;
    CPearlShellController m_PearlShellController;
    std::vector<level_effects::LevelEffectPtr> m_Effects;
    // Floating scores and texts, drawn after m_Effects.
    std::vector<level_effects::LevelEffectPtr> m_TextEffects;
    int32_t m_State = STARTING;
    // The time left on a bonus level, in milliseconds.
    float m_TimeLeft = 0.0f;
    bool m_Started = false;
    bool m_Winning = false;
    int32_t m_MaxCombo = 0;
    bool m_DisableDropInWater = false;
    bool m_DisableElementGrab = false;
    // The position in the stream of the only piece that may be taken; -1: any.
    int32_t m_ForceElementPickup = -1;
    CHintControl m_ControlHandle{ kControlId };
    bool m_IsActive = true;
    bool m_DebugDraw = false;

private:
    // The end check of a running update.
    void CheckEnd(float scaledDt, float realDt);
    // The level is over: the end effect starts.
    void EndLevel(int32_t outcome);
    // Records whether pieces were left in the water and carried bonuses.
    void RecordStreamAtEnd();
    // The layer of the record's location.
    void TakeLocationLayer();
    void PlacePearls(int32_t levelIndex);
    // Input and scoring (LevelInput.cpp).
    bool OnFreeCursorClick(int32_t x, int32_t y, CCursor& cursor);
    bool PickUp(CElement& element, CCursor& cursor);
    void ScoreCatchInAir(CElement const& element, CCursor const& cursor);
    // Scores the bird, fades it out, counts it for the trophies and opens the
    // trophy room when that gains one.
    bool HitBird(CBird& bird);
    bool CollectShell(CPearlShellController::CPearlShell& shell);
    bool Place(CCursor& cursor, int32_t x, int32_t y);
    bool EmptyCursor(CCursor& cursor);
    // Scores the combos of the placed piece and lays out the texts of the
    // placement, one step of the combo font apart; the largest group's size.
    struct PlacementText;
    int32_t EvaluateCombos(CElement& placed, std::vector<PlacementText>& texts, std::string const& comboFont);
    void ShowTexts(std::vector<PlacementText>& texts, int32_t top, int32_t bottom, std::string const& comboFont);
    bool Spatter(int32_t x, int32_t y, CCursor& cursor);
    bool Medusa(int32_t x, int32_t y, CCursor& cursor);
    bool Octopus(int32_t x, int32_t y, CCursor& cursor);
    void UseBonus(CCursor& cursor, int32_t stock);
};

// The fill fractions at which a level's pearls are due: two pearls early and
// late on the level before the first pearl level (index firstPearlLevel - 1),
// otherwise count pearls spread over even steps of 100 / count percent. At most
// 100 pearls are placed, so a step is never 0.
std::vector<float> PlanPearls(int32_t levelIndex, int32_t count, int32_t firstPearlLevel);

// A bonus level's whole time on its clock in milliseconds: its seconds times
// 1000, kept between 1 ms (the clock divides by it) and what a 32-bit count of
// milliseconds holds, whatever the record says.
int32_t BonusClockTime(CCampaign::CLevelInfo const& level);

// Passes the level to a script as a "level_class" reference (LevelBindings.cpp).
void PushScriptObject(lua_State* state, CLevel* level);

}
