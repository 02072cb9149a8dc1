/*
 * Runs one play field from the preparation of a level to its end. Init looks up the campaign
 * record, refuses one that cannot be played and sets up the parts; Start lets play begin; Update
 * then drives the parts and has CheckEnd judge the outcome on each unpaused frame. The state goes
 * from STARTING to NORMAL or DANGER, then through ENDING to WIN or LOSE, and ENDING lasts until
 * the level's effects are gone. The bonus flag that Init stores in the player data decides which
 * parts are updated and drawn.
 */
#include "game/play/Level.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/script/EventLua.h"
#include "game/play/PlayHost.h"
#include "game/play/features/BonusClockEffect.h"
#include "game/play/features/LevelComplete.h"
#include "game/play/features/PairEffects.h"
#include "game/play/features/StartLevel.h"
#include "game/player/PlayerInfo.h"
#include "game/player/ProfileManager.h"
#include "game/player/RecordTable.h"

namespace kelvo {

namespace {

    // Why the record cannot be played, or empty when it can. A level without a
    // grid, or with a grid without a cell, counts as full and would be won at
    // once.
    std::string FindUnplayable(CCampaign::CLevelInfo const& level)
    {
        if (level.m_Layers.empty())
            return "has no layers";
        // Each layer needs a cell of its own: one blank figure among good ones is enough to reject
        // the level.
        for (size_t i = 0; i < level.m_Layers.size(); ++i) {
            bool any = false;
            for (auto const& column : level.m_Layers[i].cells)
                any = any || std::find(column.begin(), column.end(), true) != column.end();
            if (!any)
                return "has an empty figure in layer " + std::to_string(i);
        }
        return std::string();
    }

}

// Gives the places of a level's pearls as fractions below 1, in ascending order. A count of 0 or
// less gives none.
std::vector<float> PlanPearls(int32_t levelIndex, int32_t count, int32_t firstPearlLevel)
{
    constexpr int32_t kMostPearls = 100;
    std::vector<float> fractions;
    if (count <= 0)
        return fractions;
    // The level index counts from 0 and firstPearlLevel from 1, so a first pearl level of 5
    // matches index 4. That level gets two pearls whatever the positive count says, one at 0.10 to
    // 0.19 and one at 0.80 to 0.89.
    if (levelIndex == firstPearlLevel - 1) {
        fractions.push_back(static_cast<float>(Rand() % 10 + 10) / 100.0f);
        fractions.push_back(static_cast<float>(Rand() % 10 + 80) / 100.0f);
        return fractions;
    }
    // The cap keeps the step at 1 or more; with a count above 100 it would be 0 and the remainder
    // below would divide by zero.
    count = std::min(count, kMostPearls);
    int32_t const step = 100 / count;
    // Each pearl falls at random within its own slot, so no two share a place. A count of 3 gives
    // a step of 33 and the slots 0.00 to 0.32, 0.33 to 0.65 and 0.66 to 0.98.
    for (int32_t i = 0; i < count; ++i)
        fractions.push_back(static_cast<float>(Rand() % step + step * i) / 100.0f);
    return fractions;
}

// The bonus time in milliseconds, at least 1: a record of 90 seconds gives 90000, one of 0 or less
// gives 1. Seconds are capped at 2147483 so that the product still fits an int32_t.
int32_t BonusClockTime(CCampaign::CLevelInfo const& level)
{
    constexpr int32_t kMostSeconds = std::numeric_limits<int32_t>::max() / 1000;
    return std::max(std::clamp(level.m_Time, 0, kMostSeconds) * 1000, 1);
}

// Several parts are given the address of another part of the level. C++ builds members in the
// order the class declares them, whatever the order of this list.
CLevel::CLevel(CPlayHost* play)
    : CLayerRenderable(true, 0)
    , m_Play(play)
    , m_Pipeline(&m_Water, this)
    , m_Creator(&m_Pipeline, &m_GridContainer)
    , m_LightningCloudController(m_GridContainer)
    , m_Environment(*this, m_Pipeline, m_BirdController)
    , m_BonusStreamFront("IMAGE_BONUS_STREAM_FRONT")
    , m_BonusStreamBack("IMAGE_BONUS_STREAM_BACK")
{
    // From here on other code can find this level and its stream through these shared pointers;
    // the destructor takes them back.
    CPlayerInfo::Instance().SetRunningLevel(this);
    CFieldHost::s_Current = this;
    CPipeline::s_Current = &m_Pipeline;
    m_Effects.push_back(std::make_shared<level_effects::CStartLevel>(*this));
}

CLevel::~CLevel()
{
    // The script is told first, while the level is still registered and all its parts are alive.
    if (IsTutorial())
        CEventLua::Instance().CallFunction("tutorial_end");
    // Each shared pointer is cleared only if it still points here, since a newer level may already
    // have put itself in its place.
    CPlayerInfo& player = CPlayerInfo::Instance();
    if (player.m_Level == this)
        player.ClearRunningLevel();
    if (CFieldHost::s_Current == this)
        CFieldHost::s_Current = nullptr;
    if (CPipeline::s_Current == &m_Pipeline)
        CPipeline::s_Current = nullptr;
    // The effects refer to the level and its parts: they go first.
    m_TextEffects.clear();
    m_Effects.clear();
}

// Null for a level without a play host.
CCursor* CLevel::GetCursor() const
{
    return m_Play ? &m_Play->GetPlayCursor() : nullptr;
}

// Prepares the field for a level and returns false if it cannot be played. The stream is emptied
// before the record is looked up, so that happens on failure too. A failure leaves m_LevelInfo
// null, which keeps Update from checking for an end.
bool CLevel::Init(int32_t levelIndex)
{
    m_Winning = false;
    m_MaxCombo = 0;
    m_DisableDropInWater = false;
    m_DisableElementGrab = false;
    m_ForceElementPickup = -1;
    // A stream that faded away at the end of the level before takes pieces
    // again.
    m_Pipeline.Clear();
    m_Pipeline.ResetFading();

    m_LevelInfo = CCampaign::GetLevelInfo(levelIndex);
    if (!m_LevelInfo) {
        std::printf("Level %d has no campaign record and cannot be played\n", levelIndex);
        return false;
    }
    std::string const problem = FindUnplayable(*m_LevelInfo);
    if (!problem.empty()) {
        std::printf("Level %d %s and cannot be played\n", levelIndex, problem.c_str());
        m_LevelInfo = nullptr;
        return false;
    }
    CCampaign::CLevelInfo& level = *m_LevelInfo;
    // A field that has been started once goes straight on with its next level; a new one waits in
    // STARTING for Start.
    m_State = m_Started ? NORMAL : STARTING;
    TakeLocationLayer();
    CPlayerInfo& player = CPlayerInfo::Instance();
    player.m_IsBonusLevel = level.m_IsBonus;
    if (level.m_IsBonus) {
        int32_t const total = BonusClockTime(level);
        // A record of 60 seconds gives 60000 to both the countdown and the clock effect. Without a
        // time the countdown is 0, while the effect still gets a total of 1.
        m_TimeLeft = level.m_Time > 0 ? static_cast<float>(total) : 0.0f;
        m_Effects.push_back(std::make_shared<level_effects::CBonusClockEffect>(*this, total));
    }
    // The grids are built before the pearls are placed on them further down.
    m_GridContainer.Build(level);
    m_Creator.Init(level);
    m_Environment.StartLevel(level);
    // Update and Draw leave out the same parts on a bonus level.
    if (!level.m_IsBonus) {
        m_PearlShellController.Fill(level);
        m_BirdController.StartLevel(level);
        m_Fire.StartLevel(level);
        m_LightningCloudController.StartLevel(level);
        PlacePearls(levelIndex);
    }
    if (IsTutorial())
        CEventLua::Instance().CallFunction("tutorial_init");
    return true;
}

// Any piece that is not water gets the fire effect. Both effects go to the play host and not to
// m_Effects, so they don't hold up the end of the level.
void CLevel::JoinPair(CGrid& grid, std::vector<CGridCell const*> const& path, CElement const& placed)
{
    if (!m_Play)
        return;
    if (placed.m_TypeElement == CElement::WATER)
        m_Play->AddEffect(std::make_shared<level_effects::CInsertTwoWaterElementsEffect>(grid, path));
    else
        m_Play->AddEffect(std::make_shared<level_effects::CInsertTwoFireElementsEffect>(grid, path, placed));
}

void CLevel::OpenTrophyRoom()
{
    if (m_Play)
        m_Play->OpenTrophyRoom();
}

// A record without a location leaves the layer as it was.
void CLevel::TakeLocationLayer()
{
    if (m_LevelInfo && m_LevelInfo->m_Location)
        SetLayer(m_LevelInfo->m_Location->m_LevelZ);
}

void CLevel::PlacePearls(int32_t levelIndex)
{
    CPlayerInfo const& player = CPlayerInfo::Instance();
    int32_t const count = player.GetPearlsForLevel(levelIndex);
    for (float fraction : PlanPearls(levelIndex, count, player.GetFirstPearlLevel()))
        m_GridContainer.AddPearl(fraction);
}

// Resumes a field that is already started, unless forced. The first or a forced start also calls
// the script and saves.
void CLevel::Start(bool force)
{
    bool const wasStarted = m_Started;
    m_State = NORMAL;
    m_Started = true;
    if (wasStarted && !force) {
        m_IsActive = true;
        return;
    }
    CEventLua::Instance().CallFunction("on_level_start");
    CProfileManager& profiles = CProfileManager::Instance();
    // A tutorial is not written as a current game, but profiles and records are saved either way.
    if (!IsTutorial() && m_Play)
        m_Play->SaveCurrentGame();
    profiles.Save();
    CRecordTable::Instance().Save();
    m_IsActive = true;
}

void CLevel::ActivateEnvironment()
{
    m_Environment.Activate();
}

// A pause stops the effects, the piece creator and the end check. The other parts are still
// called: some are told of the pause, while the environment simply runs on in real time.
void CLevel::Update(float scaledDt, float realDt, bool paused)
{
    CPlayerInfo& player = CPlayerInfo::Instance();
    if (!paused) {
        m_ControlHandle.Update(realDt);
        if (m_Started) {
            // The two play times differ: the statistic takes scaled time and stops once the level
            // is ending or over, the other takes real time and stops only during ENDING.
            if (m_State != ENDING && m_State != WIN && m_State != LOSE)
                player.StatAddPlayTime(scaledDt);
            if (m_State != ENDING) {
                m_Creator.Update(scaledDt);
                player.AddPlayTime(realDt);
            }
        }
        level_effects::UpdateAll(m_Effects, scaledDt);
        level_effects::UpdateAll(m_TextEffects, scaledDt);
        // A level that was never prepared has no grids, which would count as
        // full: it cannot end.
        if (m_Started && m_LevelInfo)
            CheckEnd(scaledDt, realDt);
    }
    m_Pipeline.Update(scaledDt, paused);
    m_Environment.Update(realDt);
    if (!player.m_IsBonusLevel) {
        m_PearlShellController.Update(scaledDt, paused);
        m_Water.Update(scaledDt);
        m_Fire.Update(realDt, paused);
        m_BirdController.Update(scaledDt, paused);
        m_LightningCloudController.Update(scaledDt, paused);
    } else {
        m_BonusRays.Update(scaledDt);
        m_BonusWaves.Update(scaledDt);
        m_BonusStreamBack.Update(scaledDt);
        m_BonusStreamFront.Update(scaledDt);
    }
}

// Judges the frame from the weakest outcome to the strongest, each later test overriding the
// earlier ones: danger, lost by a full stream or by time, won by full grids.
void CLevel::CheckEnd(float scaledDt, float realDt)
{
    CEventLua::Instance().CallFunction("level_update", { scaledDt, realDt });
    m_GridContainer.Update(scaledDt);
    if (m_State == WIN || m_State == LOSE)
        return;
    int32_t outcome = m_Pipeline.m_IsNearlyFull ? DANGER : NORMAL;
    if (m_Pipeline.m_IsFull)
        outcome = LOSE;
    if (IsBonus()) {
        // The clock stands still while the level is ending.
        if (m_State != ENDING)
            m_TimeLeft -= scaledDt;
        if (m_TimeLeft <= 0.0f)
            outcome = LOSE;
    }
    // A full grid set wins even on the frame on which the stream overflows or
    // the time runs out.
    if (m_GridContainer.IsFull())
        outcome = WIN;
    // During ENDING the state must hold until the effects are done, even though the outcome is
    // worked out afresh on each frame.
    if (m_State != ENDING)
        m_State = outcome;
    if (outcome != WIN && outcome != LOSE)
        return;
    if (m_State == ENDING) {
        // An ending level reaches WIN or LOSE only once its last effect is gone.
        if (m_Effects.empty())
            m_State = outcome;
        return;
    }
    EndLevel(outcome);
}

// Runs on the frame that decides the level and replaces the WIN or LOSE just stored by ENDING, so
// that the closing effects can play. A bonus level takes the completion path even when its time
// ran out; an ordinary lost level only gets the pause and the script call.
void CLevel::EndLevel(int32_t outcome)
{
    m_Winning = outcome == WIN;
    if (m_Play)
        m_Play->AddPause(1.0f, 0.0f);
    m_Creator.m_Enabled = false;
    m_State = ENDING;
    if (outcome == WIN || IsBonus()) {
        CPlayerInfo& player = CPlayerInfo::Instance();
        // The stream's remains are noted first, so that the player data is up to date when the
        // trophies are checked.
        RecordStreamAtEnd();
        // Every won end counts, however the grids were filled: the trophies of
        // the level, the room for those just earned, then the last check that
        // may crown the campaign. A trophy the winning placement already gave
        // is held and is not gained again.
        player.CheckTrophies(0, 0, 0, true, false);
        if (player.HasNewTrophies())
            OpenTrophyRoom();
        player.CheckTrophies(0, 0, 0, true, true);
        // Effects still running are dropped, so the ending no longer waits for them but for the
        // completion effect.
        m_Effects.clear();
        m_Effects.push_back(std::make_shared<level_effects::CLevelComplete>(*this, m_Pipeline, m_GridContainer));
    }
    CEventLua::Instance().CallFunction("on_end_level", { this });
}

void CLevel::RecordStreamAtEnd()
{
    CPlayerInfo& player = CPlayerInfo::Instance();
    // The water flag is overwritten at each recorded end, whereas the missed-animal flag is only
    // ever raised here.
    player.m_IsInWaterElements = m_Pipeline.HasElementsInWater();
    if (m_Pipeline.HasBonusElements())
        player.m_Statistic.m_AnimalMissed = true;
}

void CLevel::Draw(Engine::Graphics& g)
{
    m_GridContainer.Draw(g);
    if (m_DebugDraw)
        m_GridContainer.DrawCoveredCells(g);
    bool const bonus = CPlayerInfo::Instance().m_IsBonusLevel;
    if (bonus) {
        m_BonusRays.Draw(g);
        m_BonusWaves.Draw(g);
        m_BonusStreamBack.Draw(g);
    } else {
        m_Water.Draw(&g);
        m_Fire.Draw(g);
        m_BirdController.Draw(g);
        m_LightningCloudController.Draw(g);
    }
    // The stream is drawn over the bonus background and under the bonus front, so its pieces
    // appear to lie between the two.
    m_Pipeline.Draw(g);
    if (bonus)
        m_BonusStreamFront.Draw(g);
    if (CProfile const* profile = CPlayerInfo::GetProfile())
        profile->DrawDebugStatistics(g);
}

// A second pass for what must lie above everything Draw has painted: the front of the water, then
// the effects, then the texts.
void CLevel::DrawEffects(Engine::Graphics& g)
{
    if (!CPlayerInfo::Instance().m_IsBonusLevel)
        m_Water.DrawFront(&g);
    level_effects::DrawAll(m_Effects, g);
    level_effects::DrawAll(m_TextEffects, g);
}

// Skipping the grid fade leaves the grids untouched; the location melt starts in both cases and is
// told which one it is.
void CLevel::StartFadeMelt(bool skipGridFade)
{
    if (!skipGridFade) {
        int32_t time = 0;
        CConstants::Instance().GetInt("fade_melt_effect", "melt_time", time);
        m_GridContainer.FadeOut(time);
    }
    m_Environment.StartLocationMelt(skipGridFade);
}

// Only sets the creator's countdown to 0 and makes no piece itself. Bonus levels ignore the
// request.
void CLevel::HurryNextElement()
{
    if (!IsBonus())
        m_Creator.m_TimeLeftToCreate = 0.0f;
}

}
