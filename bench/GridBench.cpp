// The grids' costly steps, each beside a simpler way of doing the same job:
// the glow of a full figure from a summed-area table against adding up the
// 441 pixels of every box; the triangle hit test against a plain row and
// column lookup (which ignores the slanted edges, so its answers are not
// compared); the shortest path by Dijkstra against a breadth-first search of
// the same graph (the same path lengths). The worst fit test (a piece that
// fits nowhere in a full figure) and the combo search over 150 pieces are
// timed on their own.
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <vector>

#include <boost/graph/breadth_first_search.hpp>

#include "game/campaign/ElementType.h"
#include "game/core/app/Random.h"
#include "game/play/grid/Grid.h"
#include "game/play/grid/GridGlow.h"
#include "game/play/grid/GridGraph.h"
#include "tests/game/play/grid/OneCellType.h"

namespace {

// The size of the picture of a figure that fills the whole array.
constexpr int32_t kWidth = (39 + 4) * 20;
constexpr int32_t kHeight = (19 + 3) * 35;

std::vector<uint32_t> FigurePixels()
{
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth * kHeight));
    kelvo::SeedRandom(11);
    for (uint32_t& pixel : pixels)
        pixel = static_cast<uint32_t>(kelvo::Rand() & 0xFF) << 24 | 0xFFFFFFu;
    return pixels;
}

void BM_Glow(benchmark::State& state)
{
    std::vector<uint32_t> const source = FigurePixels();
    std::vector<uint32_t> ours(source.size());
    std::vector<uint32_t> direct(source.size());
    kelvo::MakeGlow(source.data(), kWidth, kHeight, ours.data());
    kelvo::MakeGlowDirect(source.data(), kWidth, kHeight, direct.data());
    if (!Bench::Check(state, "grid/glow_full_figure", "direct_441_sum",
            Bench::Compare32(ours.data(), direct.data(), ours.size()), {}))
        return;
    Bench::RunPairs(
        state, "grid/glow_full_figure", "direct_441_sum",
        [&] { kelvo::MakeGlow(source.data(), kWidth, kHeight, ours.data()); },
        [&] { kelvo::MakeGlowDirect(source.data(), kWidth, kHeight, direct.data()); }, "ms", 1e3);
}
BENCHMARK(BM_Glow)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every cell in the figure, the one-cell piece of the element table.
struct FullGrid {
    FullGrid()
    {
        kelvo::g_ElementTypes.assign(8, OneCellType());
        kelvo::ElementTypeRecord wide = OneCellType();
        wide.m_Positions = 1;
        wide.m_Shapes[0] = {};
        for (int32_t i = 0; i < 5; ++i)
            wide.m_Shapes[0][static_cast<size_t>(i * 5)] = 1;
        kelvo::g_ElementTypes.push_back(wide);
        for (int32_t c = 0; c < kelvo::CGrid::kColumns; ++c) {
            for (int32_t r = 0; r < kelvo::CGrid::kRows; ++r)
                m_Grid.description.cells[static_cast<size_t>(c)][static_cast<size_t>(r)] = true;
        }
        m_Grid.visible = true;
        m_Grid.BuildCellGraph();
    }
    ~FullGrid() { kelvo::g_ElementTypes.clear(); }

    kelvo::CGrid m_Grid;
};

void BM_GetCellAt(benchmark::State& state)
{
    FullGrid full;
    std::vector<std::pair<int32_t, int32_t>> points;
    kelvo::SeedRandom(5);
    for (int i = 0; i < 10000; ++i)
        points.emplace_back(kelvo::Rand() % 820, kelvo::Rand() % 700);
    Bench::Unchecked("grid/get_cell_at_10000", "row_column_lookup", "the plain lookup ignores the slanted edges");
    Bench::RunPairs(
        state, "grid/get_cell_at_10000", "row_column_lookup",
        [&] {
            for (auto const& [x, y] : points)
                benchmark::DoNotOptimize(full.m_Grid.GetCellAt(x, y));
        },
        [&] {
            for (auto const& [x, y] : points)
                benchmark::DoNotOptimize(&full.m_Grid.GetCell(std::min(x / 20, 39), y / 35));
        });
}
BENCHMARK(BM_GetCellAt)->Iterations(41)->UseManualTime();

