#include "engine/graphics/rows/SmoothStretchRows.h"

#include "engine/graphics/rows/PixelBlend.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include <immintrin.h>

namespace Engine::SmoothStretchRows {

using namespace PixelBlend;

namespace {
    // Draws the top 16 bits of an entry's four sums onto a pixel.
    void Composite(uint32_t& dest, uint32_t const (&sum)[4])
    {
        uint32_t alpha = sum[3] >> 16;
        if (alpha == 0)
            return;
        uint32_t d = dest;
        auto mix = [&](int channel, uint32_t destChannel) {
            return ((sum[channel] >> 16) * alpha) / 256 + destChannel * (256 - alpha) / 256;
        };
        uint32_t da = Alpha(d);
        dest = Pack(da + (255 - da) * alpha / 255, mix(2, Red(d)), mix(1, Green(d)), mix(0, Blue(d)));
    }

    // The filtered rows of the fast forms hold each sum minus this.
    constexpr int32_t kBias = 32768;

    // Two pixels' filtered channels (below 256) in the 16-bit lanes blue,
    // green, red, alpha, drawn onto the two widened destination pixels.
    __m128i CompositePair(__m128i filtered, __m128i dest)
    {
        __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(filtered, 0xFF), 0xFF);
        __m128i colour = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(filtered, alpha), 8),
            _mm_srli_epi16(_mm_mullo_epi16(dest, _mm_sub_epi16(_mm_set1_epi16(256), alpha)), 8));
        // Da + (255 - Da) A / 255, the division by 255 as a multiply (exact for 16 bits).
        __m128i rest = _mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), dest), alpha);
        __m128i newAlpha = _mm_add_epi16(dest, _mm_srli_epi16(_mm_mulhi_epu16(rest, _mm_set1_epi16(short(0x8081))), 7));
        __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
        return _mm_or_si128(_mm_and_si128(alphaLanes, newAlpha), _mm_andnot_si128(alphaLanes, colour));
    }

    // A filtered alpha of 255 leaves nothing of the destination: its share,
    // Dc (256 - 255) / 256, floors to 0, and the new alpha is 255. Such
    // pixels draw as c 255 / 256 without reading the destination, which for
    // c up to 255 is c - 1, or 0 for 0: a saturating subtract of 1 from each
    // packed channel, the alpha then set.
    __m128i OpaquePixels(__m128i packed)
    {
        return _mm_or_si128(_mm_subs_epu8(packed, _mm_set1_epi8(1)), _mm_set1_epi32(int(0xFF000000)));
    }

    // Whether the alpha lanes of filtered (3 and 7) all equal alpha.
    bool AlphasAre(__m128i filtered, short alpha)
    {
        return (_mm_movemask_epi8(_mm_cmpeq_epi16(filtered, _mm_set1_epi16(alpha))) & 0x8080) == 0x8080;
    }

    __m128i Load(int16_t const* p)
    {
        return _mm_loadu_si128(reinterpret_cast<__m128i const*>(p));
    }
}

namespace {
    // Entry e's four sums over its taps; value(index, c) is channel c of the
    // texel or column the tap names.
    template <typename Value>
    void EntrySums(uint32_t (&sum)[4], HorizontalTaps const& taps, int e, Value const& value)
    {
        for (int c = 0; c < 4; ++c)
            sum[c] = 0;
        for (uint32_t k = taps.m_Start[e]; k < taps.m_Start[e + 1]; ++k) {
            TapPair const& pair = taps.m_Pairs[k];
            for (int c = 0; c < 4; ++c)
                sum[c] += value(pair.m_First, c) * pair.m_FirstWeight + value(pair.m_Second, c) * pair.m_SecondWeight;
        }
    }
}

void FilterPlain(uint32_t* out, uint32_t const* texels, HorizontalTaps const& taps)
{
    auto channel = [texels](int32_t i, int c) { return (texels[i] >> (8 * c)) & 0xFF; };
    for (int e = 0; e < taps.Entries(); ++e) {
        uint32_t sum[4];
        EntrySums(sum, taps, e, channel);
        for (int c = 0; c < 4; ++c)
            out[4 * e + c] = sum[c];
    }
}

void DrawRowPlain(uint32_t* dest, int count, RowTaps<uint32_t> const& rows)
{
    for (int i = 0; i < count; ++i) {
        uint32_t sum[4] = { 0, 0, 0, 0 };
        for (int k = 0; k < rows.m_Count; ++k)
            for (int c = 0; c < 4; ++c)
                sum[c] += rows.m_Rows[k][4 * i + c] * rows.m_Weights[k];
        Composite(dest[i], sum);
    }
}

namespace {
    // A tap pair's sums: one multiply-add of 16-bit lanes holding the two
    // texels' channels side by side.
    __m128i PairSum(uint32_t const* texels, TapPair const& pair)
    {
        __m128i both;
        if (pair.m_Second == pair.m_First + 1) {
            __m128i neighbours = _mm_loadl_epi64(reinterpret_cast<__m128i const*>(texels + pair.m_First));
            both = _mm_unpacklo_epi8(neighbours, _mm_srli_si128(neighbours, 4));
        } else {
            both = _mm_unpacklo_epi8(
                _mm_cvtsi32_si128(int(texels[pair.m_First])), _mm_cvtsi32_si128(int(texels[pair.m_Second])));
        }
        __m128i weights = _mm_set1_epi32(int(pair.m_FirstWeight | pair.m_SecondWeight << 16));
        return _mm_madd_epi16(_mm_unpacklo_epi8(both, _mm_setzero_si128()), weights);
    }
}

