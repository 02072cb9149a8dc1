/*
 * Runs the two result windows shown after a normal and a bonus level. Both advance by fixed steps
 * in Update: after a starting pause, what is left over (pearls on the last level, or remaining
 * bonus time) is turned into score, and then a finishing step runs once. That step lights the
 * medals or the fish, offers the game to the record table through OfferGame and enables the
 * buttons. The settings have to be read before a window is built, because the constructors copy
 * values from them. Score, pearls and medals live in the shared CPlayerInfo and the profile, so
 * the windows change the player's state as well as show it.
 */
#include "game/screens/player/StatisticWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/app/AppBase.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/resources/ResourceManager.h"
#include "engine/support/StringHelpers.h"
#include "game/campaign/Campaign.h"
#include "game/core/data/WindowDesc.h"
#include "game/core/text/TextUtilities.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/StandardDialog.h"
#include "game/core/windows/WindowSupport.h"
#include "game/play/Level.h"
#include "game/player/PlayerInfo.h"
#include "game/player/Profile.h"
#include "game/player/RecordTable.h"
#include "game/screens/player/ModalWindow.h"

namespace kelvo {

StatisticWindowSettings CStatisticWindowBase::s_Settings;

namespace {

    constexpr int kReturnKey = 13;
    // Milliseconds that one Update counts for. The factor 0.01 in the counting code is the same
    // step in seconds, so the two have to change together.
    constexpr float kStep = 10.0f;
    Engine::Color const kWhite(255, 255, 255, 255);

    // A missing colour reads as (0, 0, 0, 0), which hides what it tints.
    Engine::Color ReadColor(CConstants::Group const& values, char const* name)
    {
        std::string text;
        ReadGroupValue(values, name, text);
        return text.empty() ? Engine::Color(0, 0, 0, 0) : ParseColor(text);
    }

    // Gives -1 when there is no application or resource manager; PlaySoundId ignores negative ids,
    // so the windows can count and finish without sound.
    int32_t FindSound(std::string const& id)
    {
        Engine::AppBase* application = Engine::gAppBase;
        if (!application || !application->m_ResourceManager)
            return -1;
        return application->m_ResourceManager->GetSound(id);
    }

    void PlaySoundId(int32_t soundId)
    {
        if (soundId >= 0 && Engine::gAppBase)
            Engine::gAppBase->PlaySample(soundId);
    }

    // Compares alpha too: transparent black and opaque black are different colours here, which
    // CLightUpImage::Draw depends on.
    bool SameColor(Engine::Color const& a, Engine::Color const& b)
    {
        return a.m_Red == b.m_Red && a.m_Green == b.m_Green && a.m_Blue == b.m_Blue && a.m_Alpha == b.m_Alpha;
    }