// The peer of the shortest path: the number of vertices on the shortest chain
// from one vertex to another found breadth first (every edge weighs 1), 0
// when no chain joins them or they are the same vertex, as the game's path.
size_t BreadthFirstPathLength(kelvo::CGridGraph::Graph const& graph, int32_t from, int32_t to)
{
    using Vertex = kelvo::CGridGraph::Graph::vertex_descriptor;
    std::vector<int32_t> distances(boost::num_vertices(graph), -1);
    distances[static_cast<size_t>(from)] = 0;
    boost::breadth_first_search(graph, static_cast<Vertex>(from),
        boost::visitor(boost::make_bfs_visitor(boost::record_distances(distances.data(), boost::on_tree_edge()))));
    int32_t const distance = distances[static_cast<size_t>(to)];
    return distance > 0 ? static_cast<size_t>(distance) + 1 : 0;
}

void BM_FindPath(benchmark::State& state)
{
    FullGrid full;
    kelvo::CGridGraph const& graph = *full.m_Grid.GetCellGraph();
    // From one corner of the array to the other.
    int32_t const from = 0;
    int32_t const to = 19 * 40 + 39;
    std::vector<int32_t> const dijkstra = graph.ShortestPath(from, to);
    std::vector<int32_t> const lengths = { static_cast<int32_t>(dijkstra.size()) };
    std::vector<int32_t> const peerLengths = { static_cast<int32_t>(BreadthFirstPathLength(graph.m_Graph, from, to)) };
    if (!Bench::Check(state, "grid/find_path_corner_to_corner", "breadth_first_search",
            Bench::CompareBytes(lengths.data(), peerLengths.data(), sizeof(int32_t)), {}))
        return;
    Bench::RunPairs(
        state, "grid/find_path_corner_to_corner", "breadth_first_search",
        [&] { benchmark::DoNotOptimize(graph.ShortestPath(from, to)); },
        [&] { benchmark::DoNotOptimize(BreadthFirstPathLength(graph.m_Graph, from, to)); });
}
BENCHMARK(BM_FindPath)->Iterations(41)->UseManualTime();

// A piece of five cells in a column cannot fit a figure whose every cell is
// covered: all six turns try all 400 up cells.
void BM_WorstIsElementFit(benchmark::State& state)
{
    FullGrid full;
    for (kelvo::CGrid::Cell& cell : full.m_Grid.m_Cells)
        cell.empty = false;
    kelvo::CElement piece(8, 0, kelvo::CElement::PLAIN);
    for (auto _ : state)
        benchmark::DoNotOptimize(full.m_Grid.IsElementFit(piece));
}
BENCHMARK(BM_WorstIsElementFit);

void BM_GetCombos150(benchmark::State& state)
{
    FullGrid full;
    kelvo::SeedRandom(9);
    int32_t placed = 0;
    for (int32_t c = 0; c < kelvo::CGrid::kColumns && placed < 150; ++c) {
        for (int32_t r = 0; r < 8 && placed < 150; ++r) {
            kelvo::CGrid::Cell const& cell = full.m_Grid.GetCell(c, r);
            kelvo::CElement piece(1 + kelvo::Rand() % 3, 0, kelvo::CElement::PLAIN);
            piece.SetPos(cell.center);
            if (!cell.up)
                piece.RotateStep();
            if (full.m_Grid.InsertElement(piece, nullptr, nullptr))
                ++placed;
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(full.m_Grid.GetCombos());
    state.counters["pieces"] = placed;
}
BENCHMARK(BM_GetCombos150);

}

int main(int argc, char** argv)
{
    return RunPairingBenchmarks(argc, argv);
}
