/*
 * Holds what surrounds the play of a level: location, aquarium, sun, wind and the particle script.
 * The constructor publishes the level, pipeline and bird controller through CGlobals and prepares
 * the script state; StartLevel then fills the aquarium, Activate runs the script's init function,
 * and Update steps the parts. Save and Load pass the environment through one row that refers to
 * the rows of the location and the aquarium.
 */
#include "game/creatures/Environment.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/AppBase.h"
#include "engine/sound/MusicInterface.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/creatures/Animal.h"
#include "game/player/Profile.h"
#include "game/player/ProfileManager.h"
#include "particles/game/ParticleSystem.h"

namespace kelvo {

namespace {

    constexpr char const* kElement = "environment";
    // Save writes and Load reads the values in this order, so a change here must be made in both.
    constexpr char const* kAttributes[] = { "level", "location", "aquarium", "sun_pos", "wind" };
    constexpr Engine::Vector2 kSunStart{ 127.0f, 127.0f };
    // The sun's layer among the layered drawings.
    constexpr int32_t kSunLayer = 10;
    // pi as the sun's arc is meant: the single-precision value of 3.1415.
    constexpr double kArcPi = 3.1414999961853027;

    bool Is3D()
    {
        return Engine::gAppBase && Engine::gAppBase->Is3DAccelerated();
    }

    Engine::MusicInterface* ApplicationMusic()
    {
        return Engine::gAppBase ? Engine::gAppBase->m_MusicInterface.get() : nullptr;
    }

    bool IsFinite(Engine::Vector2 const& point)
    {
        return std::isfinite(point.m_X) && std::isfinite(point.m_Y);
    }

}

CPipeline* CGlobals::s_Pipeline = nullptr;
CBirdController* CGlobals::s_BirdController = nullptr;
CLevel* CGlobals::s_Level = nullptr;
// Forwards to the application's music interface; without one m_Music is null and its calls do
// nothing.
CGlobals::CLuaMusicInterface CGlobals::s_Music;
double CGlobals::s_FadeTime = 0.0;

void CGlobals::CLuaMusicInterface::fade_in_playing(int32_t id, double speed)
{
    if (m_Music)
        m_Music->SetFadeSpeed(id, speed);
}

// Callers give the speed before the offset, while FadeIn takes them the other way round.
void CGlobals::CLuaMusicInterface::fade_in(int32_t id, double speed, int32_t offset, bool noLoop)
{
    if (m_Music)
        m_Music->FadeIn(id, offset, speed, noLoop);
}

void CGlobals::CLuaMusicInterface::fade_out(int32_t id, bool stop, double speed)
{
    if (m_Music)
        m_Music->FadeOut(id, stop, speed);
}

void CGlobals::CLuaMusicInterface::set_song_volume(int32_t id, double volume)
{
    if (m_Music)
        m_Music->SetSongVolume(id, volume);
}

void CGlobals::CLuaMusicInterface::set_song_max_volume(int32_t id, double volume)
{
    if (m_Music)
        m_Music->SetSongMaxVolume(id, volume);
}

void CGlobals::CLuaMusicInterface::play(int32_t id, int32_t offset, bool noLoop)
{
    if (m_Music)
        m_Music->PlayMusic(id, offset, noLoop);
}

void CGlobals::CLuaMusicInterface::stop(int32_t id)
{
    if (m_Music)
        m_Music->StopMusic(id);
}

CEnvironment::CEnvironment(CLevel& level, CPipeline& pipeline, CBirdController& birds)
    : m_Level(level)
    , m_Aquarium(this)
    , m_Sun(kSunStart)
    , m_ParticleController("scripts/feedback.lua", "controller_init", "controller_update")
    , m_SunAdapter(&m_Sun, kSunLayer)
{
    CGlobals::s_Pipeline = &pipeline;
    CGlobals::s_BirdController = &birds;
    CGlobals::s_Level = &level;
    CGlobals::s_Music.m_Music = ApplicationMusic();
    // The wind blows 30 to 59 pixels a second, either way.
    m_Wind = static_cast<float>(Rand() % 30) + 30.0f;
    if (Rand() % 2 == 1)
        m_Wind = -m_Wind;
    // A value of zero or less gives way to the default, which also keeps the division below from a
    // zero; a fade_time of 500 makes s_FadeTime 0.02.
    int32_t fadeTime = 0;
    CConstants::Instance().GetInt("music", "fade_time", fadeTime);
    CGlobals::s_FadeTime = 10.0 / (fadeTime > 0 ? fadeTime : kDefaultFadeTime);
    RegisterLua(m_ParticleController.GetScript().GetState());
    CLightSource::m_Registry.push_back(&m_Sun);
    m_SunAdapter.m_Active = Is3D();
}

// Clears the globals only while they still point to this level: if another environment has been
// built for a new level in the meantime, its pointers must survive.
CEnvironment::~CEnvironment()
{
    if (CGlobals::s_Level == &m_Level) {
        CGlobals::s_Level = nullptr;
        CGlobals::s_Pipeline = nullptr;
        CGlobals::s_BirdController = nullptr;
    }
}

Engine::Vector2 CEnvironment::SunArc(int32_t number, int32_t levelCount)
{
    // Without levels the arc is that of a campaign of one.
    double const count = levelCount > 0 ? levelCount : 1;
    // Level 5 of 10 gives a quarter turn and the sun at about (410, 85), the top of the arc; level
    // 10 gives half a turn and about (695, 125).
    auto const angle = static_cast<float>(static_cast<double>(number) / count * kArcPi);
    auto const cosine = static_cast<float>(std::cos(angle));
    auto const sine = static_cast<float>(std::sin(angle));
    return Engine::Vector2(static_cast<float>(410.0 - cosine * 285.0), static_cast<float>(125.0 - sine * 40.0));
}

// Gives the index, counted from 0, of the level whose animals come back, or -1 for the first of
// each ten. Mostly that is the level just before: 2 gives 0. Numbers ending in 6 or 0 go back one
// further, so 6 gives 3 and 10 gives 7.
int32_t CEnvironment::EarlierLevelIndex(int32_t number)
{
    if ((number - 1) % 10 == 0)
        return -1;
    int32_t index = number - 2;
    if ((number % 10) % 6 == 0)
        --index;
    return index;
}

void CEnvironment::StartLevel(CCampaign::CLevelInfo const& level)
{
    // Lives to the end of the method, because the creation calls below are not told which aquarium
    // to fill.
    CAquarium::CCurrentScope const filling(m_Aquarium);
    m_Aquarium.Clear();
    CAnimal::SetupLevel(level);
    m_Location.StartLevel(level);
    m_LevelNumber = level.m_Number;
    m_SunPos = SunArc(m_LevelNumber, CCampaign::GetLevelCount());
    m_Sun.SetPosition(m_SunPos);
    if (level.m_IsBonus) {
        CAnimal::CreateBonusAnimals();
    } else {
        CProfile* profile = CProfileManager::Instance().m_CurrentProfile;
        CProfile::CProfileLevelInfo const* earlier
            = profile ? profile->GetLevelInfo(EarlierLevelIndex(m_LevelNumber)) : nullptr;
        if (earlier) {
            // A profile's records bring back no more animals than an aquarium holds.
            std::vector<CAnimal::AnimalInfoT> infos = earlier->GetAnimalsInfo();
            // infos is a local copy, so cutting it leaves the profile's own record whole.
            if (infos.size() > CAquarium::kMostAnimals)
                infos.resize(CAquarium::kMostAnimals);
            CAnimal::CreateFromInfos(&infos);
        }
    }
    m_Aquarium.Trim();
}

void CEnvironment::Activate()
{
    if (m_Activated)
        return;
    // Set before the call, so that an Activate reached from within the init script returns at
    // once.
    m_Activated = true;
    m_ParticleController.CallInitScript();
}

void CEnvironment::Update(float elapsed)
{
    bool const is3D = Is3D();
    if (is3D != m_SunAdapter.m_Active)
        m_SunAdapter.m_Active = is3D;
    m_Location.Update(elapsed);
    m_Aquarium.Update(elapsed);
    if (is3D)
        m_Sun.Update(elapsed);
    m_ParticleController.Update(elapsed);
}

int32_t CEnvironment::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    // The parts are saved first, because the environment's row stores their row numbers.
    int32_t const locationRow = m_Location.Save();
    int32_t const aquariumRow = m_Aquarium.Save();
    return save::g_Writer->WriteRow(kElement, m_LevelNumber, locationRow, aquariumRow, m_SunPos, m_Wind);
}

