/*
 * Runs a level's pearl shells: Fill builds at most one shell from the campaign record, Update
 * drives its clocks, and Draw shows the state the last update left. State 0 is closed and state 1
 * open, with m_ClosedTimer and m_OpenTimer measuring the time spent in each. Open draws a content,
 * PlaceContent turns m_OpenTimer into a scale and a position, and Draw takes its fade from the
 * same timer. The player data supplies the running level and decides whether a drawn pearl is
 * granted.
 */
#include <numeric>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/MemoryImage.h"
#include "game/campaign/Campaign.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/play/Level.h"
#include "game/player/PlayerInfo.h"

// The pearl shells: a shell lies closed for its closed time, then opens for its
// open time and shows a content drawn by weighted chance. Opening and closing
// take h milliseconds each, h being half the open picture's height; during them
// the open picture animates and the content grows in or shrinks away.

namespace kelvo {

using CPearlShell = CLevel::CPearlShellController::CPearlShell;

namespace {

    bool IsLevelRunning()
    {
        CLevel const* level = CPlayerInfo::Instance().m_Level;
        // With no level to ask, the shells count as running, so their timers advance unless
        // paused.
        if (!level)
            return true;
        return level->m_State != CLevel::ENDING && level->m_State != CLevel::WIN && level->m_State != CLevel::LOSE;
    }

