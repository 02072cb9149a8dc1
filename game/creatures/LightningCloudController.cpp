/*
 * Brings lightning clouds into a level, holds them while they live, and saves and loads them.
 * Update runs a timer and, when the creation time is up, may ask CreateCloud for a cloud, which
 * enters on the side the wind blows from. The settings come in two parts: the constructor reads
 * the constants, then StartLevel or Load adds the level's record. Several of them are static
 * members of CLightningCloud, so all clouds share them. LoadProperties must have filled the table
 * of kinds before a cloud can come.
 */
#include "game/creatures/LightningCloudController.h"

#include <algorithm>
#include <cstdio>

#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/data/Conversions.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/play/Level.h"
#include "game/play/grid/GridContainer.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

std::vector<CLightningCloudController::CloudInfoT> CLightningCloudController::s_CloudInfos;

namespace {

    char const kElement[] = "lightning_cloud_controller";
    char const kTable[] = "lightning_cloud";
    // Save passes its values and Load takes them back in this order, so a new column needs the
    // same place here and in both calls.
    char const* const kColumns[] = { "lightning_clouds", "time", "disable", "force_one_cloud" };
    char const kGroup[] = "lightning_cloud";
    // The hunting box of a new cloud: as deep as a cloud looks, and reaching
    // this far past where it is fully dark.
    constexpr int32_t kBoxHeight = 600;
    constexpr float kBoxMargin = 100.0f;
    // A cloud comes only over this many placed pieces.
    constexpr size_t kLeastPieces = 3;
    // A saved timer beyond this (three weeks) cannot come from play.
    constexpr float kLongestTime = 2.0e9f;

}

CLightningCloudController::CLightningCloudController(CGridContainer& grids)
    : m_GridContainer(&grids)
{
    CConstants& constants = CConstants::Instance();
    constants.GetInt(kGroup, "creation_time", m_CreationTime);
    constants.GetInt(kGroup, "fill_percent", m_FillPercent);
    constants.GetFloat(kGroup, "time_begin_dark", CLightningCloud::s_TimeBeginDark);
    constants.GetInt(kGroup, "min_length_lightning", CLightningCloud::s_MinLengthLightning);
    constants.GetInt(kGroup, "saturation", CLightningCloud::s_Saturation);
    constants.GetInt(kGroup, "luminosity", CLightningCloud::s_Luminosity);
}

// The record is read by position: chance in percent, darkening time in milliseconds, shots, strike
// size, strike rings. A 0 in one of the last three keeps new clouds away through LevelHasClouds.
void CLightningCloudController::TakeSettings(CCampaign::CLevelInfo const& level)
{
    m_Chance = level.m_FlashSettings[0];
    CLightningCloud::s_DarkTime = static_cast<float>(level.m_FlashSettings[1]);
    CLightningCloud::s_ShotCount = level.m_FlashSettings[2];
    CLightningCloud::s_StrikeSize = level.m_FlashSettings[3];
    CLightningCloud::s_StrikeRings = level.m_FlashSettings[4];
}

void CLightningCloudController::StartLevel(CCampaign::CLevelInfo const& level)
{
    // The play field keeps its level object from one level to the next.
    m_Clouds.clear();
    m_Time = 0.0f;
    TakeSettings(level);
}

// The test for an empty table also protects Update, which takes a random number modulo the number
// of kinds.
bool CLightningCloudController::LevelHasClouds()
{
    return CLightningCloud::s_ShotCount > 0 && CLightningCloud::s_StrikeSize > 0 && CLightningCloud::s_StrikeRings > 0
        && !s_CloudInfos.empty();
}

void CLightningCloudController::Update(float elapsed, bool paused)
{
    if (!paused) {
        m_Time += elapsed;
        // This branch also keeps a creation time of 0 out of the division below.
        if (m_CreationTime <= 0) {
            // Without a creation time no cloud is ever due.
            static bool reported = false;
            if (!reported && LevelHasClouds()) {
                reported = true;
                std::printf(
                    "The constant \"creation_time\" of \"lightning_cloud\" is %d; no cloud comes\n", m_CreationTime);
            }
        } else if (static_cast<int32_t>(m_Time) / m_CreationTime != 0) {
            // The timer was cut to whole milliseconds, so with a creation time of 5000 a value of
            // 4999.9 does not get here yet. A chance of 30 lets draws below 30 through; a forced
            // cloud skips that draw but still waits for the last cloud to be gone and the grid to
            // be filled enough. A fill_percent of 40 is compared as 0.4.
            if (m_Clouds.empty() && (m_ForceOneCloud || Rand() % 100 < m_Chance)
                && m_GridContainer->GetCompletePercent() >= static_cast<float>(m_FillPercent / 100.0)
                && LevelHasClouds()) {
                CreateCloud(Rand() % static_cast<int32_t>(s_CloudInfos.size()));
                m_ForceOneCloud = false;
            }
            // Restarts whether or not a cloud came, so after a failed try a full creation time
            // passes before the next.
            m_Time = 0.0f;
        }
    }
    for (CLightningCloud& cloud : m_Clouds)
        cloud.Update(elapsed, paused);
    m_Clouds.remove_if([](CLightningCloud const& cloud) { return cloud.IsDead(); });
}

