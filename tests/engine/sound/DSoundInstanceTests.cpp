/*
 * Checks, with tables of inputs and expected results, how a linear volume becomes hundredths of a
 * decibel and how semitone steps change a playback frequency.
 */
#include "engine/sound/DSoundInstance.h"

#include <gtest/gtest.h>

namespace {

TEST(DSoundInstanceTest, VolumeToDecibels)
{
    // The scale ends in a jump: 0.0431 still gives -2000, while 0.043 and everything tested below
    // it give -10000.
    std::pair<double, int> const cases[] = { { 1.0, 0 }, { 0.5, -605 }, { 0.05, -1956 }, { 0.0431, -2000 },
        { 0.043, -10000 }, { 0.04, -10000 }, { 0.0, -10000 },
        // Outside 0..1: clamped.
        { 2.0, 0 }, { -1.0, -10000 } };
    for (auto const& [volume, hundredths] : cases)
        EXPECT_EQ(Engine::VolumeToDB(volume), hundredths) << "volume " << volume;
}

TEST(DSoundInstanceTest, PitchMovesTheFrequencyBySemitones)
{
    // Truncated: twelve steps down from 44100 Hz come to 22049.99 Hz.
    struct {
        uint32_t m_Frequency;
        double m_Steps;
        // Twelve steps double the frequency. The result is held within 100 to 100000: 60 steps up
        // from 44100 would give 1411200, and 120 down about 43.
        uint32_t m_Expected;
    } const cases[] = { { 22050, 12, 44100 }, { 44100, -12, 22049 }, { 44100, 0, 44100 }, { 44100, 1, 46722 },
        { 44100, 60, 100000 }, { 44100, -120, 100 } };
    for (auto const& c : cases)
        EXPECT_EQ(Engine::AdjustedFrequency(c.m_Frequency, c.m_Steps), c.m_Expected) << c.m_Steps << " steps";
}

}