namespace {
    bool HasAvx2()
    {
        static bool const has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
        return has;
    }

    // Sixteen bytes from low and sixteen from high, in the low and high half.
    template <typename Value>
    __attribute__((target("avx2"))) inline __m256i Halves(Value const* low, Value const* high)
    {
        return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<__m128i const*>(low))),
            _mm_loadu_si128(reinterpret_cast<__m128i const*>(high)), 1);
    }

    // Lanes 0 .. count - 1 of a mask of 32-bit lanes.
    __attribute__((target("avx2"))) inline __m256i FirstLanes(int count)
    {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }

    __attribute__((target("avx2"))) inline __m256i Load256(int16_t const* p)
    {
        return _mm256_loadu_si256(reinterpret_cast<__m256i const*>(p));
    }

    // The sums of two neighbouring entries of a filter with windows, reading
    // from low and high: per step, four texels or column sums of each entry,
    // their channels interleaved two values by two and weighed by two
    // multiply-adds (the weights of values 0 and 1 of both entries, then of
    // 2 and 3). Texels take one load of both entries, widened from bytes;
    // column sums (16-bit) one load of both entries' values 0 and 1 and one
    // of 2 and 3. Either way entry low's sums come out in the low half. A
    // fixed count of steps (not 0) unrolls the loop.
    template <int FixedSteps, typename Value>
    __attribute__((target("avx2"))) inline __m256i PairSums(
        Value const* low, Value const* high, int16_t const* weights, int steps)
    {
        if constexpr (FixedSteps > 0)
            steps = FixedSteps;
        constexpr bool kTexels = std::is_same_v<Value, uint32_t>;
        constexpr int kStride = kTexels ? 4 : 16;
        __m256i interleave = kTexels ? _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1,
                                 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15)
                                     : _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8,
                                         9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
        __m256i zero = _mm256_setzero_si256();
        __m256i sum = zero;
        for (int step = 0; step < steps; ++step, low += kStride, high += kStride, weights += 32) {
            __m256i near, far;
            if constexpr (kTexels) {
                __m256i bytes = _mm256_shuffle_epi8(Halves(low, high), interleave);
                near = _mm256_unpacklo_epi8(bytes, zero);
                far = _mm256_unpackhi_epi8(bytes, zero);
            } else {
                near = _mm256_shuffle_epi8(Halves(low, high), interleave);
                far = _mm256_shuffle_epi8(Halves(low + 8, high + 8), interleave);
            }
            sum = _mm256_add_epi32(sum, _mm256_madd_epi16(near, Load256(weights)));
            sum = _mm256_add_epi32(sum, _mm256_madd_epi16(far, Load256(weights + 16)));
        }
        return sum;
    }

    // FilterFast for filters with windows, four entries at a time. Returns
    // how many entries it filtered. The taps are read into locals first: the
    // stores may alias anything.
    template <int FixedSteps>
    __attribute__((target("avx2"))) int FilterWindowsWide(
        int16_t* out, uint32_t const* texels, HorizontalTaps const& taps)
    {
        __m256i bias = _mm256_set1_epi32(kBias);
        int entries = taps.Entries();
        int steps = taps.m_WindowSteps;
        int32_t const* starts = taps.m_WindowStart.data();
        int16_t const* weights = taps.m_WindowWeights.data();
        ptrdiff_t pairStride = static_cast<ptrdiff_t>(steps) * 32;
        int e = 0;
        for (; e + 4 <= entries; e += 4, starts += 4, weights += 2 * pairStride) {
            __m256i front = PairSums<FixedSteps>(texels + starts[0], texels + starts[1], weights, steps);
            __m256i back = PairSums<FixedSteps>(texels + starts[2], texels + starts[3], weights + pairStride, steps);
            // The packs take the halves in the order 0, 2, 1, 3.
            __m256i packed = _mm256_packs_epi32(_mm256_sub_epi32(front, bias), _mm256_sub_epi32(back, bias));
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(out + 4 * e), _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
        }
        return e;
    }

    // FilterWindowsWide with the loop over steps unrolled for the common
    // counts (an enlargement's one, a halving's two).
    __attribute__((target("avx2"))) int FilterWindows(int16_t* out, uint32_t const* texels, HorizontalTaps const& taps)
    {
        switch (taps.m_WindowSteps) {
        case 1: return FilterWindowsWide<1>(out, texels, taps);
        case 2: return FilterWindowsWide<2>(out, texels, taps);
        default: return FilterWindowsWide<0>(out, texels, taps);
        }
    }
}

namespace {
    // The lane of a group that holds entry k: entries 0 and 1 in lanes 0 and
    // 1, 2 and 3 in 4 and 5, 4 and 5 in 2 and 3, 6 and 7 in 6 and 7. The
    // 128-bit halves of the filter's work take lanes 0 to 3 and 4 to 7, and
    // its packs join lanes 0, 1 with 4, 5 and lanes 2, 3 with 6, 7, so the
    // entries come out in order without a move across the halves.
    int GroupLane(int k)
    {
        return (k & 1) | (k & 2) << 1 | (k & 4) >> 1;
    }

