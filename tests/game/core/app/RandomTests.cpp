/*
 * Pins the random sequence for seed 1 and shows that each thread draws from a state of its own, so
 * that seeding or drawing in one leaves the other's sequence alone.
 */
#include "game/core/app/Random.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<int32_t> Draws(int count)
{
    std::vector<int32_t> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(kelvo::Rand());
    return draws;
}

TEST(RandomTest, SeedOneGivesTheClassicSequence)
{
    kelvo::SeedRandom(1);
    EXPECT_EQ(Draws(4), (std::vector<int32_t>{ 41, 18467, 6334, 26500 }));
}

TEST(RandomTest, AnotherThreadDrawsFromItsOwnStateWithoutMovingThisOne)
{
    kelvo::SeedRandom(1);
    std::vector<int32_t> const expected = Draws(6);

    std::vector<int32_t> other;
    // A new thread starts at 1, and its draws and seeds leave this thread's
    // sequence where it was.
    kelvo::SeedRandom(1);
    // Moves this thread to the middle of the sequence; its next three draws must be the fourth to
    // sixth expected values.
    Draws(3);
    std::thread worker([&] {
        other = Draws(3);
        kelvo::SeedRandom(99);
        Draws(2);
    });
    worker.join();
    EXPECT_EQ(Draws(3), std::vector<int32_t>(expected.begin() + 3, expected.end()));
    EXPECT_EQ(other, std::vector<int32_t>(expected.begin(), expected.begin() + 3));
}

}
