/*
 * Launches, moves, draws and finds the birds of a level. LoadProperties fills the shared
 * s_BirdInfos from the property table, and StartLevel sets the launch chance and the speeds. A
 * row's index is also its bird's kind and picks its entry in m_Speeds, so the two orders must
 * agree. Update rolls for new birds, then steps the flying ones and erases the dead; Draw and
 * GetBirdAt walk the same list.
 */
#include "game/creatures/BirdController.h"

#include <cstdio>

#include "engine/app/AppBase.h"
#include "engine/resources/ResourceManager.h"
#include "game/core/app/Random.h"
#include "game/core/data/XmlDataReader.h"
#include "game/play/Level.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

std::vector<CBirdController::BirdInfoT> CBirdController::s_BirdInfos;

namespace {

    char const kTable[] = "bird";
    // LoadProperties reads a row into its variables in this same order, so a column moved here
    // must move there too.
    char const* const kColumns[] = { "image", "miny", "maxy", "deltay", "score", "sound" };
    // One speed for each of the two kinds in a level's bird settings.
    constexpr size_t kKindsWithSpeed = 2;

    bool LaunchesBirds()
    {
        CLevel const* level = CPlayerInfo::Instance().GetLevel();
        return !level
            || (level->m_State != CLevel::WIN && level->m_State != CLevel::LOSE && level->m_State != CLevel::ENDING);
    }

}

void CBirdController::StartLevel(CCampaign::CLevelInfo const& level)
{
    m_Chance = level.m_BirdSettings[0];
    m_Speeds = { level.m_BirdSettings[1], level.m_BirdSettings[2] };
}

void CBirdController::Update(float dt, bool paused)
{
    if (!paused && LaunchesBirds()) {
        // Whole seconds are taken out one by one and the rest stays for later calls: 2500 ms give
        // two rolls and leave 500, so the launch rate does not depend on the frame rate.
        m_Timer += dt;
        while (static_cast<int32_t>(m_Timer) / 1000 != 0) {
            if (m_Chance != 0 && !s_BirdInfos.empty() && Rand() % 1000 < m_Chance)
                SpawnBird(Rand() % static_cast<int32_t>(s_BirdInfos.size()));
            m_Timer -= 1000.0f;
        }
    }
    for (CBird& bird : m_Birds)
        bird.Update(dt, paused);
    // Erasing ends the life of a bird handed out by GetBirdAt, so such a pointer holds only until
    // the Update that finds the bird dead.
    m_Birds.remove_if([](CBird const& bird) { return bird.IsDead(); });
}

void CBirdController::Draw(Engine::Graphics& g)
{
    for (CBird& bird : m_Birds)
        bird.Draw(g);
}

CBird* CBirdController::GetBirdAt(int32_t x, int32_t y)
{
    for (CBird& bird : m_Birds) {
        if (bird.HitTest(x, y))
            return &bird;
    }
    return nullptr;
}

void CBirdController::SpawnBird(int32_t kind)
{
    if (m_Disabled || kind < 0 || static_cast<size_t>(kind) >= s_BirdInfos.size()
        || static_cast<size_t>(kind) >= m_Speeds.size())
        return;
    BirdInfoT const& info = s_BirdInfos[static_cast<size_t>(kind)];
    // A row without room to vary (reported when it was read) keeps its bird
    // at miny, or on one height.
    int32_t const range = info.maxy - info.miny;
    float const y0 = static_cast<float>(info.miny + (range > 0 ? Rand() % range : 0));
    float dy = 0.0f;
    // Aims at a height within deltay of y0: with y0 = 150, deltay = 40 and r = 70 the aim is 180
    // and dy is 30. Without the check a deltay of 0 would divide by zero in the modulo.
    if (info.deltay > 0) {
        int32_t const r = Rand() % (2 * info.deltay);
        dy = static_cast<float>(static_cast<int32_t>(y0 - static_cast<float>(info.deltay) + static_cast<float>(r)))
            - y0;
    }
    float const slope = dy / CBird::kSkyWidth;
    float const speed = static_cast<float>(m_Speeds[static_cast<size_t>(kind)]);
    // Spreads dy over the whole crossing: at speed 100 and dy 30 the vertical speed is about 3.4,
    // which over 8.77 seconds adds up to 30. The sign change below touches only x, so birds flying
    // left end at the same height.
    Engine::Vector2 velocity(speed, speed * slope);
    float x0 = 0.0f;
    if (Rand() % 2 == 0) {
        x0 = CBird::kSkyWidth;
        velocity.m_X = -velocity.m_X;
    }
    m_Birds.emplace_back(info.image, Engine::Vector2(x0, y0), velocity, info.score, info.soundId);
    CPlayerInfo::StatAddBirds(1);
}

void CBirdController::DeclareProperties(CXmlDataReader& reader)
{
    reader.DefineTable(kTable);
    for (char const* column : kColumns)
        reader.DefineColumn(kTable, column, "");
}

void CBirdController::LoadProperties(CXmlDataReader& reader, CApplication*)
{
    int32_t const rows = reader.GetRowCount(kTable);
    s_BirdInfos.reserve(s_BirdInfos.size() + static_cast<size_t>(rows));
    for (int32_t row = 0; row < rows; ++row) {
        BirdInfoT& info = s_BirdInfos.emplace_back();
        std::string sound;
        reader.GetRow(kTable, row, info.image, info.miny, info.maxy, info.deltay, info.score, sound);
        Engine::ResourceManager* resources = Engine::gAppBase ? Engine::gAppBase->m_ResourceManager.get() : nullptr;
        info.soundId = resources ? resources->GetSound(sound) : -1;
        if (info.maxy <= info.miny || info.deltay <= 0)
            std::printf("%s: bird row %d needs maxy above miny and deltay above 0; its birds fly as far as it allows\n",
                reader.GetSourceName().c_str(), row);
    }
    if (s_BirdInfos.size() > kKindsWithSpeed)
        std::printf("%s: %zu bird rows, but levels give speeds for only %zu; the others never fly\n",
            reader.GetSourceName().c_str(), s_BirdInfos.size(), kKindsWithSpeed);
}

}