    // The groups of MakeWindows, where every entry's texels of weight other
    // than 0 fit its group's lanes.
    void MakeGroups(HorizontalTaps& taps, int width)
    {
        taps.m_GroupStart.clear();
        taps.m_GroupLanes.clear();
        taps.m_GroupWeights.clear();
        taps.m_GroupWidth = width;
        int entries = taps.Entries();
        if (entries <= 0 || taps.m_Pairs.size() != static_cast<size_t>(entries))
            return;
        size_t groups = static_cast<size_t>(entries + 7) / 8;
        std::vector<int32_t> starts(groups, 0);
        std::vector<int32_t> lanes(16 * groups, 0);
        std::vector<int16_t> weights(64 * groups, 0);
        // Lays group g out from start; false where a texel lies outside the
        // lanes. A pair whose texels fit only the other way round is read
        // swapped, the same sum.
        auto place = [&](size_t g, int32_t start) {
            auto fits = [start](int32_t texel, uint32_t weight, int32_t slot) {
                return weight == 0 || (texel - start - slot >= 0 && texel - start - slot <= 7);
            };
            int last = std::min(entries, static_cast<int>(8 * g) + 8);
            for (int e = static_cast<int>(8 * g); e < last; ++e) {
                TapPair pair = taps.m_Pairs[e];
                if (!fits(pair.m_First, pair.m_FirstWeight, 0) || !fits(pair.m_Second, pair.m_SecondWeight, 1)) {
                    std::swap(pair.m_First, pair.m_Second);
                    std::swap(pair.m_FirstWeight, pair.m_SecondWeight);
                }
                if (!fits(pair.m_First, pair.m_FirstWeight, 0) || !fits(pair.m_Second, pair.m_SecondWeight, 1))
                    return false;
                int lane = GroupLane(e - static_cast<int>(8 * g));
                lanes[16 * g + lane] = pair.m_FirstWeight != 0 ? pair.m_First - start : 0;
                lanes[16 * g + 8 + lane] = pair.m_SecondWeight != 0 ? pair.m_Second - start - 1 : 0;
                int16_t* at = weights.data() + 64 * g + 16 * (lane & 3) + 8 * (lane >> 2);
                for (int c = 0; c < 4; ++c) {
                    at[2 * c] = static_cast<int16_t>(pair.m_FirstWeight);
                    at[2 * c + 1] = static_cast<int16_t>(pair.m_SecondWeight);
                }
            }
            starts[g] = start;
            return true;
        };
        for (size_t g = 0; g < groups; ++g) {
            int last = std::min(entries, static_cast<int>(8 * g) + 8);
            int32_t start = INT32_MAX;
            for (int e = static_cast<int>(8 * g); e < last; ++e) {
                TapPair const& pair = taps.m_Pairs[e];
                if (pair.m_FirstWeight != 0)
                    start = std::min(start, pair.m_First);
                if (pair.m_SecondWeight != 0)
                    start = std::min(start, pair.m_Second - 1);
            }
            // A group never starts before the row (place tells whether its
            // pairs fit from there).
            start = start == INT32_MAX ? 0 : std::max(start, 0);
            // A group that would read past the row's end starts, where it
            // can, at the row's last nine texels, so that the filter loads
            // them whole rather than through masks.
            if (start + 9 > width && width >= 9 && place(g, width - 9))
                continue;
            // The start is one short where the pair with the lowest second
            // texel is read swapped (a mirrored enlargement's pairs are).
            if (!place(g, start) && !place(g, start + 1))
                return;
        }
        taps.m_GroupStart = std::move(starts);
        taps.m_GroupLanes = std::move(lanes);
        taps.m_GroupWeights = std::move(weights);
    }
}

void MakeWindows(HorizontalTaps& taps, int width)
{
    MakeGroups(taps, width);
    taps.m_WindowStart.clear();
    taps.m_WindowWeights.clear();
    taps.m_WindowBias.clear();
    taps.m_WindowSteps = 0;
    int entries = taps.Entries();
    TapPair const* pairs = taps.m_Pairs.data();
    // The texels each entry reads: those of weight other than 0.
    std::vector<int32_t> first(static_cast<size_t>(std::max(entries, 0)), 0);
    int widest = 1;
    for (int e = 0; e < entries; ++e) {
        int32_t low = INT32_MAX, high = INT32_MIN;
        for (uint32_t k = taps.m_Start[e]; k < taps.m_Start[e + 1]; ++k) {
            TapPair const& pair = pairs[k];
            if (pair.m_FirstWeight != 0) {
                low = std::min(low, pair.m_First);
                high = std::max(high, pair.m_First);
            }
            if (pair.m_SecondWeight != 0) {
                low = std::min(low, pair.m_Second);
                high = std::max(high, pair.m_Second);
            }
        }
        if (low <= high) {
            first[e] = low;
            widest = std::max(widest, high - low + 1);
        }
    }
    int steps = (widest + 3) / 4;
    if (steps > kMostWindowSteps || 4 * steps > width)
        return;
    // A window that would run past the row's end starts further left.
    for (int32_t& start : first)
        start = std::min(start, width - 4 * steps);
    // Laid out for whole groups of four entries, those past the last with
    // no weights, so that the columns-first draw takes every entry four by
    // four.
    size_t padded = static_cast<size_t>(entries + 3) / 4 * 4;
    first.resize(padded, 0);
    std::vector<int16_t> weights(padded / 2 * steps * 32, 0);
    auto add = [&](int e, int32_t texel, uint32_t weight) {
        int offset = texel - first[e];
        // Within a step: texels 0 and 1 in its first half, 2 and 3 in its
        // second, each half holding entry 2p then entry 2p + 1.
        int16_t* at = weights.data() + (static_cast<size_t>(e >> 1) * steps + (offset >> 2)) * 32 + (offset & 2) * 8
            + (e & 1) * 8 + (offset & 1);
        for (int c = 0; c < 8; c += 2)
            at[c] = static_cast<int16_t>(at[c] + weight);
    };
    for (int e = 0; e < entries; ++e) {
        for (uint32_t k = taps.m_Start[e]; k < taps.m_Start[e + 1]; ++k) {
            if (pairs[k].m_FirstWeight != 0)
                add(e, pairs[k].m_First, pairs[k].m_FirstWeight);
            if (pairs[k].m_SecondWeight != 0)
                add(e, pairs[k].m_Second, pairs[k].m_SecondWeight);
        }
    }
    std::vector<int32_t> bias(4 * padded, 0);
    for (int e = 0; e < entries; ++e) {
        int32_t sum = 0;
        for (uint32_t k = taps.m_Start[e]; k < taps.m_Start[e + 1]; ++k)
            sum += static_cast<int32_t>(pairs[k].m_FirstWeight + pairs[k].m_SecondWeight);
        std::fill_n(bias.begin() + 4 * e, 4, kBias * sum);
    }
    taps.m_WindowStart = std::move(first);
    taps.m_WindowWeights = std::move(weights);
    taps.m_WindowBias = std::move(bias);
    taps.m_WindowSteps = steps;
}

