#pragma once

// The harness every benchmark that pairs us with a peer shares. A pairing is
// checked before it is timed: both sides do one case and the results are
// compared (pixels channel by channel, or the bytes or counts they produce);
// a pairing whose sides differ by more than the documented difference of our
// arithmetic fails without timing anything. Timed, the two sides alternate
// within one run, the one that goes first taking turns (ours, peer; peer,
// ours; ours, peer; ...); each pair gives one ratio (peer time / our time:
// above 1 we are faster), and the median and spread of the ratios are
// reported. RatioReporter prints the program's table at
// the end and, when FLOEWARD_BENCH_TABLE names a file, appends its rows there
// (tools/bench.sh gathers them into one table).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Bench {

// How far one side's result lies from the other's.
struct Difference {
    int m_Largest = 0; // per channel (or per byte, per count)
    int64_t m_Differing = 0; // pixels (or items) that differ at all
    int64_t m_Compared = 0;
    int64_t m_First = -1; // the first item that differs
    uint32_t m_Ours = 0; // and its two values
    uint32_t m_Theirs = 0;
    // How many items differ by each amount (past 255 counted at 255).
    std::vector<int64_t> m_Counts = std::vector<int64_t>(256, 0);

    void Note(int64_t index, uint32_t ours, uint32_t theirs, int largest)
    {
        ++m_Counts[std::min(largest, 255)];
        if (m_First < 0) {
            m_First = index;
            m_Ours = ours;
            m_Theirs = theirs;
        }
    }
};

// The largest channel difference between two rows of 32-bit pixels, on the
// channels the mask keeps.
inline Difference Compare32(uint32_t const* a, uint32_t const* b, size_t count, uint32_t mask = 0xFFFFFFFF)
{
    Difference difference;
    difference.m_Compared = static_cast<int64_t>(count);
    for (size_t i = 0; i < count; ++i) {
        int largest = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            if (((mask >> shift) & 0xFF) == 0)
                continue;
            int delta = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
            largest = std::max(largest, delta);
        }
        difference.m_Largest = std::max(difference.m_Largest, largest);
        difference.m_Differing += largest > 0;
        if (largest > 0)
            difference.Note(static_cast<int64_t>(i), a[i], b[i], largest);
    }
    return difference;
}

// The same for 16-bit pixels, in steps of each channel's own bits (red and
// blue 5 bits; green 6 bits for 5-6-5, 5 for 5-5-5).
inline Difference Compare16(uint16_t const* a, uint16_t const* b, size_t count, bool is565)
{
    Difference difference;
    difference.m_Compared = static_cast<int64_t>(count);
    int const greenBits = is565 ? 6 : 5;
    for (size_t i = 0; i < count; ++i) {
        int shifts[3] = { 0, 5, 5 + greenBits };
        int bits[3] = { 5, greenBits, 5 };
        int largest = 0;
        for (int c = 0; c < 3; ++c) {
            int mask = (1 << bits[c]) - 1;
            largest = std::max(largest, std::abs(((a[i] >> shifts[c]) & mask) - ((b[i] >> shifts[c]) & mask)));
        }
        difference.m_Largest = std::max(difference.m_Largest, largest);
        difference.m_Differing += largest > 0;
        if (largest > 0)
            difference.Note(static_cast<int64_t>(i), a[i], b[i], largest);
    }
    return difference;
}

// What a pairing's check allows: the largest difference and the reason for
// it (empty for none: the same result exactly), and the share of items that
// may differ by more where the two sides round sample positions otherwise
// (a texel boundary falls on the other side), with its own reason.
struct Allowed {
    int m_Largest = 0;
    char const* m_Reason = "";
    double m_ShareBeyond = 0;
    char const* m_BeyondReason = "";
};

struct PairRow {
    std::string m_Operation;
    std::string m_Peer;
    std::string m_Unit; // what one side's time is given in
    double m_Ours = 0; // median time of one run of our side, in m_Unit
    double m_PeerTime = 0;
    double m_Median = 0;
    double m_Min = 0;
    double m_Max = 0;
    int m_Pairs = 0;
    std::string m_Check;
    bool m_Failed = false;
};

inline std::map<std::string, PairRow>& Rows()
{
    static std::map<std::string, PairRow> rows;
    return rows;
}

inline PairRow& RowOf(std::string const& operation, std::string const& peer)
{
    PairRow& row = Rows()[operation + " | " + peer];
    row.m_Operation = operation;
    row.m_Peer = peer;
    return row;
}