    // Draws the content of a shell's opening by the weights of +50, +100, +300
    // and a pearl; weights summing to 0 or less give an empty shell. A pearl
    // beyond the level's shell-pearl limit becomes a random score.
    int32_t DrawContent(std::vector<int32_t> const& chances)
    {
        using Controller = CLevel::CPearlShellController;
        int32_t const total = std::accumulate(chances.begin(), chances.end(), 0);
        // A list shorter than four gives an empty shell even with a positive total: the steps
        // below index the first three weights and leave the remainder to the pearl.
        if (total <= 0 || chances.size() < 4)
            return Controller::EMPTY;
        // r runs from 0 to total - 1. Weights 50, 30, 15 and 5 sum to 100: r = 79 is below 80 and
        // gives SCORE_100, while r = 95 passes all three tests and reaches the pearl.
        int32_t const r = Rand() % total;
        if (r < chances[0])
            return Controller::SCORE_50;
        if (r < chances[0] + chances[1])
            return Controller::SCORE_100;
        if (r < chances[0] + chances[1] + chances[2])
            return Controller::SCORE_300;
        if (CPlayerInfo::Instance().AddPearlToShell())
            return Controller::PEARL;
        // Relies on the three scores having consecutive values from SCORE_50, as does the
        // m_Content - 1 picture index in PlaceContent and Draw.
        return Controller::SCORE_50 + Rand() % 3;
    }

}

void CLevel::CPearlShellController::Fill(CCampaign::CLevelInfo const& level)
{
    // The old shells go first, so a level whose place list does not hold exactly four numbers ends
    // up with none.
    m_Shells.clear();
    std::vector<int32_t> const& place = level.m_ShellPlace;
    if (place.size() != 4)
        return;
    // The place list holds x, y, layer and a mirror flag, where anything but 0 mirrors.
    m_Shells.emplace_back(Engine::Vector2(static_cast<float>(place[0]), static_cast<float>(place[1])), place[2],
        place[3] != 0, static_cast<float>(level.m_ShellTime1), static_cast<float>(level.m_ShellTime2),
        level.m_ShellValues);
}

void CLevel::CPearlShellController::Update(float dt, bool paused)
{
    for (CPearlShell& shell : m_Shells)
        shell.Update(dt, paused);
}

// Gives the first open shell under the point, or null. The pointer leads into m_Shells, so it must
// not be kept across a Fill, which clears them.
CPearlShell* CLevel::CPearlShellController::GetShellAt(int32_t x, int32_t y)
{
    for (CPearlShell& shell : m_Shells) {
        if (shell.HitTest(x, y))
            return &shell;
    }
    return nullptr;
}

CPearlShell::CPearlShell(Engine::Vector2 const& position, int32_t layer, bool mirrored, float closedTime,
    float openTime, std::vector<int32_t> const& chances)
    : CLayerRenderable(true, layer)
    , m_ClosedImage("IMAGE_SHELL_CLOSE")
    , m_OpenImage("IMAGE_SHELL_OPEN")
    , m_PearlImage("IMAGE_PEARL")
    , m_Pos(position)
    , m_ClosedTime(closedTime)
    , m_OpenTime(openTime)
    , m_Chances(chances)
{
    // Only the shell pictures are mirrored; a mirrored prize text would read backwards.
    if (mirrored) {
        m_ClosedImage.AddFlags(CImage::MIRRORED);
        m_OpenImage.AddFlags(CImage::MIRRORED);
    }
    // The campaign prepared the prize texts "50", "100" and "300" once; a shell
    // without them (no "pearl_shell" font) shows only its pearl.
    for (size_t score = 0; score < CCampaign::m_ShellScoreImages.size(); ++score)
        m_ScoreImages[score].SetImageHandle(CCampaign::m_ShellScoreImages[score].get());
}

int32_t CPearlShell::GetPhaseTime() const
{
    // Halved as an integer, so a height of 101 gives 50. Without a picture the phase is 0, which
    // PlaceContent and Draw take as no phases at all.
    return m_OpenImage.m_Image ? m_OpenImage.m_Image->GetHeight() / 2 : 0;
}

void CPearlShell::Open()
{
    // Each transition clears the timer of the state it leaves, so that timer starts from 0 when
    // the state comes round again.
    m_ClosedTimer = 0.0f;
    m_State = 1;
    m_OpenImage.ResetTime();
    // Drawn once per opening, so a pearl is asked of the player data at most once each time the
    // shell opens.
    m_Content = DrawContent(m_Chances);
}

void CPearlShell::Close()
{
    m_OpenTimer = 0.0f;
    m_State = 0;
    m_ClosedImage.ResetTime();
}

void CPearlShell::Update(float dt, bool paused)
{
    float const h = static_cast<float>(GetPhaseTime());
    // While paused or after the level's end a closed shell still animates, but its closed timer
    // stands still and it cannot open.
    if (!paused && IsLevelRunning()) {
        if (m_State == 0) {
            m_ClosedImage.Update(dt);
            m_ClosedTimer += dt;
            if (m_ClosedTimer >= m_ClosedTime)
                Open();
        } else {
            m_OpenTimer += dt;
            if (m_OpenTimer >= m_OpenTime) {
                Close();
            } else if (m_OpenTimer < h || m_OpenTimer >= m_OpenTime - h) {
                // With h = 60 and an open time of 3000 the picture animates below 60 and again
                // from 2940, and holds its frame in between.
                m_OpenImage.Update(dt);
            }
            m_PearlImage.Update(dt);
        }
    } else if (m_State == 0) {
        m_ClosedImage.Update(dt);
    } else if (m_OpenImage.m_Image) {
        // An open shell closes through its closing phase, from the frame that
        // mirrors the one it shows.
        if (m_OpenTimer >= h && m_OpenTimer < m_OpenTime - h)
            m_OpenTimer = m_OpenTime - h;
        else if (m_OpenTimer < h)
            m_OpenTimer = m_OpenTime - m_OpenTimer;
        // With h = 60 and an open time of 3000, a shell 20 ms into opening has jumped to 2980 and
        // needs 20 ms more to close; one at 1500 has jumped to 2940. Both now lie in the closing
        // phase, so later calls do not jump again.
        m_OpenTimer += dt;
        if (m_OpenTimer >= m_OpenTime)
            Close();
        m_OpenImage.Update(dt);
        m_PearlImage.Update(dt);
        if (m_State == 0)
            m_ClosedImage.Update(dt);
    }
    // Placed after the timers have moved, so that size and position belong to the moment Draw will
    // show.
    if (m_State == 1)
        PlaceContent();
}

void CPearlShell::PlaceContent()
{
    float const h = static_cast<float>(GetPhaseTime());
    float full = 1.0f;
    float const scoreHeight = m_ScoreImages[0].m_Image ? static_cast<float>(m_ScoreImages[0].m_Image->GetHeight()) : 0;
    // A score picture of no height has nothing to scale to.
    if (scoreHeight > 0.0f)
        full = CConstants::Instance().GetFloatValue("pearl_shell", "max_height") / scoreHeight;
    // With a full scale of 0.5 and h = 60, the scale is 0.125 both 15 ms after opening began and
    // 15 ms before closing ends. With h = 0 it stays full.
    float scale = full;
    if (h > 0.0f) {
        if (m_OpenTimer < h)
            scale = full * m_OpenTimer / h;
        else if (m_OpenTimer >= m_OpenTime - h)
            scale = full * (1.0f - (m_OpenTimer - (m_OpenTime - h)) / h);
    }
    // The pearl is not scaled here; it only fades with the phases in Draw.
    for (CImage& image : m_ScoreImages)
        image.SetScale(scale);
    Engine::Vector2 const center = GetContentPoint();
    if (m_Content >= CPearlShellController::SCORE_50 && m_Content <= CPearlShellController::SCORE_300) {
        CImage const& image = m_ScoreImages[m_Content - 1];
        m_ContentPos.m_X = center.m_X - 0.5f * image.m_Dimensions.m_X;
        // Puts the bottom edge of the score one seventh of the open picture's height below the
        // content point.
        m_ContentPos.m_Y = center.m_Y - image.m_Dimensions.m_Y + m_OpenImage.m_Dimensions.m_Y / 7.0f;
    } else if (m_Content == CPearlShellController::PEARL) {
        m_ContentPos.m_X = center.m_X - 0.5f * m_PearlImage.m_Dimensions.m_X;
        m_ContentPos.m_Y = center.m_Y - 0.5f * m_PearlImage.m_Dimensions.m_Y;
    }
}

// Only an open shell can be hit, anywhere in the open picture's rectangle. The right and bottom
// edges are excluded: a width of 100 at left 20 covers x from 20 to 119.
bool CPearlShell::HitTest(int32_t x, int32_t y) const
{
    if (m_State == 0)
        return false;
    int32_t const left = static_cast<int32_t>(m_Pos.m_X);
    int32_t const top = static_cast<int32_t>(m_Pos.m_Y);
    return x >= left && x < left + static_cast<int32_t>(m_OpenImage.m_Dimensions.m_X) && y >= top
        && y < top + static_cast<int32_t>(m_OpenImage.m_Dimensions.m_Y);
}

// Measured on the closed picture whatever the state, so the point scripts receive does not shift
// when the shell opens.
Engine::Vector2 CPearlShell::GetCenterPos() const
{
    return Engine::Vector2(
        m_Pos.m_X + m_ClosedImage.m_Dimensions.m_X / 2.0f, m_Pos.m_Y + m_ClosedImage.m_Dimensions.m_Y / 2.0f);
}

Engine::Vector2 CPearlShell::GetContentPoint() const
{
    // Half the width and two thirds of the way down: a picture 90 high at y = 300 gives y = 360.
    return Engine::Vector2(
        m_Pos.m_X + m_OpenImage.m_Dimensions.m_X * 0.5f, m_Pos.m_Y + m_OpenImage.m_Dimensions.m_Y * 2.0f / 3.0f);
}

void CPearlShell::Draw(Engine::Graphics& g)
{
    g.PushState();
    int32_t const x = static_cast<int32_t>(m_Pos.m_X);
    int32_t const y = static_cast<int32_t>(m_Pos.m_Y);
    if (m_State == 0) {
        m_ClosedImage.Draw(g, x, y);
    } else {
        // Drawn before the tint is set, so the fade below touches the content and not the shell.
        m_OpenImage.Draw(g, x, y);
        float const h = static_cast<float>(GetPhaseTime());
        // Follows the same phases as the scale: 15 ms into a phase of 60 gives a quarter of 255,
        // cut to 63.
        int32_t alpha = 255;
        // A picture of no height has no phases to fade through.
        if (h > 0.0f) {
            if (m_OpenTimer < h)
                alpha = static_cast<int32_t>((1.0f - (h - m_OpenTimer) / h) * 255.0f);
            else if (m_OpenTimer >= m_OpenTime - h)
                alpha = static_cast<int32_t>((1.0f - (m_OpenTimer - (m_OpenTime - h)) / h) * 255.0f);
        }
        g.SetTintImages(true);
        g.SetColor(Engine::Color(255, 255, 255, alpha));
        int32_t const cx = static_cast<int32_t>(m_ContentPos.m_X);
        int32_t const cy = static_cast<int32_t>(m_ContentPos.m_Y);
        if (m_Content >= CPearlShellController::SCORE_50 && m_Content <= CPearlShellController::SCORE_300)
            m_ScoreImages[m_Content - 1].Draw(g, cx, cy);
        else if (m_Content == CPearlShellController::PEARL)
            m_PearlImage.Draw(g, cx, cy);
    }
    // Drops the tint and colour set for the content, which would otherwise carry over to whatever
    // is drawn next.
    g.PopState();
}

}