namespace {
    // FilterFast for filters with groups, eight entries at a time: the lanes
    // of each entry's first and second texel picked from the group's texels,
    // their bytes interleaved channel by channel and widened, weighed by one
    // multiply-add an entry; the sums (at most 65535) packed unsigned and
    // biased.
    __attribute__((target("avx2"))) void FilterGroups(int16_t* out, uint32_t const* texels, HorizontalTaps const& taps)
    {
        int entries = taps.Entries();
        int width = taps.m_GroupWidth;
        int32_t const* starts = taps.m_GroupStart.data();
        int32_t const* lanes = taps.m_GroupLanes.data();
        int16_t const* weights = taps.m_GroupWeights.data();
        __m256i zero = _mm256_setzero_si256();
        __m256i flip = _mm256_set1_epi16(short(0x8000));
        __m256i laneNumbers = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        int groups = static_cast<int>(taps.m_GroupStart.size());
        for (int g = 0; g < groups; ++g, lanes += 16, weights += 64) {
            uint32_t const* near = texels + starts[g];
            __m256i first, second;
            if (starts[g] + 9 <= width) {
                first = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(near));
                second = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(near + 1));
            } else {
                // Lanes past the row's end are not read (their weights are 0).
                int left = width - starts[g];
                first = _mm256_maskload_epi32(
                    reinterpret_cast<int const*>(near), _mm256_cmpgt_epi32(_mm256_set1_epi32(left), laneNumbers));
                second = _mm256_maskload_epi32(reinterpret_cast<int const*>(near + 1),
                    _mm256_cmpgt_epi32(_mm256_set1_epi32(left - 1), laneNumbers));
            }
            first = _mm256_permutevar8x32_epi32(first, _mm256_loadu_si256(reinterpret_cast<__m256i const*>(lanes)));
            second
                = _mm256_permutevar8x32_epi32(second, _mm256_loadu_si256(reinterpret_cast<__m256i const*>(lanes + 8)));
            // Lanes 0 and 1 (4 and 5 in the high half), then 2 and 3 (6 and
            // 7): the packs give entries 0 to 3, then 4 to 7 (GroupLane).
            __m256i low = _mm256_unpacklo_epi8(first, second), high = _mm256_unpackhi_epi8(first, second);
            __m256i sums0 = _mm256_madd_epi16(_mm256_unpacklo_epi8(low, zero), Load256(weights));
            __m256i sums1 = _mm256_madd_epi16(_mm256_unpackhi_epi8(low, zero), Load256(weights + 16));
            __m256i sums2 = _mm256_madd_epi16(_mm256_unpacklo_epi8(high, zero), Load256(weights + 32));
            __m256i sums3 = _mm256_madd_epi16(_mm256_unpackhi_epi8(high, zero), Load256(weights + 48));
            __m256i front = _mm256_xor_si256(_mm256_packus_epi32(sums0, sums1), flip);
            __m256i back = _mm256_xor_si256(_mm256_packus_epi32(sums2, sums3), flip);
            int16_t* at = out + 32 * g;
            if (8 * g + 8 <= entries) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), front);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 16), back);
            } else {
                // An entry's four values fill two 32-bit lanes.
                int used = 2 * (entries - 8 * g);
                _mm256_maskstore_epi32(reinterpret_cast<int*>(at), FirstLanes(used), front);
                _mm256_maskstore_epi32(reinterpret_cast<int*>(at + 16), FirstLanes(used - 8), back);
            }
        }
    }

    // FilterFast for filters without groups: the entries that fit in
    // windows first, the rest pair by pair. Out of line, so that the
    // grouped filters do not pay for its registers.
    __attribute__((noinline)) void FilterEntries(int16_t* out, uint32_t const* texels, HorizontalTaps const& taps)
    {
        __m128i bias = _mm_set1_epi32(kBias);
        int entries = taps.Entries();
        bool onePairEach = taps.m_Pairs.size() == static_cast<size_t>(entries);
        auto entry = [&](int e) {
            if (onePairEach)
                return _mm_sub_epi32(PairSum(texels, taps.m_Pairs[e]), bias);
            __m128i sum = _mm_setzero_si128();
            for (uint32_t k = taps.m_Start[e]; k < taps.m_Start[e + 1]; ++k)
                sum = _mm_add_epi32(sum, PairSum(texels, taps.m_Pairs[k]));
            return _mm_sub_epi32(sum, bias);
        };
        int e = taps.m_WindowSteps > 0 && HasAvx2() ? FilterWindows(out, texels, taps) : 0;
        for (; e + 2 <= entries; e += 2)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * e), _mm_packs_epi32(entry(e), entry(e + 1)));
        if (e < entries) {
            __m128i last = entry(e);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * e), _mm_packs_epi32(last, last));
        }
    }
}

