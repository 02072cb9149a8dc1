// The pak layer's speed: name lookups in a directory of a few thousand entries, and
// reading an entry through PakFileRead beside a plain fread of the same bytes of the
// archive, so that both sides read the same pages of the page cache (checked to give
// the same bytes once unscrambled, then timed in interleaved pairs).
#include "bench/RatioReporter.h"

#include "engine/support/pak/PakInterface.h"
#include "engine/support/pak/PakScramble.h"
#include "engine/support/pak/PakWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kFolders = 40;
constexpr int kFilesPerFolder = 100;
constexpr size_t kLargeSize = 16 << 20;
constexpr int kChunkSize = 64 << 10;

std::string EntryName(int folder, int file)
{
    return "images\\level" + std::to_string(folder) + "\\tile" + std::to_string(file) + ".png";
}

// An archive of 4000 small entries and one large one, and where the large entry's
// bytes lie in it, made once for every benchmark.
struct BenchFiles {
    BenchFiles()
    {
        std::filesystem::create_directories(m_Folder);
        m_Archive = (m_Folder / "bench.pak").string();

        std::mt19937 random(1);
        std::vector<uint8_t> large(kLargeSize);
        for (uint8_t& value : large)
            value = static_cast<uint8_t>(random());
        PakWriter writer;
        for (int i = 0; i < kFolders; ++i) {
            for (int j = 0; j < kFilesPerFolder; ++j)
                writer.AddEntry(EntryName(i, j), std::vector<uint8_t>(64, static_cast<uint8_t>(j)), 0);
        }
        writer.AddEntry("large.bin", large, 0);
        std::string error;
        if (!writer.Write(m_Archive, error))
            std::fprintf(stderr, "PakBench: %s\n", error.c_str());
        m_Pak.AddPakFile(m_Archive);
        PakFileHandle* handle = m_Pak.Open("large.bin", "rb");
        m_LargeStart = handle->m_Record->m_StartPos;
        m_Pak.Close(handle);
    }

    // The mapping of the archive outlives its name; the folder can go at once.
    ~BenchFiles() { std::filesystem::remove_all(m_Folder); }

    std::filesystem::path m_Folder
        = std::filesystem::temp_directory_path() / ("PakBench_" + std::to_string(std::random_device{}()));
    std::string m_Archive;
    long m_LargeStart = 0;
    PakInterface m_Pak;
};

BenchFiles& GetBenchFiles()
{
    static BenchFiles files;
    return files;
}

