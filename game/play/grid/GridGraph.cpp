/*
 * Finds chains of neighbouring figure cells between two pieces. FindPath turns the pieces' target
 * points into cells, builds the graph if there is none yet, lets Boost's Dijkstra search it and
 * maps the vertices back to cells. Only in_pattern decides on edges, so covered cells take part in
 * paths as well.
 */
#include "game/play/grid/GridGraph.h"

#include <boost/graph/dijkstra_shortest_paths.hpp>

#include "game/play/grid/Grid.h"

namespace kelvo {

namespace {

    using Vertex = CGridGraph::Graph::vertex_descriptor;

    // Follows the predecessors from `to` back to `from`.
    std::vector<int32_t> WalkBack(std::vector<Vertex> const& predecessors, int32_t from, int32_t to)
    {
        std::vector<int32_t> path;
        Vertex current = static_cast<Vertex>(to);
        path.push_back(to);
        while (current != static_cast<Vertex>(from)) {
            Vertex const previous = predecessors[current];
            // Dijkstra leaves an unreached vertex as its own predecessor; without this test the
            // loop would never end.
            if (previous == current)
                return {};
            path.push_back(static_cast<int32_t>(previous));
            current = previous;
        }
        // When both ends are the same vertex the path holds just that one, and the caller gets an
        // empty list.
        return path.size() < 2 ? std::vector<int32_t>() : path;
    }

}

CGridGraph::CGridGraph()
    : m_Graph(CGrid::kCells)
{
}

void CGridGraph::AddEdge(int32_t from, int32_t to)
{
    // The graph is undirected, so one call joins the cells in both directions.
    boost::add_edge(static_cast<Vertex>(from), static_cast<Vertex>(to), 1, m_Graph);
}

std::vector<int32_t> CGridGraph::ShortestPath(int32_t from, int32_t to) const
{
    size_t const count = boost::num_vertices(m_Graph);
    std::vector<Vertex> predecessors(count);
    std::vector<int32_t> distances(count, 0x7fffffff);
    boost::dijkstra_shortest_paths(
        m_Graph, static_cast<Vertex>(from), boost::predecessor_map(predecessors.data()).distance_map(distances.data()));
    return WalkBack(predecessors, from, to);
}

void CGrid::BuildCellGraph()
{
    m_CellGraph = std::make_unique<CGridGraph>();
    for (int32_t c = 0; c < kColumns; ++c) {
        for (int32_t r = 0; r < kRows; ++r) {
            Cell const& cell = GetCell(c, r);
            if (!cell.in_pattern)
                continue;
            // Looking only down from up cells and to the right meets each neighbouring pair once.
            // A down cell's vertical neighbour is the one above it, which has already made that
            // edge.
            if (r < kRows - 1 && cell.up && GetCell(c, r + 1).in_pattern)
                m_CellGraph->AddEdge(r * kColumns + c, (r + 1) * kColumns + c);
            if (c < kColumns - 1 && GetCell(c + 1, r).in_pattern)
                m_CellGraph->AddEdge(r * kColumns + c, r * kColumns + c + 1);
        }
    }
}

CGrid::Cell const* CGrid::CellUnderTarget(CElement const& element)
{
    return GetCellAt(static_cast<int32_t>(element.m_TargetPos.m_X), static_cast<int32_t>(element.m_TargetPos.m_Y));
}

std::vector<CGrid::Cell const*> CGrid::FindPath(CElement const& from, CElement const& to)
{
    Cell const* start = CellUnderTarget(from);
    Cell const* end = CellUnderTarget(to);
    // A piece whose target lies in no cell has no place in the graph.
    if (!start || !end)
        return {};
    // The graph keeps the in_pattern flags as they stood when it was built.
    if (!m_CellGraph)
        BuildCellGraph();
    std::vector<Cell const*> path;
    // The cells come in the order of ShortestPath, from the end piece back to the start. With 40
    // columns, cell (3, 2) is vertex 83, and 83 % 40 and 83 / 40 give 3 and 2 again.
    for (int32_t vertex :
        m_CellGraph->ShortestPath(start->row * kColumns + start->column, end->row * kColumns + end->column))
        path.push_back(&GetCell(vertex % kColumns, vertex / kColumns));
    return path;
}

}