// The sums (at most 255 x 257) are stored biased, two entries to a store.
void FilterFast(int16_t* out, uint32_t const* texels, HorizontalTaps const& taps)
{
    if (!taps.m_GroupStart.empty() && HasAvx2())
        FilterGroups(out, texels, taps);
    else
        FilterEntries(out, texels, taps);
}

namespace {
    // CompositePair on two pairs of pixels, one pair in each 128-bit half.
    __attribute__((target("avx2"))) __m256i CompositeWide(__m256i filtered, __m256i dest)
    {
        __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(filtered, 0xFF), 0xFF);
        __m256i colour = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(filtered, alpha), 8),
            _mm256_srli_epi16(_mm256_mullo_epi16(dest, _mm256_sub_epi16(_mm256_set1_epi16(256), alpha)), 8));
        __m256i rest = _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(255), dest), alpha);
        __m256i newAlpha
            = _mm256_add_epi16(dest, _mm256_srli_epi16(_mm256_mulhi_epu16(rest, _mm256_set1_epi16(short(0x8081))), 7));
        return _mm256_blend_epi16(colour, newAlpha, 0x88);
    }

    // Two filtered rows and their weights side by side in 16-bit halves; an
    // odd last row pairs with itself at weight 0.
    struct RowPair {
        int16_t const* m_First;
        int16_t const* m_Second;
        int32_t m_Weights;

        // Rows 2k and 2k + 1 of the taps.
        static RowPair Of(RowTaps<int16_t> const& rows, int k)
        {
            bool paired = 2 * k + 1 < rows.m_Count;
            int16_t const* first = rows.m_Rows[2 * k];
            return RowPair{ first, paired ? rows.m_Rows[2 * k + 1] : first,
                int32_t(rows.m_Weights[2 * k] | (paired ? rows.m_Weights[2 * k + 1] : 0) << 16) };
        }
    };

    // The filtered channels of the two pixels from low and the two from
    // high: a row's eight values of each two load into one half, and the
    // unpacked halves hold pixels low and high, then low + 1 and high + 1,
    // so that the result holds pixels low and low + 1 in its low half, high
    // and high + 1 in its high half. The bias is added to the 32-bit sums,
    // or, where it is a whole multiple of 65536 (WholeBias), as its top 16
    // bits to the shifted sums, which the shift then takes signed.
    template <int FixedPairs, bool WholeBias>
    __attribute__((target("avx2"))) inline __m256i FilteredFour(
        RowPair const* pairs, int pairCount, int low, int high, __m256i base)
    {
        // A fixed count of pairs (not 0) unrolls the loop.
        if constexpr (FixedPairs > 0)
            pairCount = FixedPairs;
        __m256i start = WholeBias ? _mm256_setzero_si256() : base;
        __m256i evens = start, odds = start;
        for (int k = 0; k < pairCount; ++k) {
            __m256i weights = _mm256_set1_epi32(pairs[k].m_Weights);
            __m256i a = Halves(pairs[k].m_First + 4 * low, pairs[k].m_First + 4 * high);
            __m256i b = Halves(pairs[k].m_Second + 4 * low, pairs[k].m_Second + 4 * high);
            evens = _mm256_add_epi32(evens, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), weights));
            odds = _mm256_add_epi32(odds, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), weights));
        }
        if constexpr (WholeBias)
            return _mm256_add_epi16(
                _mm256_packs_epi32(_mm256_srai_epi32(evens, 16), _mm256_srai_epi32(odds, 16)), base);
        return _mm256_packs_epi32(_mm256_srli_epi32(evens, 16), _mm256_srli_epi32(odds, 16));
    }

    // Whether every filtered alpha (lanes 3 and 7 of each half) is 0, and
    // whether every one is 255: the filtered channels are at most 255, so
    // that one test of the alpha lanes' low eight bits tells.
    __attribute__((target("avx2"))) inline bool NoneShows(__m256i filtered)
    {
        return _mm256_testz_si256(filtered, _mm256_set1_epi64x(int64_t(0xFFFF) << 48));
    }

    __attribute__((target("avx2"))) inline bool AllOpaque(__m256i filtered)
    {
        return _mm256_testc_si256(filtered, _mm256_set1_epi64x(int64_t(0xFF) << 48));
    }

    // OpaquePixels on eight packed pixels.
    __attribute__((target("avx2"))) __m256i OpaqueWide(__m256i packed)
    {
        return _mm256_or_si256(_mm256_subs_epu8(packed, _mm256_set1_epi8(1)), _mm256_set1_epi32(int(0xFF000000)));
    }

    // Draws four pixels' filtered channels (pixels 0 and 1 in the low half,
    // 2 and 3 in the high half) onto dest, or onto its first count pixels
    // only, when fewer.
    __attribute__((target("avx2"))) inline void DrawFour(uint32_t* dest, __m256i filtered, int count = 4)
    {
        bool opaque = AllOpaque(filtered);
        if (!opaque && NoneShows(filtered))
            return;
        bool whole = count >= 4;
        __m128i mask = _mm256_castsi256_si128(FirstLanes(count));
        int* out = reinterpret_cast<int*>(dest);
        __m256i packed;
        if (opaque) {
            packed = OpaqueWide(_mm256_packus_epi16(filtered, filtered));
        } else {
            __m128i d = whole ? _mm_loadu_si128(reinterpret_cast<__m128i const*>(out)) : _mm_maskload_epi32(out, mask);
            __m256i drawn = CompositeWide(filtered, _mm256_cvtepu8_epi16(d));
            packed = _mm256_packus_epi16(drawn, drawn);
        }
        __m128i pixels = _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, _MM_SHUFFLE(2, 0, 2, 0)));
        if (whole)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), pixels);
        else
            _mm_maskstore_epi32(out, mask, pixels);
    }

    // The drawing of DrawRowWide once its rows are paired.
    template <int FixedPairs, bool WholeBias>
    __attribute__((target("avx2"))) int DrawPairs(
        uint32_t* dest, int count, RowPair const* pairs, int pairCount, __m256i base)
    {
        __m256i zero = _mm256_setzero_si256();
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            // Pixels 0, 1, 4, 5 and 2, 3, 6, 7: the order in which the
            // destination widens and the packs narrow again.
            __m256i front = FilteredFour<FixedPairs, WholeBias>(pairs, pairCount, i, i + 4, base),
                    back = FilteredFour<FixedPairs, WholeBias>(pairs, pairCount, i + 2, i + 6, base);
            __m256i* out = reinterpret_cast<__m256i*>(dest + i);
            if (AllOpaque(_mm256_and_si256(front, back))) {
                _mm256_storeu_si256(out, OpaqueWide(_mm256_packus_epi16(front, back)));
                continue;
            }
            if (NoneShows(_mm256_or_si256(front, back)))
                continue;
            __m256i d = _mm256_loadu_si256(out);
            _mm256_storeu_si256(out,
                _mm256_packus_epi16(CompositeWide(front, _mm256_unpacklo_epi8(d, zero)),
                    CompositeWide(back, _mm256_unpackhi_epi8(d, zero))));
        }
        for (; i + 4 <= count; i += 4)
            DrawFour(dest + i, FilteredFour<FixedPairs, WholeBias>(pairs, pairCount, i, i + 2, base));
        return i;
    }

    // DrawRowWide for more than one pair of rows, or for weights of an odd
    // sum: the rows paired once for the whole row. Kept out of line, so that
    // the common rows do not pay for its registers.
    __attribute__((target("avx2"), noinline)) int DrawRowPairsWide(
        uint32_t* dest, int count, RowTaps<int16_t> const& rows, uint32_t bias)
    {
        constexpr int kMostPairs = 16;
        int pairCount = (rows.m_Count + 1) / 2;
        if (pairCount > kMostPairs)
            return 0;
        RowPair pairs[kMostPairs];
        for (int k = 0; k < pairCount; ++k)
            pairs[k] = RowPair::Of(rows, k);
        __m256i base = _mm256_set1_epi32(int(bias));
        return pairCount == 1 ? DrawPairs<1, false>(dest, count, pairs, pairCount, base)
                              : DrawPairs<0, false>(dest, count, pairs, pairCount, base);
    }

    // DrawRowFast in 256-bit registers, eight pixels at a time and then four,
    // for rows of up to 32 filtered rows. Returns how many pixels it drew.
    __attribute__((target("avx2"))) int DrawRowWide(
        uint32_t* dest, int count, RowTaps<int16_t> const& rows, uint32_t bias)
    {
        // One pair of rows whose weights sum to an even number, an
        // enlargement's (whose weights sum to 256), the row of nearly every
        // stretch: its loop unrolled and its bias added after the shift.
        if (rows.m_Count >= 1 && rows.m_Count <= 2 && bias % 65536 == 0) {
            RowPair pair = RowPair::Of(rows, 0);
            return DrawPairs<1, true>(dest, count, &pair, 1, _mm256_set1_epi16(short(bias / 65536)));
        }
        return DrawRowPairsWide(dest, count, rows, bias);
    }

    // The pixels from i on, four at a time and then one by one: the rows are
    // taken two by two, their channels side by side in 16-bit lanes, so that
    // one multiply-add weighs both; the bias comes back as 32768 x the sum of
    // the weights. The sums stay below 2^24. Out of line, so that a row the
    // wide form draws whole does not pay for its registers.
    __attribute__((noinline)) void DrawRowFrom(
        uint32_t* dest, int i, int count, RowTaps<int16_t> const& rows, uint32_t weightSum)
    {
        __m128i base = _mm_set1_epi32(int(kBias * weightSum));
        __m128i zero = _mm_setzero_si128();
        for (; i + 4 <= count; i += 4) {
            __m128i sums[4] = { base, base, base, base };
            for (int k = 0; k < rows.m_Count; k += 2) {
                // An odd last row pairs with itself at weight 0.
                bool paired = k + 1 < rows.m_Count;
                int16_t const* first = rows.m_Rows[k] + 4 * i;
                int16_t const* second = paired ? rows.m_Rows[k + 1] + 4 * i : first;
                __m128i weights = _mm_set1_epi32(int(rows.m_Weights[k] | (paired ? rows.m_Weights[k + 1] : 0) << 16));
                for (int half = 0; half < 2; ++half) {
                    __m128i a = Load(first + 8 * half), b = Load(second + 8 * half);
                    sums[2 * half] = _mm_add_epi32(sums[2 * half], _mm_madd_epi16(_mm_unpacklo_epi16(a, b), weights));
                    sums[2 * half + 1]
                        = _mm_add_epi32(sums[2 * half + 1], _mm_madd_epi16(_mm_unpackhi_epi16(a, b), weights));
                }
            }
            __m128i low = _mm_packs_epi32(_mm_srli_epi32(sums[0], 16), _mm_srli_epi32(sums[1], 16));
            __m128i high = _mm_packs_epi32(_mm_srli_epi32(sums[2], 16), _mm_srli_epi32(sums[3], 16));
            __m128i* out = reinterpret_cast<__m128i*>(dest + i);
            if (AlphasAre(_mm_and_si128(low, high), 255)) {
                _mm_storeu_si128(out, OpaquePixels(_mm_packus_epi16(low, high)));
                continue;
            }
            // A filtered alpha of 0 composites to the destination itself, so only
            // wholly empty blocks need telling apart.
            if (AlphasAre(_mm_or_si128(low, high), 0))
                continue;
            __m128i d = _mm_loadu_si128(out);
            _mm_storeu_si128(out,
                _mm_packus_epi16(
                    CompositePair(low, _mm_unpacklo_epi8(d, zero)), CompositePair(high, _mm_unpackhi_epi8(d, zero))));
        }
        for (; i < count; ++i) {
            uint32_t sum[4] = { 0, 0, 0, 0 };
            for (int k = 0; k < rows.m_Count; ++k)
                for (int c = 0; c < 4; ++c)
                    sum[c] += uint32_t(rows.m_Rows[k][4 * i + c] + kBias) * rows.m_Weights[k];
            Composite(dest[i], sum);
        }
    }
}