void BM_PakLookup(benchmark::State& state)
{
    PakInterface& pak = GetBenchFiles().m_Pak;
    // Names as the data writes them: forward slashes, any case.
    std::vector<std::string> names;
    for (int i = 0; i < kFolders; ++i) {
        for (int j = 0; j < kFilesPerFolder; j += 7)
            names.push_back("Images/Level" + std::to_string(i) + "/TILE" + std::to_string(j) + ".png");
    }
    size_t next = 0;
    for (auto _ : state) {
        PakFileHandle* handle = pak.Open(names[next].c_str(), "rb");
        benchmark::DoNotOptimize(handle);
        pak.Close(handle);
        next = (next + 1) % names.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PakLookup);

// Reads the whole entry in chunks through the pak layer, into out when given.
void ReadThroughPak(PakInterface& pak, std::vector<char>& buffer, std::vector<char>* out)
{
    PakFileHandle* handle = pak.Open("large.bin", "rb");
    size_t read = 0;
    while ((read = pak.Read(buffer.data(), 1, kChunkSize, handle)) > 0) {
        benchmark::DoNotOptimize(buffer.data());
        if (out)
            out->insert(out->end(), buffer.data(), buffer.data() + read);
    }
    pak.Close(handle);
}

// Reads the large entry's scrambled bytes out of the archive with fread, in the same chunks.
void ReadPlainFile(BenchFiles const& files, std::vector<char>& buffer, std::vector<char>* out)
{
    FILE* file = std::fopen(files.m_Archive.c_str(), "rb");
    std::fseek(file, files.m_LargeStart, SEEK_SET);
    size_t left = kLargeSize, read = 0;
    while (left > 0 && (read = std::fread(buffer.data(), 1, std::min<size_t>(kChunkSize, left), file)) > 0) {
        left -= read;
        benchmark::DoNotOptimize(buffer.data());
        if (out)
            out->insert(out->end(), buffer.data(), buffer.data() + read);
    }
    std::fclose(file);
}

void BM_PakFileReadBesideFread(benchmark::State& state)
{
    BenchFiles& files = GetBenchFiles();
    std::vector<char> buffer(kChunkSize);
    std::vector<char> throughPak, plain;
    ReadThroughPak(files.m_Pak, buffer, &throughPak);
    ReadPlainFile(files, buffer, &plain);
    PakDescramblePlain(
        reinterpret_cast<uint8_t*>(plain.data()), reinterpret_cast<uint8_t const*>(plain.data()), plain.size());
    Bench::Difference difference = throughPak.size() == plain.size()
        ? Bench::CompareBytes(throughPak.data(), plain.data(), plain.size())
        : Bench::Unlike(static_cast<int64_t>(plain.size()));
    if (!Bench::Check(state, "pak/read_16MiB", "fread", difference, {}))
        return;
    Bench::RunPairs(
        state, "pak/read_16MiB", "fread", [&] { ReadThroughPak(files.m_Pak, buffer, nullptr); },
        [&] { ReadPlainFile(files, buffer, nullptr); }, "ms", 1e3);
}
BENCHMARK(BM_PakFileReadBesideFread)->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reads the first bytes of the large entry in one call into a buffer of their size,
// beside one fread of the same bytes: the sizes lie on both sides of the length
// from which PakDescramble streams its stores past the caches (the size of the
// last-level cache), down to a file as large as most of the game's. Our side
// opens the entry in the archive the pak layer keeps mapped, copies its bytes
// out of the mapping and unscrambles them on the way (PakFileRead); the peer
// opens the archive, seeks to the entry and reads its scrambled bytes with
// fread, then closes it: the least a reader of the entry must do but the
// unscrambling. The check reads the bytes of both sides once, the peer's
// unscrambled after, and compares them.
void BM_PakWholeReadBesideFread(benchmark::State& state)
{
    BenchFiles& files = GetBenchFiles();
    size_t const size = static_cast<size_t>(state.range(0));
    std::string const operation = "pak/read_whole_" + std::to_string(size >> 10) + "KiB";
    std::vector<char> buffer(size), peerBuffer(size);
    auto ours = [&] {
        PakFileHandle* handle = files.m_Pak.Open("large.bin", "rb");
        size_t read = files.m_Pak.Read(buffer.data(), 1, static_cast<int>(size), handle);
        benchmark::DoNotOptimize(buffer.data());
        files.m_Pak.Close(handle);
        return read;
    };
    auto theirs = [&] {
        FILE* file = std::fopen(files.m_Archive.c_str(), "rb");
        std::fseek(file, files.m_LargeStart, SEEK_SET);
        size_t read = std::fread(peerBuffer.data(), 1, size, file);
        benchmark::DoNotOptimize(peerBuffer.data());
        std::fclose(file);
        return read;
    };
    size_t oursRead = ours(), peerRead = theirs();
    PakDescramblePlain(reinterpret_cast<uint8_t*>(peerBuffer.data()),
        reinterpret_cast<uint8_t const*>(peerBuffer.data()), peerBuffer.size());
    Bench::Difference difference = oursRead == size && peerRead == size
        ? Bench::CompareBytes(buffer.data(), peerBuffer.data(), size)
        : Bench::Unlike(static_cast<int64_t>(size));
    if (!Bench::Check(state, operation, "fread", difference, {}))
        return;
    Bench::Describe(operation, "fread",
        "ours: entry opened in the mapped archive, copied and unscrambled; fread: open, seek, read the scrambled "
        "bytes, "
        "close");
    Bench::RunPairs(
        state, operation, "fread", [&] { ours(); }, [&] { theirs(); });
}
BENCHMARK(BM_PakWholeReadBesideFread)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Arg(8 << 20)
    ->Arg(16 << 20)
    ->Iterations(41)
    ->UseManualTime();

}

int main(int argc, char** argv)
{
    return RunPairingBenchmarks(argc, argv);
}