    std::string Grouped(int32_t value)
    {
        std::string text;
        FormatNumberGrouped(text, value, 3);
        return text;
    }

}

// Has to run before a window is constructed: the pause, the first pearl's score and the choice of
// window description are taken at construction, so a later change does not reach an open window in
// those respects.
void CStatisticWindowBase::ReadConstants(CConstants::Group const& values)
{
    StatisticWindowSettings& s = s_Settings;
    ReadGroupValue(values, "level_score_pos", s.m_LevelScorePos);
    ReadGroupValue(values, "score_pos", s.m_ScorePos);
    ReadGroupValue(values, "new_record_pos", s.m_NewRecordPos);
    ReadGroupValue(values, "time_pos", s.m_TimePos);
    ReadGroupValue(values, "time_left_pos", s.m_TimeLeftPos);
    ReadGroupValue(values, "animals_pos", s.m_AnimalsPos);
    ReadGroupValue(values, "pearls_pos", s.m_PearlsPos);
    ReadGroupValue(values, "bonus_pearls_pos", s.m_BonusPearlsPos);
    ReadGroupValue(values, "bonus_complete_percent_pos", s.m_BonusCompletePercentPos);
    ReadGroupValue(values, "max_combo_pos", s.m_MaxComboPos);
    ReadGroupValue(values, "fish_pos", s.m_FishPos);
    ReadGroupValue(values, "medals_pos_1", s.m_MedalsPos1);
    ReadGroupValue(values, "medals_pos_2", s.m_MedalsPos2);
    ReadGroupValue(values, "crown_pos", s.m_CrownPos);
    ReadGroupValue(values, "medals_delta", s.m_MedalsDelta);
    s.m_MedalsDarkColor = ReadColor(values, "medals_dark_color");
    s.m_FishDarkColor = ReadColor(values, "fish_dark_color");
    ReadGroupValue(values, "font", s.m_Font);
    ReadGroupValue(values, "new_record_font", s.m_NewRecordFont);
    ReadGroupValue(values, "score_speed", s.m_ScoreSpeed);
    ReadGroupValue(values, "pearl_speed", s.m_PearlSpeed);
    ReadGroupValue(values, "pearl_score", s.m_PearlScore);
    ReadGroupValue(values, "pearl_score_delta", s.m_PearlScoreDelta);
    ReadGroupValue(values, "pearl_level_from", s.m_PearlLevelFrom);
    std::string caption;
    ReadGroupValue(values, "new_record", caption);
    s.m_NewRecord = caption;
    ReadGroupValue(values, "new_record_period", s.m_NewRecordPeriod);
    ReadGroupValue(values, "new_record_height", s.m_NewRecordHeight);
    ReadGroupValue(values, "pause_time", s.m_PauseTime);
    ReadGroupValue(values, "time_to_score_k", s.m_TimeToScoreK);
    ReadGroupValue(values, "time_speed", s.m_TimeSpeed);
}

// The picture starts in its dark colour with its animation stopped, and stays so until LightUp is
// called.
CLightUpImage::CLightUpImage(CImage const& image, Engine::Color const& dark)
    : m_Image(image)
    , m_Color(dark)
    , m_DarkColor(dark)
{
    m_Image.AddFlags(CImage::STOP_ANIMATION);
}

// Starts the change from dark to full colour. The timer begins at duration plus delay, and Update
// holds the dark colour while the timer is above the duration. With duration 80 and delay 280 it
// starts at 360, stays dark for 280 ms and then brightens over 80 ms.
void CLightUpImage::LightUp(float duration, float delay, int32_t soundId)
{
    m_Lit = true;
    m_SoundId = soundId;
    // A zero duration means lit at once and silently. It also must not reach Update's division,
    // which a duration of zero keeps switched off.
    if (duration == 0.0f) {
        m_Color = kWhite;
        m_Image.RemoveFlags(CImage::STOP_ANIMATION);
        return;
    }
    m_Timer = duration + delay;
    m_Duration = duration;
}

// Moves the colour from dark to white while a light-up is running; with a duration of zero just
// the image's own animation advances.
void CLightUpImage::Update(float elapsed)
{
    m_Image.Update(elapsed);
    if (m_Duration == 0.0f)
        return;
    // Taken before the duration is cleared below, because the last step still needs the quotient
    // to arrive at white.
    float const k = m_Timer / m_Duration;
    // The end of the light-up: clearing the duration keeps this block from running again, so the
    // animation is released and the sound played once, when the picture is fully lit and not when
    // the delay ends.
    if (m_Timer <= 0.0f) {
        m_Duration = 0.0f;
        m_Image.RemoveFlags(CImage::STOP_ANIMATION);
        PlaySoundId(m_SoundId);
    }
    float const t = std::clamp(k, 0.0f, 1.0f);
    // Blends one channel: t = 1 gives the dark value and t = 0 gives 255. For a dark value of 55,
    // t = 0.5 gives -200 * 0.5 + 255 = 155. Alpha is blended too, so a transparent dark colour
    // fades in.
    auto const channel = [t](int dark) { return static_cast<int>(static_cast<float>(dark - 255) * t) + 255; };
    m_Color = Engine::Color(channel(m_DarkColor.m_Red), channel(m_DarkColor.m_Green), channel(m_DarkColor.m_Blue),
        channel(m_DarkColor.m_Alpha));
    m_Timer -= elapsed;
}

void CLightUpImage::Draw(Engine::Graphics& g)
{
    // A fully transparent colour draws nothing. This is how the crown stays out of sight until it
    // is awarded, including during its delay.
    if (SameColor(m_Color, Engine::Color(0, 0, 0, 0)))
        return;
    bool const tinted = !SameColor(m_Color, kWhite);
    g.PushState();
    if (tinted) {
        g.SetTintImages(true);
        g.SetColor(m_Color);
    }
    m_Image.DrawAtPos(g);
    g.PopState();
}

// "ok" starts disabled and is enabled by the finishing step, so the window cannot be closed with
// it while score is still being added. The button may be absent, hence the null checks wherever it
// is used.
CStatisticWindowBase::CStatisticWindowBase(std::string const& windowId, int32_t levelIndex)
    : CMyWindow(kDialogId, windowId, true)
    , m_Font(FindFontResource(s_Settings.m_Font))
    , m_LevelIndex(levelIndex)
    , m_Pause(s_Settings.m_PauseTime)
{
    if (AddDialogButton(m_OkButton, "ok"))
        m_OkButton->SetDisabled(true);
}

CStatisticWindowBase::~CStatisticWindowBase() = default;

// Return goes through the virtual ButtonRelease, so each window reacts as if "ok" had been
// clicked. While the button is disabled the key does nothing.
void CStatisticWindowBase::KeyDown(int keyCode)
{
    if (keyCode == kReturnKey && m_OkButton && !m_OkButton->m_Disabled)
        ButtonRelease(m_OkButton->m_Id);
}

// The index counts from zero: with 15 levels, index 14 is the last.
bool CStatisticWindowBase::IsLastLevel() const
{
    return m_LevelIndex >= CCampaign::GetLevelCount() - 1;
}

// Enters the game in the record table and returns its place, or -1 without a profile or a place.
// Call it once per window and after all score has been added, since it hands over the total as it
// stands. For a placed game it also renders the "new record" caption.
int32_t CStatisticWindowBase::OfferGame()
{
    CProfile* profile = CPlayerInfo::GetProfile();
    if (!profile)
        return -1;
    // The level reached moves on by one when the level just played is the furthest one. With a
    // furthest index of 6, finishing 6 gives 7, while replaying 3 leaves 6. The cap keeps the last
    // level from giving more than the level count.
    int32_t reached = profile->m_MaxLevel;
    if (reached == m_LevelIndex)
        ++reached;
    reached = std::min(reached, CCampaign::GetLevelCount());
    CRecordTable& records = CRecordTable::Instance();
    // The table saves itself with the game entered: a crash after the window
    // neither loses the game nor enters it twice.
    int32_t const place = records.AddGame(*profile, CPlayerInfo::Instance().GetTotalScore(), reached);
    if (place == -1)
        return place;
    Engine::Font* font = FindFontResource(s_Settings.m_NewRecordFont);
    std::string const& text = s_Settings.m_NewRecord.GetResolved();
    int const width = font ? font->StringWidth(text) : 0;
    if (!font || width <= 0)
        return place;
    // The text is rendered once into an image of its own so that DrawCaption can stretch it to the
    // configured height. Moving the pointer into the member leaves the image where it is, so the
    // graphics object still points at a live image.
    auto caption = std::make_unique<Engine::MemoryImage>();
    caption->Create(width, font->GetLineSpacing() + font->GetHeight());
    Engine::Graphics g(caption.get());
    g.SetFont(font);
    g.SetColor(kWhite);
    g.DrawString(text, 0, font->GetHeight());
    m_Caption = std::move(caption);
    return place;
}

// Draws the caption centred on its position with a pulsing alpha; without a caption, as for a game
// that got no place, it draws nothing. The alpha swings between base minus swing and base plus
// swing, so 180 and 74 give about 106 to 254. Keep the sum at 255 or less.
void CStatisticWindowBase::DrawCaption(Engine::Graphics& g, int32_t alphaBase, int32_t alphaSwing)
{
    if (!m_Caption || m_Caption->GetHeight() <= 0)
        return;
    // One scale for both sides keeps the proportions: a 300 x 60 image at a height of 30 is drawn
    // 150 x 30.
    float const scale = static_cast<float>(s_Settings.m_NewRecordHeight) / static_cast<float>(m_Caption->GetHeight());
    int const width = static_cast<int>(static_cast<float>(m_Caption->GetWidth()) * scale);
    int const height = static_cast<int>(static_cast<float>(m_Caption->GetHeight()) * scale);
    int32_t const period = s_Settings.m_NewRecordPeriod;
    // Without a period of at least 1 ms the caption stands at its middle alpha.
    int alpha = alphaBase;
    if (period >= 1) {
        // The share of the period that has passed, as an angle; 6.28 is about one full turn. With
        // a period of 1000, 250 ms gives 1.57, where the sine peaks.
        float const phase
            = static_cast<float>(static_cast<int32_t>(m_Elapsed) % period) / static_cast<float>(period) * 6.28f;
        alpha = static_cast<int>(std::sin(phase) * static_cast<float>(alphaSwing) + static_cast<float>(alphaBase));
    }
    g.PushState();
    g.SetTintImages(true);
    g.SetColor(Engine::Color(255, 255, 255, alpha));
    Engine::Vector2 const& pos = s_Settings.m_NewRecordPos;
    g.DrawImageStretched(m_Caption.get(), static_cast<int>(pos.m_X - static_cast<float>(width / 2)),
        static_cast<int>(pos.m_Y - static_cast<float>(height / 2)), width, height);
    g.PopState();
}

// Centres the text horizontally on the position. The width is measured with m_Font but the text is
// drawn with the font set in g, so the caller has to set m_Font there first.
void CStatisticWindowBase::DrawCentred(Engine::Graphics& g, std::string const& text, Engine::Vector2 const& pos)
{
    if (!m_Font)
        return;
    int const width = m_Font->StringWidth(text);
    g.DrawString(text, static_cast<int>(pos.m_X - static_cast<float>(width / 2)), static_cast<int>(pos.m_Y));
}

// The position is the right edge of the text, so numbers stay aligned as they gain digits. The
// font rule of DrawCentred holds here too.
void CStatisticWindowBase::DrawRightAligned(Engine::Graphics& g, std::string const& text, Engine::Vector2 const& pos)
{
    if (!m_Font)
        return;
    int const width = m_Font->StringWidth(text);
    g.DrawString(text, static_cast<int>(pos.m_X - static_cast<float>(width)), static_cast<int>(pos.m_Y));
}

// Places the medal's rectangle in window coordinates and its hint in the coordinates of the
// window's origin, at the middle of the picture.
CStatisticWindow::CMedalItem::CMedalItem(
    CImage const& image, int32_t controlId, Engine::Color const& dark, Engine::Vector2 const& origin)
    : m_LightUp(image, dark)
    , m_Hint(std::make_shared<CHintControl>(controlId))
{
    CImage const& drawn = m_LightUp.m_Image;
    int32_t const width = static_cast<int32_t>(drawn.m_Dimensions.m_X);
    int32_t const height = static_cast<int32_t>(drawn.m_Dimensions.m_Y);
    int32_t x = static_cast<int32_t>(drawn.m_Pos.m_X);
    int32_t y = static_cast<int32_t>(drawn.m_Pos.m_Y);
    // For a centred image the position is its middle, so the corner lies half a size back: a 40 x
    // 40 picture at (100, 50) gets its corner at (80, 30).
    if (drawn.m_Flags & CImage::CENTER_POS) {
        x -= width / 2;
        y -= height / 2;
    }
    m_Rect = Engine::TRect<int32_t>(x, y, width, height);
    m_Hint->SetPosition(
        static_cast<int32_t>(origin.m_X) + x + width / 2, static_cast<int32_t>(origin.m_Y) + y + height / 2);
    m_Hint->SetDisabled(true);
}

// The hint is enabled at once, even when the picture lights up after a delay.
void CStatisticWindow::CMedalItem::Award(float duration, float delay, int32_t soundId)
{
    m_Awarded = true;
    m_Hint->SetDisabled(false);
    m_LightUp.LightUp(duration, delay, soundId);
}

// The level number is the index plus one, and from m_PearlLevelFrom on the second window with its
// pearl count is used. The level score is copied here, so the figure shown stays fixed while
// pearls raise the total.
CStatisticWindow::CStatisticWindow(int32_t levelIndex)
    : CStatisticWindowBase(
        levelIndex + 1 >= s_Settings.m_PearlLevelFrom ? "statistics_window_2" : "statistics_window_1", levelIndex)
    , m_LevelScore(CPlayerInfo::Instance().m_Statistic.m_Score)
    , m_NextPearlScore(s_Settings.m_PearlScore)
{
    if (AddDialogButton(m_ReplayButton, "replay"))
        m_ReplayButton->SetDisabled(true);
    m_Medals.reserve(4);
    Engine::Vector2 const origin(static_cast<float>(m_X), static_cast<float>(m_Y));
    Engine::Vector2 const anchor
        = levelIndex + 1 >= s_Settings.m_PearlLevelFrom ? s_Settings.m_MedalsPos2 : s_Settings.m_MedalsPos1;
    float x = anchor.m_X;
    struct Medal {
        char const* m_Image;
        MedalControl m_Control;
    };
    // The order sun, star, fish, then crown has to match the SLOT_ values, because FinishCount
    // uses them as indexes into m_Medals.
    for (Medal const& medal : { Medal{ "IMAGE_GUI_MEDALS_SUN", MEDAL_SUN },
             Medal{ "IMAGE_GUI_MEDALS_STAR", MEDAL_STAR }, Medal{ "IMAGE_GUI_MEDALS_FISH", MEDAL_FISH } }) {
        CImage image(medal.m_Image);
        // The row runs from right to left, with the bottom edges on the anchor. With an anchor at
        // 400, pictures 50 wide and a delta of -10, the left edges are 350, 290 and 230.
        x -= image.m_Dimensions.m_X;
        image.SetPos(static_cast<int32_t>(x), static_cast<int32_t>(anchor.m_Y - image.m_Dimensions.m_Y));
        image.RandomizeTime();
        m_Medals.emplace_back(image, medal.m_Control, s_Settings.m_MedalsDarkColor, origin);
        x += s_Settings.m_MedalsDelta;
    }
    CImage crown("IMAGE_GUI_MEDALS_CROWN");
    crown.AddFlags(CImage::CENTER_POS);
    crown.SetPos(static_cast<int32_t>(s_Settings.m_CrownPos.m_X), static_cast<int32_t>(s_Settings.m_CrownPos.m_Y));
    crown.RandomizeTime();
    // The transparent dark colour hides an unwon crown, whereas the other medals can be seen
    // darkened.
    m_Medals.emplace_back(crown, MEDAL_CROWN, Engine::Color(0, 0, 0, 0), origin);
    // A crown won before stands from the start and is not awarded again.
    CProfile const* profile = CPlayerInfo::GetProfile();
    if (profile && profile->HasCrown())
        m_Medals[SLOT_CROWN].Award(0.0f, 0.0f, -1);
}

CStatisticWindow::~CStatisticWindow() = default;

// Medals and hints keep moving during the pause and after the count. On the last level the finish
// waits until no pearls are left; on other levels it follows the pause directly.
void CStatisticWindow::Update()
{
    CMyWindow::Update();
    m_Elapsed += kStep;
    for (CMedalItem& medal : m_Medals) {
        medal.m_LightUp.Update(kStep);
        medal.m_Hint->Update(kStep);
    }
    m_Pause -= static_cast<int32_t>(kStep);
    if (m_Pause > 0)
        return;
    ConvertPearls();
    if (IsLastLevel() && CPlayerInfo::Instance().m_Points > 0)
        return;
    if (!m_Finished)
        FinishCount();
}

// Turns pearls into score on the last level; elsewhere the balance is left alone. Each pearl is
// worth more than the one before by m_PearlScoreDelta: with 100 and 10, three pearls add 100, 110
// and 120.
void CStatisticWindow::ConvertPearls()
{
    CPlayerInfo& player = CPlayerInfo::Instance();
    if (player.m_Points <= 0 || !IsLastLevel())
        return;
    // The speed is in pearls per second, and the carry keeps the fraction between updates. At a
    // speed of 30 each update adds 0.3, so the fourth reaches 1.2, converts one pearl and keeps
    // 0.2.
    m_PearlCarry += static_cast<float>(s_Settings.m_PearlSpeed) * 0.01f;
    // Never more pearls than the balance holds: the last ones convert as they are.
    int32_t const n = std::min(static_cast<int32_t>(m_PearlCarry), player.m_Points);
    if (n <= 0)
        return;
    player.AddPoints(-n);
    m_PearlCarry -= static_cast<float>(n);
    PlaySoundId(FindSound("SOUND_COUNT"));
    for (int32_t i = 0; i < n; ++i) {
        player.AddScore(m_NextPearlScore, false);
        m_NextPearlScore += s_Settings.m_PearlScoreDelta;
    }
}

// Awards the medals, stores them in the profile, offers the game and unlocks the buttons. The flag
// is set first and checked by Update, so this happens once.
void CStatisticWindow::FinishCount()
{
    m_Finished = true;
    CPlayerInfo& player = CPlayerInfo::Instance();
    CPlayerInfo::LevelStatisticT const& statistic = player.m_Statistic;
    CProfile* profile = CPlayerInfo::GetProfile();
    // In slot order: sun for no feedback, star for no bonus used, fish for no animal missed with
    // at least one freed, and crown for the last level when the profile has none yet.
    bool earned[4] = {
        !statistic.m_FeedbackOccurred,
        !statistic.m_AnyBonusUsed,
        !statistic.m_AnimalMissed && statistic.m_AnimalsFreed > 0,
        IsLastLevel() && profile && !profile->HasCrown(),
    };
    char const* const sounds[] = { "SOUND_MEDAL1", "SOUND_MEDAL2", "SOUND_MEDAL3", "SOUND_MEDAL1" };
    // The profile's bit for sun, star and fish. The crown has no entry and is stored by SetCrown,
    // so it must not index this array.
    int32_t const bits[] = { 4, 2, 1 };
    // Counts the medals earned, not the slots, so delays and sounds run on without gaps. With sun
    // and fish but no star, the fish starts after 280 ms with the second sound. As the fourth
    // medal, the crown waits 840 + 500 = 1340 ms.
    int k = 0;
    for (size_t slot = SLOT_SUN; slot <= SLOT_CROWN; ++slot) {
        if (!earned[slot])
            continue;
        float delay = 280.0f * static_cast<float>(k);
        if (slot == SLOT_CROWN)
            delay += 500.0f;
        m_Medals[slot].Award(80.0f, delay, FindSound(sounds[k]));
        ++k;
        if (!profile)
            continue;
        if (slot == SLOT_CROWN)
            profile->SetCrown();
        else
            profile->SetLevelMedal(m_LevelIndex, bits[slot]);
    }
    // Comes after the medals so that the profile passed to the record table already holds them.
    // The game counts as completed only if it also got a place.
    if (OfferGame() != -1 && IsLastLevel())
        player.m_GameCompleted = true;
    for (CMyDialogButton* button : { m_OkButton, m_ReplayButton }) {
        if (button)
            button->SetDisabled(false);
    }
}

void CStatisticWindow::Draw(Engine::Graphics* g)
{
    g->PushState();
    CMyWindow::Draw(g);
    DrawCaption(*g, 180, 74);
    for (CMedalItem& medal : m_Medals)
        medal.m_LightUp.Draw(*g);
    g->SetFont(m_Font);
    g->SetColor(kWhite);
    CPlayerInfo const& player = CPlayerInfo::Instance();
    CPlayerInfo::LevelStatisticT const& statistic = player.m_Statistic;
    StatisticWindowSettings const& s = s_Settings;
    // The total is read anew at each draw, so it climbs on screen while pearls are converted.
    DrawCentred(*g, Grouped(player.GetTotalScore()), s.m_ScorePos);
    DrawCentred(*g, Grouped(m_LevelScore), s.m_LevelScorePos);
    DrawRightAligned(*g, FormatPlayTime(statistic.m_PlayTime), s.m_TimePos);
    DrawRightAligned(*g, Engine::FormatString("%i", statistic.m_AnimalsFreed), s.m_AnimalsPos);
    int32_t const combo = player.m_Level ? player.m_Level->m_MaxCombo : 0;
    DrawRightAligned(*g, Engine::FormatString("%i", combo), s.m_MaxComboPos);
    if (m_LevelIndex + 1 >= s.m_PearlLevelFrom)
        DrawRightAligned(*g, Engine::FormatString("%i", statistic.m_PearlsGained), s.m_PearlsPos);
    g->PopState();
}

// The mouse position is relative to the window, so its origin is added for the hints. Enter and
// leave are sent just when the hover state changes, not on every move.
void CStatisticWindow::MouseMove(int x, int y)
{
    CMyWindow::MouseMove(x, y);
    for (CMedalItem& medal : m_Medals) {
        medal.m_Hint->OnMouseMove(m_X + x, m_Y + y);
        bool const inside = medal.Contains(x, y);
        if (inside == medal.m_Hovered)
            continue;
        medal.m_Hovered = inside;
        if (inside)
            medal.m_Hint->OnMouseEnter();
        else
            medal.m_Hint->OnMouseLeave();
    }
}

// A click on a medal goes to its hint and stops there; other clicks go on to the base window.
void CStatisticWindow::MouseDownClicks(int x, int y, int clickCode)
{
    if (clickCode == 1 || clickCode == 2) {
        for (CMedalItem& medal : m_Medals) {
            if (!medal.Contains(x, y))
                continue;
            // A click may come without a move before it, so the hint is entered first and the
            // hover state stays in step with MouseMove.
            if (!medal.m_Hovered) {
                medal.m_Hovered = true;
                medal.m_Hint->OnMouseEnter();
            }
            medal.m_Hint->OnClick(m_X + x, m_Y + y, !medal.m_Awarded);
            return;
        }
    }
    CMyWindow::MouseDownClicks(x, y, clickCode);
}

int CStatisticWindow::AskReplay()
{
    return RunModal(new CStandardDialog("replay_after_end", false), CStandardDialog::kDialogId, this);
}

// Replay closes the window only when the question is answered with the left button; after another
// answer the window stays open.
void CStatisticWindow::ButtonRelease(int id)
{
    CMyWindow::ButtonRelease(id);
    if (m_OkButton && id == m_OkButton->m_Id)
        Close(kContinue);
    else if (m_ReplayButton && id == m_ReplayButton->m_Id && AskReplay() == CStandardDialog::BUTTON_LEFT)
        Close(kReplay);
}

// A win adds its 1000 score and one pearl right here, before counting starts, so the record entry
// includes them. Constructing the window therefore changes the player's state and should happen
// once per bonus level.
CBonusStatisticWindow::CBonusStatisticWindow(bool won, int32_t timeLeft, int32_t levelIndex)
    : CStatisticWindowBase("bonus_statistics_window", levelIndex)
    , m_TimeLeft(timeLeft)
    , m_Won(won)
{
    if (won) {
        CPlayerInfo& player = CPlayerInfo::Instance();
        player.AddScore(1000, false);
        player.AddPoints(1);
    }
    // Bonus levels 5, 10 and 15 show fish 01, 02 and 03.
    CImage fish(Engine::FormatString("IMAGE_GUI_FISH_%.2i", (levelIndex - 4) / 5 + 1));
    fish.AddFlags(CImage::CENTER_POS);
    fish.SetPos(static_cast<int32_t>(s_Settings.m_FishPos.m_X), static_cast<int32_t>(s_Settings.m_FishPos.m_Y));
    fish.RandomizeTime();
    m_Fish = std::make_shared<CLightUpImage>(fish, s_Settings.m_FishDarkColor);
}

CBonusStatisticWindow::~CBonusStatisticWindow() = default;

// Counts the remaining time down into score, then finishes in a later update than the one that
// reaches zero.
void CBonusStatisticWindow::Update()
{
    m_Elapsed += kStep;
    CMyWindow::Update();
    m_Fish->Update(kStep);
    m_Pause -= static_cast<int32_t>(kStep);
    if (m_Pause > 0)
        return;
    // At a speed of 300 each update takes 3 units, and at 50 the result 0 is raised to 1. The
    // limit to m_TimeLeft makes the last step end exactly at zero.
    if (m_TimeLeft > 0) {
        // At least one unit an update, so that a slow count still ends.
        int32_t const step = std::min(
            std::max(static_cast<int32_t>(static_cast<float>(s_Settings.m_TimeSpeed) * 0.01f), 1), m_TimeLeft);
        m_TimeLeft -= step;
        // Each step is converted by itself and its fraction dropped: 3 units at a factor of 1.5
        // add 4.
        CPlayerInfo::Instance().AddScore(
            static_cast<int32_t>(static_cast<float>(step) * s_Settings.m_TimeToScoreK), false);
        m_Counted += step;
        if (m_Counted >= kCountSoundUnits) {
            PlaySoundId(FindSound("SOUND_COUNT"));
            // Keeps the units beyond the last sound, so the spacing stays even when a step does
            // not divide it exactly.
            m_Counted %= kCountSoundUnits;
        }
        return;
    }
    if (m_Finished)
        return;
    m_Finished = true;
    // The fish lights up for a win only, but the game is offered to the record table either way.
    if (m_Won)
        m_Fish->LightUp(80.0f, 0.0f, FindSound("SOUND_MEDAL1"));
    if (m_OkButton)
        m_OkButton->SetDisabled(false);
    OfferGame();
}

void CBonusStatisticWindow::Draw(Engine::Graphics* g)
{
    g->PushState();
    CMyWindow::Draw(g);
    DrawCaption(*g, 200, 54);
    g->SetFont(m_Font);
    g->SetColor(kWhite);
    CPlayerInfo const& player = CPlayerInfo::Instance();
    StatisticWindowSettings const& s = s_Settings;
    DrawCentred(*g, Grouped(player.GetTotalScore()), s.m_ScorePos);
    // Unlike in the normal window, the level score is read live here.
    DrawCentred(*g, Grouped(player.GetLevelScore()), s.m_LevelScorePos);
    DrawRightAligned(*g, FormatPlayTime(player.m_Statistic.m_PlayTime), s.m_TimePos);
    DrawRightAligned(*g, FormatPlayTime(static_cast<float>(m_TimeLeft)), s.m_TimeLeftPos);
    float const complete = player.m_Level ? player.m_Level->m_GridContainer.GetCompletePercent() : 0.0f;
    // The share is cut, not rounded: 0.456 is shown as 45%, and 100% appears only once the share
    // reaches 1.
    DrawRightAligned(
        *g, Engine::FormatString("%i%%", static_cast<int>(complete * 100.0f)), s.m_BonusCompletePercentPos);
    DrawRightAligned(*g, Engine::FormatString("%i", player.m_Statistic.m_PearlsGained), s.m_BonusPearlsPos);
    m_Fish->Draw(*g);
    g->PopState();
}

void CBonusStatisticWindow::ButtonRelease(int id)
{
    CMyWindow::ButtonRelease(id);
    if (m_OkButton && id == m_OkButton->m_Id)
        Close(kContinue);
}

}
