/*
 * Runs the show for newly won trophies: the veil darkens the room, flies a twin of each new trophy
 * to the screen centre and on to its place, then fades away. The veil's Update drives the twins in
 * fixed steps of 10 and, once they have arrived and the hold time has passed, hands them to the
 * room's FinishAppear; a click does the same early. The pulse functions work from a running time
 * and the constants alone, so a twin and the room's own trophy look alike when given the same
 * time.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "game/core/data/Constants.h"
#include "game/core/windows/WindowSupport.h"
#include "game/screens/player/TrophyRoom.h"
#include "particles/ParticleHost.h"
#include "particles/library/Particle.h"
#include "particles/library/ParticleLua.h"

// The presentation of new trophies over the veil, and the focus and glow
// pulses that the room's trophies share with their flying twins.

namespace kelvo {

namespace {

    float TrophyFloat(std::string const& key)
    {
        return CConstants::Instance().GetFloatValue("trophy", key);
    }

    // Builds the name of a pulse constant from its set: "back" and "min_scale" give
    // "back_image_min_scale".
    std::string Key(char const* keys, char const* name)
    {
        return std::string(keys) + "_image_" + name;
    }

    constexpr float kTwoTurns = 12.566f;
    constexpr float kQuarterTurn = 1.57075f;

}

// The position within the period, from 0 up to but not including 1: time 2500 with period 1000
// gives 0.5. A period below 1 would become a modulo by 0 after the cast, so it yields a constant
// 1; the negated test catches NaN as well.
float PulsePhase(float time, float period)
{
    if (!(period >= 1.0f))
        return 1.0f;
    return static_cast<float>(static_cast<int32_t>(time) % static_cast<int32_t>(period)) / period;
}

float PulseScale(char const* keys, float time)
{
    // The scale swings about the middle of the two limits: with 0.8 and 1.2, half is 0.2, so the
    // focus starts at 1.0 and the glow at 0.8.
    float const low = TrophyFloat(Key(keys, "min_scale"));
    float const half = (TrophyFloat(Key(keys, "max_scale")) - low) / 2.0f;
    float const phase = PulsePhase(time, TrophyFloat(Key(keys, "time")));
    // The focus swells once per period, the glow twice, starting small.
    float const wave
        = std::string(keys) == "back" ? std::sin(phase * 6.283f) : std::sin(phase * kTwoTurns - kQuarterTurn);
    return low + half + half * wave;
}

void DrawPulseImage(Engine::Graphics& g, CImage& image, char const* keys, float time, Engine::Vector2 const& pos,
    Engine::Vector2 const& size)
{
    // The image is placed by the middle of the trophy: x = 100 and a width of 65 give 132. Its
    // scale is not touched here; callers set it with PulseScale beforehand.
    int32_t const x = static_cast<int32_t>(pos.m_X) + static_cast<int32_t>(size.m_X) / 2;
    int32_t const y = static_cast<int32_t>(pos.m_Y) + static_cast<int32_t>(size.m_Y) / 2;
    float const phase = PulsePhase(time, TrophyFloat(Key(keys, "time")));
    float const lowAlpha = TrophyFloat(Key(keys, "min_alpha"));
    float const halfAlpha = (TrophyFloat(Key(keys, "max_alpha")) - lowAlpha) / 2.0f;
    // The alpha peaks twice per period and starts at its minimum for both key sets, so with a
    // period below 1, where the phase is 1, it rests at the minimum.
    image.SetAlpha(static_cast<int32_t>(lowAlpha + halfAlpha + halfAlpha * std::sin(phase * kTwoTurns - kQuarterTurn)));
    float const lowAngle = TrophyFloat(Key(keys, "min_angle"));
    // The angle runs evenly from its minimum to its maximum and jumps back when the period
    // restarts; the turn looks seamless if the two limits lie whole turns apart.
    float const angle = lowAngle + phase * (TrophyFloat(Key(keys, "max_angle")) - lowAngle);
    g.PushState();
    if (TrophyFloat(Key(keys, "additive_mode")) != 0.0f)
        g.SetDrawMode(Engine::DRAWMODE_ADDITIVE);
    image.DrawTransformed(g, x, y, angle, -1, -1);
    g.PopState();
}

// The veil.

CTrophyRoom::CShadow::CShadow(CTrophyRoom* room, float fadeTime)
    : m_Room(room)
    , m_FadeTime(fadeTime)
    , m_HoldTime(fadeTime)
{
}

// Goes through three stages: fade in, flight of the twins, hold. The twins get no time during the
// fade, so their delays count from the moment the veil is at full strength.
void CTrophyRoom::CShadow::Update()
{
    if (m_Finished)
        return;
    m_FadeElapsed += 10.0f;
    if (m_FadeElapsed < m_FadeTime)
        return;
    // The counter grows by 10 on each call and is capped here, so Draw never sees a strength above
    // 1.
    m_FadeElapsed = m_FadeTime;
    bool arrived = true;
    // Twins that have arrived are still updated, which keeps their focus and glow pulsing while
    // others fly.
    for (auto const& trophy : m_Trophies) {
        trophy->Update(10.0f);
        arrived = arrived && trophy->HasArrived();
    }
    MarkDirty();
    if (!arrived)
        return;
    m_HoldElapsed += 10.0f;
    if (m_HoldElapsed >= m_HoldTime) {
        // Set before the call, so that neither a further Update nor a click can run FinishAppear a
        // second time.
        m_Finished = true;
        m_Room->FinishAppear(m_Trophies);
    }
}

void CTrophyRoom::CShadow::Draw(Engine::Graphics* graphics)
{
    Engine::Graphics& g = *graphics;
    // A veil without a fade time stands at full strength from the start.
    float strength = 1.0f;
    if (m_FadeTime > 0.0f)
        strength = m_HoldElapsed == 0.0f ? m_FadeElapsed / m_FadeTime : 1.0f - m_HoldElapsed / m_HoldTime;
    // With shadow_alpha 200 and a hold time of 400, 100 into the hold the strength is 0.75 and the
    // veil is drawn with alpha 150.
    int32_t const shadow
        = std::clamp(static_cast<int32_t>(CConstants::Instance().GetFloatValue("trophy_room", "shadow_alpha")), 0, 255);
    g.PushState();
    g.SetColor(Engine::Color(0, 0, 0, static_cast<int32_t>(strength * static_cast<float>(shadow))));
    g.FillRect(0, 0, m_Width, m_Height);
    g.PopState();
    if (!IsFadedIn())
        return;
    // Focus, picture and glow are drawn twin by twin, so the focus lies behind its trophy and the
    // glow in front.
    for (auto const& trophy : m_Trophies) {
        trophy->DrawBack(g);
        trophy->Draw(g);
        trophy->DrawFront(g);
    }
}

// A click anywhere ends the show, but not before the veil has fully faded in and not once it has
// finished.
void CTrophyRoom::CShadow::MouseDownClicks(int, int, int)
{
    if (!IsFadedIn() || m_Finished)
        return;
    m_Finished = true;
    m_Room->FinishAppear(m_Trophies);
}

// The flying twins.

CTrophyRoom::CApearTrophy::CApearTrophy(int32_t index, CTrophyRoom* room, float delay, std::string const& imageId,
    Engine::Vector2 const& target, Engine::Vector2 const& start, float scale, float appearScale, CKelvoLua* script)
    : m_Index(index)
    , m_Room(room)
    , m_Image(imageId, 0, 0)
    , m_FocusImage("IMAGE_TROPHY_FOCUS", 0, 0)
    , m_GlowImage("IMAGE_TROPHY_AWARD_GLOW", 0, 0)
    , m_Pos(start)
    , m_Target(target)
    , m_Scale(scale)
    , m_Delay(delay)
    , m_Start(start)
    , m_AppearScale(appearScale)
    , m_Script(script)
    , m_Particles(new gk::graphics::CParticle(gk::graphics::CParticle::life_eternal, ""))
{
    m_Image.SetScale(scale);
    m_FocusImage.AddFlags(CImage::CENTER_POS);
    m_GlowImage.AddFlags(CImage::CENTER_POS);
}

CTrophyRoom::CApearTrophy::~CApearTrophy() = default;

Engine::Vector2 CTrophyRoom::CApearTrophy::ImageSize() const
{
    return m_Image.m_Dimensions;
}

// Places the twin by the time since its delay ran out: flight to the centre, wait, flight to the
// target, rest. A stage with duration 0 fails its own comparison, so the divisions by toCentre and
// toPlace are never reached with 0.
void CTrophyRoom::CApearTrophy::Update(float dt)
{
    m_Timer += dt;
    if (m_Timer < m_Delay)
        return;
    float const toCentre = TrophyFloat("time_move_to_center");
    float const wait = TrophyFloat("time_wait");
    float const toPlace = TrophyFloat("time_move_to_place");
    Engine::Vector2 const size = ImageSize();
    // The corner that centres the picture on a 1024 x 768 screen: a width of 101 gives 512 - 50 =
    // 462.
    Engine::Vector2 const centre(static_cast<float>(512 - static_cast<int32_t>(size.m_X) / 2),
        static_cast<float>(384 - static_cast<int32_t>(size.m_Y) / 2));
    m_Particles->Update(gk::graphics::CParticle::Pointer(), dt);
    float const t = m_Timer - m_Delay;
    if (t < toCentre) {
        float const f = t / toCentre;
        Engine::Vector2 const way(centre.m_X - m_Start.m_X, centre.m_Y - m_Start.m_Y);
        m_Pos = Engine::Vector2(m_Start.m_X + f * way.m_X, m_Start.m_Y + f * way.m_Y);
        // Shrinks or grows evenly from the appearance scale to the final one: from 2.0 to 1.0, a
        // quarter of the way gives 1.75.
        m_Image.SetScale(m_AppearScale - (m_AppearScale - m_Scale) * f);
        Engine::Vector2 const velocity(way.m_X * 100.0f / toCentre, way.m_Y * 100.0f / toCentre);
        m_Script->CallFunction("update_particles_1", { m_Particles.get(), dt, velocity, m_Pos, ImageSize() });
        return;
    }
    // Reached at the first step after the flight to the centre; the flag keeps the sound to one
    // play per twin.
    if (!m_SoundPlayed) {
        m_SoundPlayed = true;
        PlaySoundResource("SOUND_TROPHY_GET");
    }
    // The campaign's last trophy jumps to its place without waiting.
    if (!IsLastTrophy(m_Index)) {
        if (t - toCentre < wait) {
            m_Pos = centre;
            m_Script->CallFunction("update_particles_2", { m_Particles.get(), dt, m_Pos, ImageSize() });
            return;
        }
        float const u = t - toCentre - wait;
        if (u < toPlace) {
            float const f = u / toPlace;
            Engine::Vector2 const way(m_Target.m_X - centre.m_X, m_Target.m_Y - centre.m_Y);
            m_Pos = Engine::Vector2(centre.m_X + f * way.m_X, centre.m_Y + f * way.m_Y);
            m_Image.SetScale(m_Scale);
            Engine::Vector2 const velocity(way.m_X * 100.0f / toPlace, way.m_Y * 100.0f / toPlace);
            m_Script->CallFunction("update_particles_1", { m_Particles.get(), dt, velocity, m_Pos, ImageSize() });
            return;
        }
    }
    // From here on the script is no longer called, while the particles already in flight are still
    // updated above.
    m_Pos = m_Target;
    m_Image.SetScale(m_Scale);
    // The pulses use the twin's timer, which FinishAppear copies into the room's trophy so that
    // the pulse goes on without a jump.
    m_FocusImage.SetScale(PulseScale("back", m_Timer));
    m_GlowImage.SetScale(PulseScale("front", m_Timer));
}

void CTrophyRoom::CApearTrophy::Draw(Engine::Graphics& g)
{
    // A twin whose turn has not come stays invisible; the delays are staggered so that the twins
    // appear one after another.
    if (m_Timer < m_Delay)
        return;
    m_Image.Draw(g, static_cast<int32_t>(m_Pos.m_X), static_cast<int32_t>(m_Pos.m_Y));
    // The particles show on the 3D path only; in software the host drops them.
    m_Particles->Draw();
    gk::graphics::CParticleHost::Instance().Render();
}

void CTrophyRoom::CApearTrophy::DrawBack(Engine::Graphics& g)
{
    if (HasArrived())
        DrawPulseImage(g, m_FocusImage, "back", m_Timer, m_Pos, ImageSize());
}

void CTrophyRoom::CApearTrophy::DrawFront(Engine::Graphics& g)
{
    if (HasArrived())
        DrawPulseImage(g, m_GlowImage, "front", m_Timer, m_Pos, ImageSize());
}

}
