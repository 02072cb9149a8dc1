#pragma once

#include <cstdint>
#include <vector>

// Row kernels of the smooth stretch's separable filter. A filtered entry holds
// four sums in the order blue, green, red, alpha: a source row filtered
// across (weights to 257), then rows weighed down a column (weights to 256),
// whose top 16 bits are drawn. The plain forms are the reference and take
// any weights, in unsigned 32-bit arithmetic. The fast forms take bounded
// filters only (Bounded below) and keep filtered rows as 16-bit values.
namespace Engine::SmoothStretchRows {

// Two texels of a source row and their weights; an unused second texel
// repeats the first with weight 0.
struct TapPair {
    int32_t m_First = 0;
    int32_t m_Second = 0;
    uint32_t m_FirstWeight = 0;
    uint32_t m_SecondWeight = 0;
};

// The taps of each entry of a filtered row: entry e sums the pairs
// m_Pairs[m_Start[e]] up to m_Pairs[m_Start[e + 1]].
//
// MakeWindows adds a second form of the same taps, for the fast filter:
// entry e weighs the 4 x m_WindowSteps texels from m_WindowStart[e], each by
// its own weight (0 for texels it does not read). The weights are laid out
// for two entries side by side: for entries 2p and 2p + 1 and step s, at
// (p x m_WindowSteps + s) x 32, the weights of the step's texels 0 and 1
// of entry 2p, spread over four channels (w0 w1 w0 w1 ...), then those of
// entry 2p + 1, then the same for texels 2 and 3. The windows run on to a
// whole group of four entries, those past the last reading nothing with
// weight 0. m_WindowBias holds 32768 x the sum of each entry's weights, four
// times over (one for each channel), which the columns-first draw adds back
// to its biased sums.
struct HorizontalTaps {
    std::vector<uint32_t> m_Start;
    std::vector<TapPair> m_Pairs;
    std::vector<int32_t> m_WindowStart;
    std::vector<int16_t> m_WindowWeights;
    std::vector<int32_t> m_WindowBias;
    int m_WindowSteps = 0;
    // A third form where every entry is one pair and each group of eight
    // entries reads within nine neighbouring texels (an enlargement's): group
    // g takes its entries' first texels from the eight from m_GroupStart[g],
    // and their second texels from the eight from one further (a pair may be
    // taken the other way round, the same sum). Entry k sits in
    // lane l of the group (0, 1, 4, 5, 2, 3, 6, 7 for k = 0 .. 7, the order
    // the filter's packs undo) and reads the lanes m_GroupLanes[16 g + l]
    // and m_GroupLanes[16 g + 8 + l]. For l below 4, m_GroupWeights[64 g +
    // 16 l] holds lane l's first and second weight four times over, then
    // lane l + 4's. Entries past the last, up to a whole group, read lane 0
    // with weight 0. The lanes are kept as 32-bit numbers, the form the
    // filter's permutes take straight from memory. m_GroupWidth is the row's
    // width in texels, past which the groups do not read.
    std::vector<int32_t> m_GroupStart;
    std::vector<int32_t> m_GroupLanes;
    std::vector<int16_t> m_GroupWeights;
    int m_GroupWidth = 0;

    int Entries() const { return static_cast<int>(m_Start.size()) - 1; }
};

// Builds the windows of the taps over a source row of width texels when
// every entry's taps lie within at most 4 x kMostWindowSteps neighbouring
// texels of the row (and the row has that many); else leaves the taps
// without windows. Builds the groups likewise where the taps allow.
constexpr int kMostWindowSteps = 8;
void MakeWindows(HorizontalTaps& taps, int width);

// The filtered source rows that make one destination row, each with its
// weight.
template <typename Value>
struct RowTaps {
    Value const* const* m_Rows;
    uint32_t const* m_Weights;
    int m_Count;
};

// A bounded filter: every weight at most 257 across a row and 256 down a
// column, also in sum for each entry and each destination row. Its
// filtered rows fit 16 bits and its column sums 24.
constexpr uint32_t kHorizontalBound = 257;
constexpr uint32_t kVerticalBound = 256;

// Entry e of out: the sum of texel x weight over the entry's taps, channel
// by channel.
void FilterPlain(uint32_t* out, uint32_t const* texels, HorizontalTaps const& taps);
// Sums each entry's channels down the rows and draws its top 16 bits as a
// straight colour A, c weighed by A: c A / 256 + Dc (256 - A) / 256 (the
// terms floored apart), alpha Da + (255 - Da) A / 255; A = 0 leaves the pixel.
void DrawRowPlain(uint32_t* dest, int count, RowTaps<uint32_t> const& rows);

// The fast forms for bounded filters: FilterFast stores each sum minus 32768
// as a signed 16-bit value; DrawRowFast takes such rows and draws the same
// pixels as DrawRowPlain does with the sums themselves.
void FilterFast(int16_t* out, uint32_t const* texels, HorizontalTaps const& taps);
void DrawRowFast(uint32_t* dest, int count, RowTaps<int16_t> const& rows);

// The columns first, the order for a reduction down the columns: the source
// rows of a destination row are weighed and summed texel by texel, channel
// by channel, and the entries are filtered across those sums and drawn. The
// products are summed in the other order, so the sums drawn are the same
// integers as the rows-first forms'. Here RowTaps name source texel rows.
//
// SumColumnsPlain: texel i's four sums down the rows, in out[4 i ..];
// returns whether any alpha sum is above 0 (where none is, the row draws
// nothing).
// DrawColumnsPlain: entry e's sums across the column sums, drawn onto
// dest[e] as DrawRowPlain draws its sums.
bool SumColumnsPlain(uint32_t* out, int width, RowTaps<uint32_t> const& rows);
void DrawColumnsPlain(uint32_t* dest, uint32_t const* sums, HorizontalTaps const& taps);
// The fast forms for bounded filters: SumColumnsFast stores each sum (at most
// 255 x 256) minus 32768 as a signed 16-bit value; DrawColumnsFast takes such
// sums and taps made by MakeWindows and draws the pixels DrawColumnsPlain
// draws from the sums themselves. Both run in 256-bit registers where the
// processor has AVX2 (WideForms) and texel by texel otherwise.
bool SumColumnsFast(int16_t* out, int width, RowTaps<uint32_t> const& rows);
void DrawColumnsFast(uint32_t* dest, int16_t const* sums, HorizontalTaps const& taps);
bool WideForms();

}
