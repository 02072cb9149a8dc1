// The palette builder against a plain table of first appearances, on random
// pictures of runs and scattered colours, at most 256 of them or one more.
#include "engine/graphics/ColorPalette.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

// Palette and indices in order of first appearance; false past 256 colours.
bool ReferencePalette(
    std::vector<uint32_t> const& pixels, std::vector<uint8_t>& indices, std::vector<uint32_t>& palette)
{
    std::map<uint32_t, uint8_t> seen;
    indices.clear();
    palette.clear();
    for (uint32_t value : pixels) {
        auto found = seen.find(value);
        if (found == seen.end()) {
            if (palette.size() == 256)
                return false;
            found = seen.emplace(value, static_cast<uint8_t>(palette.size())).first;
            palette.push_back(value);
        }
        indices.push_back(found->second);
    }
    return true;
}

}

TEST(ColorPalette, MatchesTheTableOfFirstAppearancesOnRandomPictures)
{
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        int const colours = 1 + static_cast<int>(random() % 257);
        std::vector<uint32_t> choices(static_cast<size_t>(colours));
        // Colours that share their low bits, and so their place in any
        // small hashed table, as well as unrelated ones.
        for (uint32_t& choice : choices)
            choice = (random() % 2) ? static_cast<uint32_t>(random()) : (static_cast<uint32_t>(random() % 64) << 26);
        int const width = 1 + static_cast<int>(random() % 97);
        int const height = 1 + static_cast<int>(random() % 61);
        std::vector<uint32_t> pixels;
        while (pixels.size() < static_cast<size_t>(width) * height) {
            uint32_t value = choices[random() % choices.size()];
            size_t run = 1 + random() % 9;
            for (size_t k = 0; k < run && pixels.size() < static_cast<size_t>(width) * height; ++k)
                pixels.push_back(value);
        }
        std::vector<uint8_t> expectedIndices;
        std::vector<uint32_t> expectedPalette;
        bool const fits = ReferencePalette(pixels, expectedIndices, expectedPalette);
        std::vector<uint8_t> indices(pixels.size());
        std::vector<uint32_t> palette(256, 0xDEADBEEFu);
        ASSERT_EQ(Engine::BuildColorPalette(pixels.data(), width, height, indices.data(), palette.data()), fits)
            << round;
        if (!fits)
            continue;
        EXPECT_EQ(indices, expectedIndices) << round;
        EXPECT_EQ(std::vector<uint32_t>(palette.begin(), palette.begin() + expectedPalette.size()), expectedPalette)
            << round;
        // Entries past the colours found are not written.
        for (size_t k = expectedPalette.size(); k < palette.size(); ++k)
            ASSERT_EQ(palette[k], 0xDEADBEEFu) << round;
    }
}
