/*
 * Copies named groups of constants into global settings records, one record per effect.
 * RegisterEffectSettingsReaders ties each group name to a reader function, and CConstants passes
 * that reader the group's values. The readers share two helpers for keys that several groups have
 * in common, and their only output is the globals, so effects see loaded values only once the
 * matching reader has run.
 */
#include "game/campaign/LevelEffectSettings.h"

#include "game/core/data/Constants.h"
#include "game/core/data/WindowDesc.h"

namespace kelvo::level_effects {

LevelStartSettings g_LevelStart;
LevelCompleteSettings g_LevelComplete;
FloatingTextSettings g_FloatingText;
FloatingScoreSettings g_FloatingScore;
PearlEffectSettings g_PearlEffect;

namespace {

    // The falling titles' timing and place, which the level start's and the
    // level complete's groups name alike.
    template <typename Settings>
    void ReadTitleDrop(CConstants::Group const& values, Settings& s)
    {
        // A template because it needs nothing but four members with these names; the two settings
        // types that use it are not required to share a base.
        ReadGroupValue(values, "drop_time", s.m_DropTime);
        ReadGroupValue(values, "drop_pause", s.m_DropPause);
        ReadGroupValue(values, "start_vel", s.m_StartVel);
        ReadGroupValue(values, "drop_coords", s.m_DropCoords);
    }

    void ReadLevelStart(CConstants::Group const& values)
    {
        LevelStartSettings& s = g_LevelStart;
        ReadGroupValue(values, "start_drop_level", s.m_StartDropLevel);
        ReadGroupValue(values, "start_drop_location", s.m_StartDropLocation);
        ReadGroupValue(values, "start_drop_down", s.m_StartDropDown);
        // The drop keys come from this same group, so the level start and the level complete can
        // be tuned apart although their key names are identical.
        ReadTitleDrop(values, s);
    }

    void ReadLevelComplete(CConstants::Group const& values)
    {
        LevelCompleteSettings& s = g_LevelComplete;
        ReadGroupValue(values, "start_fade", s.m_StartFade);
        ReadGroupValue(values, "fade_time", s.m_FadeTime);
        ReadGroupValue(values, "start_flash", s.m_StartFlash);
        ReadGroupValue(values, "min_flash_delay", s.m_MinFlashDelay);
        ReadGroupValue(values, "max_flash_delay", s.m_MaxFlashDelay);
        ReadGroupValue(values, "grid_fade_start", s.m_GridFadeStart);
        ReadGroupValue(values, "grid_fade_time", s.m_GridFadeTime);
        ReadGroupValue(values, "start_drop", s.m_StartDrop);
        ReadTitleDrop(values, s);
        ReadGroupValue(values, "drop_text", s.m_DropText);
        ReadGroupValue(values, "drop_win_text", s.m_DropWinText);
        ReadGroupValue(values, "drop_time_up_text", s.m_DropTimeUpText);
        ReadGroupValue(values, "complete_time", s.m_CompleteTime);
        ReadGroupValue(values, "break_time", s.m_BreakTime);
    }

    // Takes the floating text type by reference; the floating score settings are passed here too,
    // so both groups use the same four motion keys.
    void ReadMotion(CConstants::Group const& values, FloatingTextSettings& s)
    {
        ReadGroupValue(values, "time", s.m_Time);
        ReadGroupValue(values, "vertical_vel", s.m_VerticalVel);
        ReadGroupValue(values, "period", s.m_Period);
        ReadGroupValue(values, "amplitude", s.m_Amplitude);
    }

    void ReadFloatingText(CConstants::Group const& values)
    {
        // This group has no keys beyond the motion ones, unlike the floating score, which adds a
        // colour and a font.
        ReadMotion(values, g_FloatingText);
    }

    void ReadFloatingScore(CConstants::Group const& values)
    {
        FloatingScoreSettings& s = g_FloatingScore;
        ReadMotion(values, s);
        // The colour arrives as text and goes through a local string, because the record stores
        // the parsed form. The assignment is unconditional, so each run of this reader replaces
        // m_Color with whatever ParseColor makes of the string.
        std::string color;
        ReadGroupValue(values, "color", color);
        s.m_Color = ParseColor(color);
        ReadGroupValue(values, "font", s.m_Font);
    }

    void ReadPearlEffect(CConstants::Group const& values)
    {
        PearlEffectSettings& s = g_PearlEffect;
        ReadGroupValue(values, "target_pos", s.m_TargetPos);
        ReadGroupValue(values, "time", s.m_Time);
        ReadGroupValue(values, "image", s.m_Image);
        ReadGroupValue(values, "scale", s.m_Scale);
    }

}

// The names must match the group names in the constants data exactly. A new effect needs a global,
// a reader and a line here; without the line its reader is never called, as nothing else in this
// file refers to it.
void RegisterEffectSettingsReaders()
{
    CConstants::RegisterGroupReader("level_start_effect", &ReadLevelStart);
    CConstants::RegisterGroupReader("level_complete_effect", &ReadLevelComplete);
    CConstants::RegisterGroupReader("floating_text_combo", &ReadFloatingText);
    CConstants::RegisterGroupReader("floating_score", &ReadFloatingScore);
    CConstants::RegisterGroupReader("pearl_effect", &ReadPearlEffect);
}

}