void CLightningCloudController::CreateCloud(int32_t kind)
{
    if (m_Disable || kind < 0 || static_cast<size_t>(kind) >= s_CloudInfos.size())
        return;
    CloudInfoT const& info = s_CloudInfos[static_cast<size_t>(kind)];
    if (!CLightningCloud::HasPictures(info.image))
        return;
    CLevel const* level = CPlayerInfo::Instance().GetLevel();
    float const wind = level ? level->GetWind() : 0.0f;
    float const y = static_cast<float>(RandRange(info.miny, info.maxy - 1));
    float const x0 = wind >= 0.0f ? 0.0f : CLightningCloud::kRightEdge;
    int32_t const r = Rand() % 100;
    // Keeps the wind's sign, so the cloud moves inwards from its edge. A wind of 40 and an r of 50
    // give 30 + 10 = 40.
    auto const speed = static_cast<float>(wind * 0.75 + 0.5 * (r / 100.0 * wind));
    // How far the cloud drifts until it is fully dark; it hunts from there.
    float const distance = (CLightningCloud::s_DarkTime + CLightningCloud::s_TimeBeginDark) * speed / 1000.0f;
    // Pieces nearer below y than the minimum length do not count: a y of 50 and a length of 150
    // give a box from 200 to 800.
    int32_t const top = static_cast<int32_t>(static_cast<float>(CLightningCloud::s_MinLengthLightning) + y);
    int32_t left = 0;
    int32_t width = 0;
    // With 3000 ms until dark, a speed of 40 gives a distance of 120: the box starts at 20 and is
    // 857 wide. At -40 it starts at 0 and is 877 - 120 + 100 = 857 wide.
    if (wind > 0.0f) {
        left = static_cast<int32_t>(x0 + distance - kBoxMargin);
        width = static_cast<int32_t>(CLightningCloud::kRightEdge) - left;
    } else {
        width = static_cast<int32_t>(x0 + distance + kBoxMargin);
    }
    if (m_GridContainer->CopyGridElementsInRect(left, top, width, kBoxHeight).size() < kLeastPieces)
        return;
    m_Clouds.emplace_back(
        info.image, Engine::Vector2(x0, y), Engine::Vector2(speed, 0.0f), info.score, m_GridContainer);
}

void CLightningCloudController::Draw(Engine::Graphics& g)
{
    for (CLightningCloud& cloud : m_Clouds)
        cloud.Draw(g);
}

// The pointer refers to an element of m_Clouds, so it must not be kept: Update drops dead clouds,
// and StartLevel and Load clear them all.
CLightningCloud* CLightningCloudController::GetCloudAt(int32_t x, int32_t y)
{
    for (CLightningCloud& cloud : m_Clouds) {
        if (cloud.HitTest(x, y))
            return &cloud;
    }
    return nullptr;
}

int32_t CLightningCloudController::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    std::string clouds;
    size_t saved = 0;
    // Each cloud writes its own row first; the controller's row then holds the list of those row
    // numbers, which Load follows back.
    for (CLightningCloud& cloud : m_Clouds) {
        if (saved++ == kMostSavedClouds)
            break;
        clouds += IntToString(cloud.Save()) + ' ';
    }
    clouds += ' ';
    return save::g_Writer->WriteRow(kElement, clouds, m_Time, m_Disable, m_ForceOneCloud);
}

void CLightningCloudController::Load(int32_t row)
{
    m_Clouds.clear();
    if (save::g_Reader && save::g_Reader->IsLoaded() && row >= 0 && row < save::g_Reader->GetRowCount(kElement)) {
        std::string clouds;
        save::g_Reader->GetRow(kElement, row, clouds, m_Time, m_Disable, m_ForceOneCloud);
        std::vector<int32_t> rows;
        ParseIntList(clouds, rows);
        if (rows.size() > kMostSavedClouds) {
            std::printf("The saved lightning clouds are %zu; the first %zu are kept\n", rows.size(), kMostSavedClouds);
            rows.resize(kMostSavedClouds);
        }
        for (int32_t cloudRow : rows) {
            m_Clouds.emplace_back();
            m_Clouds.back().Load(cloudRow);
        }
        // A timer that play cannot have run up starts again.
        if (!(m_Time >= 0.0f && m_Time <= kLongestTime))
            m_Time = 0.0f;
    }
    // Clouds that cannot be shown (their kind lacks pictures, or the row
    // lies outside the play) have been reported and are left out.
    m_Clouds.remove_if([](CLightningCloud const& cloud) { return cloud.IsDead(); });
    // Loaded clouds start without a grid container, since a pointer cannot be saved.
    for (CLightningCloud& cloud : m_Clouds)
        cloud.SetGridContainer(m_GridContainer);
    // The level's settings are not in the saved row, so they are taken again from the record of
    // the player's level.
    if (CCampaign::CLevelInfo const* level = CCampaign::GetLevelInfo(CPlayerInfo::Instance().m_LevelNumber))
        TakeSettings(*level);
}

void CLightningCloudController::DeclareWriterSchema(CXmlDataWriter& writer)
{
    save::DeclareColumns(writer, kElement, kColumns);
}

void CLightningCloudController::DeclareReaderSchema(CXmlDataReader& reader)
{
    save::DeclareColumns(reader, kElement, kColumns);
}

void CLightningCloudController::RegisterSaveType()
{
    CLightningCloud::RegisterSaveType();
    save::RegisterType(kTypeId, nullptr, &DeclareReaderSchema, &DeclareWriterSchema);
}

void CLightningCloudController::LoadProperties(CXmlDataReader& reader, CApplication*)
{
    int32_t const rows = reader.GetRowCount(kTable);
    // A negative row count would turn into a huge size in the cast, hence the max with 0. Rows are
    // added behind those already there.
    s_CloudInfos.reserve(s_CloudInfos.size() + static_cast<size_t>(std::max(rows, 0)));
    for (int32_t row = 0; row < rows; ++row) {
        CloudInfoT info;
        reader.GetRow(kTable, row, info.image, info.miny, info.maxy, info.score);
        s_CloudInfos.push_back(info);
    }
}

}
