#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/support/Vector2.h"
#include "game/campaign/Campaign.h"

namespace kelvo {

// The operations on a level's weighted table of element types that need no
// creator: the loss boost, the draw, the computed weights and the cuts at high
// grid fill, and the optional log of them, "chances.txt".

// Gives the first two entries the fractions boost.m_X and boost.m_Y of the
// table's total and shrinks the others in proportion, so that the total stays
// about the same. A table of fewer than two entries or a boost of (0, 0) is
// left alone, and so are
// the entries from the third on when the first two already hold the whole
// total. The water and fire weights do not change.
void ApplyChanceBoost(ElementChances& table, Engine::Vector2 const& boost);

// The type whose entry holds the draw r (the first in table order), or, past
// the entries or at an entry of type -1, the water element (type 18) when
// r < total + water, the fire element (19) when r < total + water + fire,
// else -1.
int32_t FindDrawnType(ElementChances const& table, int32_t r, int32_t water, int32_t fire);

// Which reduction group (0..4) each element type 0..19 belongs to and how many
// percent each group loses at 85, 90 and 95 percent grid fill. A type in no
// group (or 20 and above) loses nothing.
struct ChanceReductionGroups {
    static constexpr int32_t kTypes = 20;
    static constexpr int32_t kGroups = 5;
    static constexpr int32_t kBands = 3;

    // From the constants "group_1".."group_5" (type numbers counted from 1; a
    // type in two groups keeps the later one) and "percent_group_1"..
    // "percent_group_5" (three percentages) of the group "dynamic_chances".
    static ChanceReductionGroups FromConstants();
    int32_t PercentOf(int32_t type, int32_t band) const;

    // -1: no group.
    std::array<int32_t, kTypes> m_TypeGroups;
    std::array<std::array<int32_t, kBands>, kGroups> m_GroupPercents{};

    ChanceReductionGroups() { m_TypeGroups.fill(-1); }
};

// The debug file "chances.txt" in the per-user data folder, written only while
// the log switch is on. Each text goes out as UTF-8. A file that cannot be
// opened is reported once per opening and the computations go on unchanged.
class CChancesLog {
public:
    explicit CChancesLog(bool enabled)
        : m_Enabled(enabled)
    {
    }
    ~CChancesLog() { Close(); }
    CChancesLog(CChancesLog const&) = delete;
    CChancesLog& operator=(CChancesLog const&) = delete;

    enum class Mode { Truncate, Append };
    void Open(Mode mode);
    void Close();
    void Write(char const* format, ...) __attribute__((format(printf, 2, 3)));
    // Empties the file and writes the level line.
    void StartLevel(int32_t levelNumber);
    bool IsEnabled() const { return m_Enabled; }

    // Where the file goes; empty while the game has no per-user data folder,
    // which keeps it out of the data folder.
    static std::string Path();

    // The game's log switch (the key "log" of section "debug" of game.ini),
    // handed over at start-up; off until then.
    static bool s_LogEnabled;

private:
    bool m_Enabled;
    FILE* m_File = nullptr;
};

// Fills the table with computed weights, one per entry in order: entry i spans
// [S, S + weights[i]] (ending where the next begins), the total is their sum,
// the water and fire weights are the given percentages of it. When everything
// together passes the random source's largest value, 32767, all is scaled
// under it.
void BuildDynamicChances(ElementChances& table, std::vector<int32_t> const& weights, int32_t waterPercent,
    int32_t firePercent, int32_t levelNumber, CChancesLog& log);

// Cuts the width of every entry by its type group's percentage of the band
// (0: 85, 1: 90, 2: 95 percent fill) and rebuilds the ranges from 0.
void ReduceChances(ElementChances& table, ChanceReductionGroups const& groups, int32_t band, CChancesLog& log);

}