// The wide form where the processor has it, then DrawRowFrom.
void DrawRowFast(uint32_t* dest, int count, RowTaps<int16_t> const& rows)
{
    uint32_t weightSum = 0;
    for (int k = 0; k < rows.m_Count; ++k)
        weightSum += rows.m_Weights[k];
    int i = HasAvx2() ? DrawRowWide(dest, count, rows, kBias * weightSum) : 0;
    if (i < count)
        DrawRowFrom(dest, i, count, rows, weightSum);
}

bool WideForms()
{
    return HasAvx2();
}

bool SumColumnsPlain(uint32_t* out, int width, RowTaps<uint32_t> const& rows)
{
    bool anyAlpha = false;
    for (int i = 0; i < width; ++i)
        for (int c = 0; c < 4; ++c) {
            uint32_t sum = 0;
            for (int k = 0; k < rows.m_Count; ++k)
                sum += ((rows.m_Rows[k][i] >> (8 * c)) & 0xFF) * rows.m_Weights[k];
            out[4 * i + c] = sum;
            anyAlpha = anyAlpha || (c == 3 && sum != 0);
        }
    return anyAlpha;
}

void DrawColumnsPlain(uint32_t* dest, uint32_t const* sums, HorizontalTaps const& taps)
{
    auto column = [sums](int32_t i, int c) { return sums[4 * i + c]; };
    for (int e = 0; e < taps.Entries(); ++e) {
        uint32_t sum[4];
        EntrySums(sum, taps, e, column);
        Composite(dest[e], sum);
    }
}