// Records the check of a pairing; false (and the benchmark skipped with an
// error) when the difference is past what is allowed.
inline bool Check(benchmark::State& state, std::string const& operation, std::string const& peer,
    Difference const& difference, Allowed const& allowed)
{
    PairRow& row = RowOf(operation, peer);
    int64_t beyond = 0;
    int largestWithin = 0;
    for (int amount = 1; amount < 256; ++amount) {
        if (amount > allowed.m_Largest)
            beyond += difference.m_Counts[amount];
        else if (difference.m_Counts[amount] > 0)
            largestWithin = amount;
    }
    double share = static_cast<double>(beyond) / static_cast<double>(std::max<int64_t>(difference.m_Compared, 1));
    char text[512];
    if (difference.m_Largest == 0)
        std::snprintf(text, sizeof(text), "same");
    else if (beyond == 0)
        std::snprintf(text, sizeof(text), "%.2f%% differ, largest %d (allowed %d: %s)",
            100.0 * static_cast<double>(difference.m_Differing) / static_cast<double>(difference.m_Compared),
            difference.m_Largest, allowed.m_Largest, allowed.m_Reason);
    else
        std::snprintf(text, sizeof(text),
            "%.2f%% differ, by at most %d (allowed %d: %s); %.3f%% by up to %d (allowed %.3f%%: %s)",
            100.0 * static_cast<double>(difference.m_Differing) / static_cast<double>(difference.m_Compared),
            largestWithin, allowed.m_Largest, allowed.m_Reason, 100.0 * share, difference.m_Largest,
            100.0 * allowed.m_ShareBeyond, allowed.m_BeyondReason);
    row.m_Check = text;
    row.m_Failed = beyond > 0 && share > allowed.m_ShareBeyond;
    if (row.m_Failed) {
        std::snprintf(text, sizeof(text), "; first at item %lld: ours %08x, peer %08x",
            static_cast<long long>(difference.m_First), difference.m_Ours, difference.m_Theirs);
        row.m_Check += text;
        std::string error = "the sides differ: " + row.m_Check;
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

// A pairing whose results are not compared, with the reason (shown in the
// check column).
inline void Unchecked(std::string const& operation, std::string const& peer, std::string const& reason)
{
    RowOf(operation, peer).m_Check = "not compared: " + reason;
}

// Adds what each side of a pairing does to its check column, where the two
// sides' jobs differ in a way the table should show.
inline void Describe(std::string const& operation, std::string const& peer, std::string const& sides)
{
    PairRow& row = RowOf(operation, peer);
    row.m_Check += " (" + sides + ")";
}

// Runs the two sides alternately, one pair per iteration of the benchmark;
// each side returns what its run cost in seconds (its time, or the CPU time
// it took). The benchmark's own time is our side's (register it with
// PairedRuns). unitScale turns seconds into the table's unit (1e3 for ms).
inline void RunMeasuredPairs(benchmark::State& state, std::string const& operation, std::string const& peer,
    std::function<double()> const& ours, std::function<double()> const& theirs, char const* unit = "us",
    double unitScale = 1e6)
{
    std::vector<double> ratios, oursCosts, peerCosts;
    // Who goes first alternates from pair to pair, so that neither side
    // always runs on the caches and clock the other leaves behind.
    bool oursFirst = true;
    for (auto _ : state) {
        double oursCost = 0, peerCost = 0;
        if (oursFirst) {
            oursCost = ours();
            peerCost = theirs();
        } else {
            peerCost = theirs();
            oursCost = ours();
        }
        oursFirst = !oursFirst;
        state.SetIterationTime(oursCost);
        oursCosts.push_back(oursCost);
        peerCosts.push_back(peerCost);
        ratios.push_back(peerCost / std::max(oursCost, 1e-12));
    }
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    PairRow& row = RowOf(operation, peer);
    row.m_Unit = unit;
    row.m_Ours = median(oursCosts) * unitScale;
    row.m_PeerTime = median(peerCosts) * unitScale;
    row.m_Median = median(ratios);
    row.m_Min = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    row.m_Max = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
    row.m_Pairs = static_cast<int>(ratios.size());
    state.counters["peer_" + std::string(unit)] = row.m_PeerTime;
    state.counters["ratio"] = row.m_Median;
}

// Times the two sides alternately, each repeated so that it runs for at least
// half a millisecond; the costs are the times of one run. The result is how
// many runs of our side one iteration timed.
inline int RunPairs(benchmark::State& state, std::string const& operation, std::string const& peer,
    std::function<void()> const& ours, std::function<void()> const& theirs, char const* unit = "us",
    double unitScale = 1e6)
{
    using Clock = std::chrono::steady_clock;
    auto time = [](std::function<void()> const& side, int repeats) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < repeats; ++i)
            side();
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    // Warm both sides up and find how often each must run.
    auto repeatsFor = [&](std::function<void()> const& side) {
        side();
        double once = std::max(time(side, 1), 1e-9);
        return std::clamp(static_cast<int>(5e-4 / once) + 1, 1, 1 << 16);
    };
    int oursRepeats = repeatsFor(ours), peerRepeats = repeatsFor(theirs);
    RunMeasuredPairs(
        state, operation, peer, [&] { return time(ours, oursRepeats) / oursRepeats; },
        [&] { return time(theirs, peerRepeats) / peerRepeats; }, unit, unitScale);
    return oursRepeats;
}

// A pairing's registration: a fixed number of pairs, timed by RunPairs.
inline benchmark::internal::Benchmark* PairedRuns(benchmark::internal::Benchmark* benchmark)
{
    return benchmark->Iterations(41)->UseManualTime();
}

// The difference of two results that cannot be set side by side (of other
// sizes, or one side has none): every item differs by the most.
inline Difference Unlike(int64_t items)
{
    Difference difference;
    difference.m_Compared = std::max<int64_t>(items, 1);
    difference.m_Largest = 255;
    difference.m_Differing = difference.m_Compared;
    difference.m_Counts[255] = difference.m_Compared;
    difference.m_First = 0;
    return difference;
}

// A check of two byte strings or counts: the same, or how many items differ.
inline Difference CompareBytes(void const* a, void const* b, size_t count)
{
    Difference difference;
    difference.m_Compared = static_cast<int64_t>(count);
    auto const* x = static_cast<uint8_t const*>(a);
    auto const* y = static_cast<uint8_t const*>(b);
    for (size_t i = 0; i < count; ++i) {
        if (x[i] != y[i]) {
            int delta = std::abs(int(x[i]) - int(y[i]));
            difference.m_Largest = std::max(difference.m_Largest, delta);
            ++difference.m_Differing;
            difference.Note(static_cast<int64_t>(i), x[i], y[i], delta);
        }
    }
    return difference;
}

}