void CEnvironment::Load(int32_t row)
{
    size_t count = 0;
    if (save::g_Reader && save::g_Reader->FindRow(kElement, row, count)) {
        // Number, sun and wind start from their present values, so a field that GetRow leaves
        // alone changes nothing.
        int32_t number = m_LevelNumber;
        int32_t locationRow = 0;
        int32_t aquariumRow = 0;
        Engine::Vector2 sunPos = m_SunPos;
        float wind = m_Wind;
        save::g_Reader->GetRow(kElement, row, number, locationRow, aquariumRow, sunPos, wind);
        // The aquarium sets the factory up for the level it reads, so the
        // number comes first.
        m_LevelNumber = number;
        m_Location.Load(locationRow);
        m_Aquarium.Load(aquariumRow);
        if (IsFinite(sunPos))
            m_SunPos = sunPos;
        if (std::isfinite(wind))
            m_Wind = wind;
    }
    // Stands outside the branch, so the sun is placed even when no row was found.
    m_Sun.SetPosition(m_SunPos);
}

void CEnvironment::RegisterSaveType()
{
    save::RegisterType(
        kTypeId, nullptr, [](CXmlDataReader& reader) { save::DeclareColumns(reader, kElement, kAttributes); },
        [](CXmlDataWriter& writer) { save::DeclareColumns(writer, kElement, kAttributes); });
}

void SetColorForEach(CParticleSystem* system, Engine::Color const& color, int32_t group)
{
    if (!system)
        return;
    // Recolours only the particles that exist at this moment; ones added later are not touched. A
    // group of -1 stands for all groups.
    for (auto& [id, particles] : system->GetGroups()) {
        if (group != -1 && id != group)
            continue;
        for (CParticle& particle : particles.m_Particles)
            particle.m_Color = color;
    }
}

}