namespace {
    // Four texels' bytes widened to 16-bit lanes.
    __attribute__((target("avx2"))) inline __m256i Widened(uint32_t const* texels)
    {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<__m128i const*>(texels)));
    }

    __attribute__((target("avx2"))) inline void StoreBiased(int16_t* out, __m256i sum)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_xor_si256(sum, _mm256_set1_epi16(short(0x8000))));
    }

    // One pass of SumColumnsWide over blocks x 4 texels: the products of
    // rows[0] and, when Paired, rows[1], added to the sums the earlier passes
    // left in out (none before the First); the Last pass stores the sums
    // biased and gathers them into seen.
    template <bool First, bool Last, bool Paired>
    __attribute__((target("avx2"))) void SumPass(
        int16_t* out, int blocks, uint32_t const* const* rows, uint32_t const* weights, __m256i& seen)
    {
        __m256i weight = _mm256_set1_epi16(static_cast<short>(weights[0]));
        __m256i secondWeight = _mm256_set1_epi16(static_cast<short>(Paired ? weights[1] : 0));
        uint32_t const* row = rows[0];
        uint32_t const* second = Paired ? rows[1] : row;
        // Kept in a register: the stores to out may alias seen.
        __m256i gathered = seen;
#pragma GCC unroll 4
        for (int b = 0; b < blocks; ++b) {
            int16_t* at = out + 16 * b;
            __m256i sum = _mm256_mullo_epi16(Widened(row + 4 * b), weight);
            if constexpr (Paired)
                sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(Widened(second + 4 * b), secondWeight));
            if constexpr (!First)
                sum = _mm256_add_epi16(sum, Load256(at));
            if constexpr (Last) {
                gathered = _mm256_or_si256(gathered, sum);
                StoreBiased(at, sum);
            } else {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), sum);
            }
        }
        seen = gathered;
    }

    // SumColumnsFast four texels at a time: the rows are taken two by two,
    // each pair weighed and added across the whole row in one pass, the sums
    // (at most 255 x 256, in 16-bit lanes) kept in out between the passes.
    // Returns how many texels it summed, and in anyAlpha whether any of
    // their alpha sums is above 0.
    __attribute__((target("avx2"))) int SumColumnsWide(
        int16_t* out, int width, RowTaps<uint32_t> const& rows, bool& anyAlpha)
    {
        int blocks = width / 4;
        int count = rows.m_Count;
        __m256i seen = _mm256_setzero_si256();
        if (count == 0) {
            for (int b = 0; b < blocks; ++b)
                StoreBiased(out + 16 * b, seen);
        }
        for (int k = 0; k < count; k += 2) {
            uint32_t const* const* pair = rows.m_Rows + k;
            uint32_t const* weights = rows.m_Weights + k;
            bool first = k == 0;
            if (k + 2 < count)
                (first ? SumPass<true, false, true> : SumPass<false, false, true>)(out, blocks, pair, weights, seen);
            else if (k + 2 == count)
                (first ? SumPass<true, true, true> : SumPass<false, true, true>)(out, blocks, pair, weights, seen);
            else
                (first ? SumPass<true, true, false> : SumPass<false, true, false>)(out, blocks, pair, weights, seen);
        }
        // The alpha sums are lanes 3, 7, 11 and 15.
        anyAlpha = !_mm256_testz_si256(seen, _mm256_set1_epi64x(int64_t(0xFFFF) << 48));
        return 4 * blocks;
    }

    // The filtered channels of four entries of a filter with windows over
    // biased column sums, from their starts, weights and bias on, in the
    // order DrawFour takes: their sums come out less 32768 x each entry's
    // weight sum, which the bias adds back.
    template <int FixedSteps>
    __attribute__((target("avx2"))) inline __m256i FilteredColumns(
        int16_t const* sums, int32_t const* starts, int16_t const* weights, int32_t const* bias, int steps)
    {
        ptrdiff_t pairStride = static_cast<ptrdiff_t>(steps) * 32;
        // Four values a column, the starts widened before they scale.
        auto column = [sums](int32_t start) { return sums + 4 * static_cast<ptrdiff_t>(start); };
        __m256i front = PairSums<FixedSteps>(column(starts[0]), column(starts[1]), weights, steps);
        __m256i back = PairSums<FixedSteps>(column(starts[2]), column(starts[3]), weights + pairStride, steps);
        front = _mm256_srli_epi32(
            _mm256_add_epi32(front, _mm256_loadu_si256(reinterpret_cast<__m256i const*>(bias))), 16);
        back = _mm256_srli_epi32(
            _mm256_add_epi32(back, _mm256_loadu_si256(reinterpret_cast<__m256i const*>(bias + 8))), 16);
        // The pack takes the halves in the order 0, 2, 1, 3.
        return _mm256_permute4x64_epi64(_mm256_packs_epi32(front, back), _MM_SHUFFLE(3, 1, 2, 0));
    }

    // DrawColumnsFast for filters with windows, four entries at a time, two
    // groups filtered before either is drawn so that their work overlaps;
    // the last group's entries past the row draw nothing. The taps are read
    // into locals first: the stores may alias anything.
    template <int FixedSteps>
    __attribute__((target("avx2"))) void DrawColumnsWide(
        uint32_t* dest, int16_t const* sums, HorizontalTaps const& taps)
    {
        int entries = taps.Entries();
        int steps = taps.m_WindowSteps;
        int32_t const* starts = taps.m_WindowStart.data();
        int16_t const* weights = taps.m_WindowWeights.data();
        int32_t const* bias = taps.m_WindowBias.data();
        ptrdiff_t groupStride = static_cast<ptrdiff_t>(steps) * 64;
        int e = 0;
        for (; e + 8 <= entries; e += 8, starts += 8, weights += 2 * groupStride, bias += 32) {
            __m256i first = FilteredColumns<FixedSteps>(sums, starts, weights, bias, steps);
            __m256i second = FilteredColumns<FixedSteps>(sums, starts + 4, weights + groupStride, bias + 16, steps);
            DrawFour(dest + e, first);
            DrawFour(dest + e + 4, second);
        }
        if (e + 4 <= entries) {
            DrawFour(dest + e, FilteredColumns<FixedSteps>(sums, starts, weights, bias, steps));
            e += 4;
            starts += 4;
            weights += groupStride;
            bias += 16;
        }
        if (e < entries)
            DrawFour(dest + e, FilteredColumns<FixedSteps>(sums, starts, weights, bias, steps), entries - e);
    }
}

