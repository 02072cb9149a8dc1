#pragma once

#include <cstdint>
#include <vector>

#include <boost/graph/adjacency_list.hpp>

namespace kelvo {

// The graph of a grid's figure: one vertex per cell of the array (row * 40 +
// column) and an edge of weight 1 between every two figure cells that share
// an edge.
class CGridGraph {
public:
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
        boost::property<boost::edge_weight_t, int32_t>>;

    CGridGraph();
    void AddEdge(int32_t from, int32_t to);
    // The vertices from `to` back to `from`, both included; empty when no chain
    // joins them or they are the same vertex.
    std::vector<int32_t> ShortestPath(int32_t from, int32_t to) const;

    Graph m_Graph;
};

}
