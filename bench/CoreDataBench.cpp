// The data tables beside a program reading the same rows with TinyXML by
// hand: parse, then for every row element of a declared table each declared
// column's attribute (or its default) copied out, value-scrambled files
// unscrambled. Our reader parses with TinyXML too, so a peer that only parsed
// would leave out the work of filling the rows that ours has to do. Two
// inputs: every property file of data/, and a synthetic table of 100,000
// rows. Both sides are checked to read the same texts, then timed in
// interleaved pairs.
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "game/core/data/Properties.h"
#include "game/core/data/ScrambleText.h"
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

// The rows of the reader's declared tables read from a text with TinyXML
// directly: every row's texts in column order, tables in the reader's order.
std::vector<std::string> ReadWithTinyXml(std::string const& text, kelvo::CXmlDataReader const& schema)
{
    std::vector<std::string> cells;
    TiXmlDocument document;
    document.Parse(text.c_str());
    TiXmlElement const* data = document.FirstChildElement("data");
    if (!data)
        return cells;
    bool const scrambled = data->FirstChildElement("crypted") != nullptr;
    for (auto const& [name, table] : schema.GetSchema()) {
        for (TiXmlElement const* row = data->FirstChildElement(name); row; row = row->NextSiblingElement(name)) {
            for (kelvo::CXmlDataReader::Column const& column : table.m_Columns) {
                char const* value = row->Attribute(column.m_Name.c_str());
                cells.emplace_back(value ? value : column.m_Default.c_str());
                if (value && scrambled)
                    kelvo::ScrambleText(cells.back().data(), cells.back().size());
            }
        }
    }
    return cells;
}

// Every row's texts our reader holds, in the same order.
std::vector<std::string> ReadCells(kelvo::CXmlDataReader const& reader)
{
    std::vector<std::string> cells;
    for (auto const& [name, table] : reader.GetSchema()) {
        for (int32_t row = 0; row < reader.GetRowCount(name); ++row) {
            size_t count = 0;
            std::string const* texts = reader.FindRow(name, row, count);
            cells.insert(cells.end(), texts, texts + count);
        }
    }
    return cells;
}

// A check of texts: each text that differs, or is missing on one side, is one item.
Bench::Difference CompareCells(std::vector<std::string> const& ours, std::vector<std::string> const& theirs)
{
    Bench::Difference difference;
    size_t count = std::max(ours.size(), theirs.size());
    difference.m_Compared = static_cast<int64_t>(count);
    for (size_t i = 0; i < count; ++i) {
        if (i >= ours.size() || i >= theirs.size() || ours[i] != theirs[i]) {
            difference.m_Largest = 255;
            ++difference.m_Differing;
            difference.Note(static_cast<int64_t>(i), 0, 0, 255);
        }
    }
    return difference;
}

void BM_PropertyFiles(benchmark::State& state)
{
    std::vector<std::string> const texts = PropertyFileTexts();
    kelvo::CProperties properties(nullptr);
    kelvo::CXmlDataReader& reader = properties.GetReader();
    reader.DefineColumn("constant", "group", "");
    reader.DefineColumn("constant", "name", "");
    reader.DefineColumn("constant", "value", "");
    // Every file gives both sides the same texts.
    std::vector<std::string> ours, theirs;
    for (std::string const& text : texts) {
        reader.LoadText(text);
        std::vector<std::string> cells = ReadCells(reader);
        ours.insert(ours.end(), cells.begin(), cells.end());
        cells = ReadWithTinyXml(text, reader);
        theirs.insert(theirs.end(), cells.begin(), cells.end());
    }
    if (!Bench::Check(state, "data/property_files", "tinyxml", CompareCells(ours, theirs), {}))
        return;
    Bench::RunPairs(
        state, "data/property_files", "tinyxml",
        [&] {
            for (std::string const& text : texts)
                reader.LoadText(text);
            benchmark::DoNotOptimize(reader.IsLoaded());
        },
        [&] {
            for (std::string const& text : texts)
                benchmark::DoNotOptimize(ReadWithTinyXml(text, reader));
        });
}
BENCHMARK(BM_PropertyFiles)->Iterations(41)->UseManualTime();

void BM_SyntheticTable(benchmark::State& state)
{
    kelvo::CXmlDataReader reader;
    DeclareSyntheticTable(reader);
    reader.LoadText(SyntheticTable());
    if (!Bench::Check(state, "data/synthetic_100k_rows", "tinyxml",
            CompareCells(ReadCells(reader), ReadWithTinyXml(SyntheticTable(), reader)), {}))
        return;
    Bench::RunPairs(
        state, "data/synthetic_100k_rows", "tinyxml",
        [&] {
            reader.LoadText(SyntheticTable());
            benchmark::DoNotOptimize(reader.GetRowCount("level"));
        },
        [&] { benchmark::DoNotOptimize(ReadWithTinyXml(SyntheticTable(), reader)); }, "ms", 1e3);
}
BENCHMARK(BM_SyntheticTable)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return RunPairingBenchmarks(argc, argv);
}
