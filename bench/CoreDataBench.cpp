// The data tables beside TinyXML parsing the same texts alone: what our layer
// (schema lookup, defaults, copying every value into rows) costs on top of the
// parse. Two inputs: every property file of data/, and a synthetic table of
// 100,000 rows. Both sides are checked to read the same rows, then timed in
// interleaved pairs.
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "game/core/data/Properties.h"
#include "game/core/data/XmlDataReader.h"

namespace {

// The property files that are data tables (the string table is not one).
std::vector<std::string> PropertyFileTexts()
{
    std::vector<std::string> texts;
    for (auto const& entry : std::filesystem::directory_iterator(FLOEWARD_TEST_DATA "/../../data/properties")) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        TiXmlDocument document;
        document.Parse(text.str().c_str());
        if (document.FirstChildElement("data"))
            texts.push_back(text.str());
    }
    return texts;
}

// Rows shaped like a campaign table: eight columns of numbers, points and words.
std::string const& SyntheticTable()
{
    static std::string const text = [] {
        std::string table = "<?xml version=\"1.0\"?>\n<data>\n";
        for (int row = 0; row < 100000; ++row) {
            std::string const number = std::to_string(row);
            table += "\t<level location=\"" + std::to_string(row % 7) + "\" name=\"$" + number
                + "\" bonus=\"0 1 2 3 4 5 6 7 8 9 \" time=\"" + number + ".5\" layers=\"3\" pos=\"12.5 " + number
                + ". \" image=\"IMAGE_LEVEL_" + number + "\" melt=\"4\"/>\n";
        }
        table += "</data>";
        return table;
    }();
    return text;
}

void DeclareSyntheticTable(kelvo::CXmlDataReader& reader)
{
    for (char const* column : { "location", "name", "bonus", "time", "layers", "pos", "image", "melt" })
        reader.DefineColumn("level", column, "");
}

// The rows TinyXML finds below the root of a text.
int CountElements(std::string const& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    int count = 0;
    if (TiXmlElement const* root = document.FirstChildElement())
        for (TiXmlElement const* row = root->FirstChildElement(); row; row = row->NextSiblingElement())
            ++count;
    return count;
}

void ParseWithTinyXml(std::vector<std::string> const& texts)
{
    for (std::string const& text : texts) {
        TiXmlDocument document;
        document.Parse(text.c_str());
        benchmark::DoNotOptimize(document.FirstChildElement());
    }
}

// A check of counts: each pair of counts that differs is one item.
Bench::Difference CompareCounts(std::vector<int> const& ours, std::vector<int> const& theirs)
{
    Bench::Difference difference;
    difference.m_Compared = static_cast<int64_t>(ours.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] != theirs[i]) {
            difference.m_Largest = 255;
            ++difference.m_Differing;
            difference.Note(
                static_cast<int64_t>(i), static_cast<uint32_t>(ours[i]), static_cast<uint32_t>(theirs[i]), 255);
        }
    }
    return difference;
}

void BM_PropertyFiles(benchmark::State& state)
{
    std::vector<std::string> const texts = PropertyFileTexts();
    kelvo::CProperties properties(nullptr);
    properties.GetReader().DefineColumn("constant", "group", "");
    properties.GetReader().DefineColumn("constant", "name", "");
    properties.GetReader().DefineColumn("constant", "value", "");
    // Every file loads on our side and parses on TinyXML's.
    std::vector<int> loaded, parsed;
    for (std::string const& text : texts) {
        properties.GetReader().LoadText(text);
        loaded.push_back(properties.GetReader().IsLoaded() ? 1 : 0);
        TiXmlDocument document;
        document.Parse(text.c_str());
        parsed.push_back(document.Error() ? 0 : 1);
    }
    if (!Bench::Check(state, "data/property_files", "tinyxml", CompareCounts(loaded, parsed), {}))
        return;
    Bench::RunPairs(
        state, "data/property_files", "tinyxml",
        [&] {
            for (std::string const& text : texts)
                properties.GetReader().LoadText(text);
            benchmark::DoNotOptimize(properties.GetReader().IsLoaded());
        },
        [&] { ParseWithTinyXml(texts); });
}
BENCHMARK(BM_PropertyFiles)->Iterations(41)->UseManualTime();

void BM_SyntheticTable(benchmark::State& state)
{
    kelvo::CXmlDataReader reader;
    DeclareSyntheticTable(reader);
    reader.LoadText(SyntheticTable());
    if (!Bench::Check(state, "data/synthetic_100k_rows", "tinyxml",
            CompareCounts({ reader.GetRowCount("level") }, { CountElements(SyntheticTable()) }), {}))
        return;
    Bench::RunPairs(
        state, "data/synthetic_100k_rows", "tinyxml",
        [&] {
            reader.LoadText(SyntheticTable());
            benchmark::DoNotOptimize(reader.GetRowCount("level"));
        },
        [&] { ParseWithTinyXml({ SyntheticTable() }); }, "ms", 1e3);
}
BENCHMARK(BM_SyntheticTable)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return RunPairingBenchmarks(argc, argv);
}