// The console reporter, and at the end the table of every pairing of the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Prints the table; the program's exit code: 1 when a check failed.
    int PrintRatios() const
    {
        FILE* table = nullptr;
        if (char const* name = std::getenv("FLOEWARD_BENCH_TABLE"))
            table = std::fopen(name, "a");
        std::printf("\n%-40s %10s %-10s %10s %6s %6s %6s  %s\n", "operation", "ours", "peer", "peer", "median", "min",
            "max", "check");
        bool failed = false;
        for (auto const& [key, row] : Bench::Rows()) {
            failed = failed || row.m_Failed;
            if (row.m_Failed) {
                std::printf("%-40s %10s %-10s %10s %6s %6s %6s  FAILED: %s\n", row.m_Operation.c_str(), "-",
                    row.m_Peer.c_str(), "-", "-", "-", "-", row.m_Check.c_str());
            } else {
                std::printf("%-40s %8.2f%-2s %-10s %8.2f%-2s %6.2f %6.2f %6.2f  %s\n", row.m_Operation.c_str(),
                    row.m_Ours, row.m_Unit.c_str(), row.m_Peer.c_str(), row.m_PeerTime, row.m_Unit.c_str(),
                    row.m_Median, row.m_Min, row.m_Max, row.m_Check.c_str());
            }
            if (table)
                std::fprintf(table, "%s\t%.3f %s\t%s\t%.3f %s\t%.2f\t%.2f\t%.2f\t%s%s\n", row.m_Operation.c_str(),
                    row.m_Ours, row.m_Unit.c_str(), row.m_Peer.c_str(), row.m_PeerTime, row.m_Unit.c_str(),
                    row.m_Median, row.m_Min, row.m_Max, row.m_Failed ? "FAILED: " : "", row.m_Check.c_str());
        }
        std::printf("(times per run of one side; ratio = peer time / our time per interleaved pair)\n");
        if (table)
            std::fclose(table);
        return failed ? 1 : 0;
    }
};

// The main of a pairing program: runs the registered benchmarks, then the table.
inline int RunPairingBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return reporter.PrintRatios();
}
