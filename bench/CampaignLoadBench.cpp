// The campaign loader beside a bare TinyXML parse of the same files: ours
// reads the level rows, the gameplay spreadsheet and the location tables from
// disk and builds every record; the peer only reads and parses the three
// files. Two inputs: the sample data of data/, and a generated campaign of
// 200 levels in 20 locations. Both sides are checked to see the same number
// of level rows, then timed in interleaved pairs.
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "game/campaign/Campaign.h"
#include "game/campaign/ElementType.h"
#include "game/core/data/XmlDataReader.h"

namespace {

using kelvo::CCampaign;

char const* const kFiles[] = { "properties/level_config.xml", "properties/gameplay.xml", "properties/locations.xml" };

// A campaign of the given size written into a folder of the system's
// temporary folder: a tutorial and levels of two grids each, ten levels per
// location, a bonus level at 5 mod 10, two scenery images per location.
std::filesystem::path GeneratedCampaign(int levels)
{
    std::filesystem::path const folder
        = std::filesystem::temp_directory_path() / ("floeward-campaign-bench-" + std::to_string(levels));
    std::filesystem::create_directories(folder / "properties");
    std::string flags;
    for (int row = 0; row < 20; ++row)
        flags += (row == 6 ? std::string(14, '0') + std::string(12, '1') + std::string(14, '0') : std::string(40, '0'))
            + "/";
    std::ofstream rows(folder / "properties/level_config.xml");
    rows << "<?xml version=\"1.0\"?>\n<data>\n";
    std::ofstream sheet(folder / "properties/gameplay.xml");
    sheet << "<?xml version=\"1.0\"?>\n<Workbook>\n <Worksheet ss:Name=\"gameplay\">\n  <Table>\n   "
             "<Row><Cell><Data>key</Data></Cell></Row>\n";
    for (int level = 0; level <= levels; ++level) {
        int const location = level == 0 ? 0 : (level - 1) / 10 + 1;
        bool const bonus = level % 10 == 5;
        rows << "\t<level location=\"L" << location << "\" name=\"Level " << level << "\" bonus=\"" << bonus
             << "\" time=\"" << (bonus ? 60 : 0) << "\" layers=\"100 150 " << flags << "+100 150 " << flags
             << " 0 50\"/>\n";
        sheet << "   <Row>";
        for (std::string const& cell : { std::to_string(level + 1), std::string("1 2 3 4"), std::string("40 30 20 10"),
                 std::string("100"), std::string("200"), std::to_string(2000 - level * 5), std::string("40"),
                 std::string("15"), std::string("15"), std::string("15"), std::string("15") })
            sheet << "<Cell><Data ss:Type=\"String\">" << cell << "</Data></Cell>";
        sheet << "<Cell ss:Index=\"27\"><Data>1 1 2 2</Data></Cell><Cell><Data>800 560 3 0</Data></Cell></Row>\n";
    }
    rows << "</data>\n";
    sheet << "  </Table>\n </Worksheet>\n</Workbook>\n";
    std::ofstream locations(folder / "properties/locations.xml");
    locations << "<?xml version=\"1.0\"?>\n<data>\n";
    for (int location = 0; location <= levels / 10; ++location) {
        locations << "\t<location_config location=\"" << location << "\" level_z=\"10\" fire_pos=\"880 600\"/>\n"
                  << "\t<location_image location=\"" << location << "\" image=\"SKY\" pos=\"0 0\" z=\"1\"/>\n"
                  << "\t<location_image location=\"" << location
                  << "\" image=\"FLOE\" pos=\"140 520\" z=\"5\" max_level=\"" << location * 10 << "\"/>\n"
                  << "\t<path location=\"" << location << "\" path=\"0 640 1024 650 \"/>\n";
    }
    locations << "</data>\n";
    return folder;
}

// Ours: the level rows and the location tables through the campaign's
// reader, which reads the spreadsheet itself.
int32_t LoadCampaign()
{
    CCampaign::Clear();
    kelvo::CXmlDataReader reader;
    CCampaign::DeclareProperties(reader);
    reader.LoadFile(kFiles[0]);
    CCampaign::Load(reader, nullptr);
    reader.LoadFile(kFiles[2]);
    CCampaign::Load(reader, nullptr);
    return CCampaign::GetLevelCount();
}

// The peer: each file read from disk and parsed, nothing built; the level
// rows counted for the check.
int32_t ParseFiles()
{
    int32_t levels = -1;
    for (char const* path : kFiles) {
        TiXmlDocument document;
        document.LoadFile(path);
        TiXmlElement const* data = document.FirstChildElement("data");
        for (TiXmlElement const* row = data ? data->FirstChildElement("level") : nullptr; row;
             row = row->NextSiblingElement("level"))
            ++levels;
    }
    return levels;
}

void Pair(benchmark::State& state, std::filesystem::path const& folder, char const* name)
{
    std::filesystem::current_path(folder);
    kelvo::g_ElementTypes.resize(21);
    Bench::Difference difference;
    difference.m_Compared = 1;
    int32_t const ours = LoadCampaign();
    int32_t const theirs = ParseFiles();
    if (ours != theirs || !CCampaign::m_Warnings.empty()) {
        difference.m_Largest = 255;
        difference.m_Differing = 1;
        difference.Note(0, static_cast<uint32_t>(ours), static_cast<uint32_t>(theirs), 255);
    }
    if (!Bench::Check(state, name, "tinyxml", difference, {}))
        return;
    Bench::RunPairs(
        state, name, "tinyxml", [] { benchmark::DoNotOptimize(LoadCampaign()); },
        [] { benchmark::DoNotOptimize(ParseFiles()); });
}

void BM_SampleCampaign(benchmark::State& state)
{
    Pair(state, FLOEWARD_TEST_DATA "/../../data", "campaign/sample_data");
}
BENCHMARK(BM_SampleCampaign)->Iterations(41)->UseManualTime();

void BM_GeneratedCampaign(benchmark::State& state)
{
    Pair(state, GeneratedCampaign(200), "campaign/generated_200_levels");
}
BENCHMARK(BM_GeneratedCampaign)->Iterations(21)->UseManualTime();

}

int main(int argc, char** argv)
{
    return RunPairingBenchmarks(argc, argv);
}