bool SumColumnsFast(int16_t* out, int width, RowTaps<uint32_t> const& rows)
{
    bool anyAlpha = false;
    int i = HasAvx2() ? SumColumnsWide(out, width, rows, anyAlpha) : 0;
    for (; i < width; ++i)
        for (int c = 0; c < 4; ++c) {
            int32_t sum = 0;
            for (int k = 0; k < rows.m_Count; ++k)
                sum += static_cast<int32_t>(((rows.m_Rows[k][i] >> (8 * c)) & 0xFF) * rows.m_Weights[k]);
            out[4 * i + c] = static_cast<int16_t>(sum - kBias);
            anyAlpha = anyAlpha || (c == 3 && sum != 0);
        }
    return anyAlpha;
}

void DrawColumnsFast(uint32_t* dest, int16_t const* sums, HorizontalTaps const& taps)
{
    if (taps.m_WindowSteps > 0 && HasAvx2()) {
        switch (taps.m_WindowSteps) {
        case 1: DrawColumnsWide<1>(dest, sums, taps); return;
        case 2: DrawColumnsWide<2>(dest, sums, taps); return;
        default: DrawColumnsWide<0>(dest, sums, taps); return;
        }
    }
    auto column = [sums](int32_t i, int c) { return static_cast<uint32_t>(sums[4 * i + c] + kBias); };
    for (int e = 0; e < taps.Entries(); ++e) {
        uint32_t sum[4];
        EntrySums(sum, taps, e, column);
        Composite(dest[e], sum);
    }
}

}
