#pragma once

#include "engine/support/PathHelpers.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// Sound files built byte by byte for the tests, and a scratch folder to put them in.

using Bytes = std::vector<uint8_t>;

inline void AppendU16(Bytes& bytes, uint32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

inline void AppendU32(Bytes& bytes, uint32_t value)
{
    AppendU16(bytes, value & 0xFFFF);
    AppendU16(bytes, value >> 16);
}

inline void AppendBigEndianU32(Bytes& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

inline void AppendTag(Bytes& bytes, char const* tag)
{
    bytes.insert(bytes.end(), tag, tag + 4);
}

// One chunk: its id, its contents and the size its header claims (the content's by default).
struct Chunk {
    std::string m_Id;
    Bytes m_Bytes;
    int64_t m_ClaimedSize = -1;
};

// A RIFF WAVE file of the chunks, each followed by a pad byte when its size is odd.
inline Bytes MakeRiffWave(std::vector<Chunk> const& chunks)
{
    Bytes body;
    AppendTag(body, "WAVE");
    for (Chunk const& chunk : chunks) {
        AppendTag(body, chunk.m_Id.c_str());
        AppendU32(body, static_cast<uint32_t>(chunk.m_ClaimedSize >= 0 ? chunk.m_ClaimedSize : chunk.m_Bytes.size()));
        body.insert(body.end(), chunk.m_Bytes.begin(), chunk.m_Bytes.end());
        if (chunk.m_Bytes.size() & 1)
            body.push_back(0);
    }
    Bytes file;
    AppendTag(file, "RIFF");
    AppendU32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

inline Chunk FormatChunk(int formatTag, int channels, int sampleRate, int bitsPerSample)
{
    Bytes bytes;
    int const blockAlign = channels * bitsPerSample / 8;
    AppendU16(bytes, static_cast<uint32_t>(formatTag));
    AppendU16(bytes, static_cast<uint32_t>(channels));
    AppendU32(bytes, static_cast<uint32_t>(sampleRate));
    AppendU32(bytes, static_cast<uint32_t>(blockAlign * sampleRate));
    AppendU16(bytes, static_cast<uint32_t>(blockAlign));
    AppendU16(bytes, static_cast<uint32_t>(bitsPerSample));
    return { "fmt ", bytes };
}

inline Chunk Samples16(std::vector<int16_t> const& samples)
{
    Bytes bytes;
    for (int16_t sample : samples)
        AppendU16(bytes, static_cast<uint16_t>(sample));
    return { "data", bytes };
}

// A plain 16-bit mono WAV file of frames copies of one sample.
inline Bytes MakeSteadyWav(int sampleRate, int frames, int16_t sample = 12000)
{
    return MakeRiffWave({ FormatChunk(1, 1, sampleRate, 16), Samples16(std::vector<int16_t>(frames, sample)) });
}

// Waits until the condition holds, for at most ten seconds: for sounds that
// the device plays in real time.
template <typename Condition>
void WaitUntil(Condition condition)
{
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The game's data folder (data/ of the source tree).
inline std::filesystem::path GameDataFolder()
{
    return std::filesystem::path(FLOEWARD_TEST_DATA) / ".." / ".." / "data";
}

// A fresh folder that is the working folder (where relative sound names are
// looked up) for the test, and a per-user data folder for the sound cache
// inside the test's own $XDG_DATA_HOME. Both go when the test ends.
class SoundFolderTest : public Engine::Testing::UserFoldersTest {
protected:
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        m_DataFolder = m_Root / "game";
        std::filesystem::create_directories(m_DataFolder);
        WorkIn(m_DataFolder);
        m_UserFolder = Data() / "Floeward" / "Floeward 2" / "";
        std::filesystem::create_directories(m_UserFolder);
        Engine::SetAppDataFolder(m_UserFolder.string());
    }
    void TearDown() override { Engine::SetAppDataFolder(""); }

    std::filesystem::path m_DataFolder; // the working folder
    std::filesystem::path m_UserFolder; // the per-user data folder, ending in a separator
};
