// The data tables beside TinyXML parsing the same texts alone: what our layer
// (schema lookup, defaults, copying every value into rows) costs on top of the
// parse. Two inputs: every property file of data/, and a synthetic table of
// 100,000 rows.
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

void BM_PropertyFiles_DataTables(benchmark::State& state)
{
    std::vector<std::string> const texts = PropertyFileTexts();
    kelvo::CProperties properties(nullptr);
    properties.GetReader().DefineColumn("constant", "group", "");
    properties.GetReader().DefineColumn("constant", "name", "");
    properties.GetReader().DefineColumn("constant", "value", "");
    for (auto _ : state) {
        for (std::string const& text : texts)
            properties.GetReader().LoadText(text);
        benchmark::DoNotOptimize(properties.GetReader().IsLoaded());
    }
}
BENCHMARK(BM_PropertyFiles_DataTables);

void BM_PropertyFiles_TinyXml(benchmark::State& state)
{
    std::vector<std::string> const texts = PropertyFileTexts();
    for (auto _ : state) {
        for (std::string const& text : texts) {
            TiXmlDocument document;
            document.Parse(text.c_str());
            benchmark::DoNotOptimize(document.FirstChildElement());
        }
    }
}
BENCHMARK(BM_PropertyFiles_TinyXml);

void BM_SyntheticTable_DataTables(benchmark::State& state)
{
    kelvo::CXmlDataReader reader;
    DeclareSyntheticTable(reader);
    for (auto _ : state) {
        reader.LoadText(SyntheticTable());
        benchmark::DoNotOptimize(reader.GetRowCount("level"));
    }
}
BENCHMARK(BM_SyntheticTable_DataTables)->Unit(benchmark::kMillisecond);

void BM_SyntheticTable_TinyXml(benchmark::State& state)
{
    for (auto _ : state) {
        TiXmlDocument document;
        document.Parse(SyntheticTable().c_str());
        benchmark::DoNotOptimize(document.FirstChildElement());
    }
}
BENCHMARK(BM_SyntheticTable_TinyXml)->Unit(benchmark::kMillisecond);

}
