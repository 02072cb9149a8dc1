#pragma once

#include "game/campaign/ElementType.h"

// The one-cell piece of the grid tests and benchmarks: two positions, the up
// cell of the origin and the down cell to its right, with the centres of those
// cells, so that a piece set on a cell's centre (turned once for a down cell)
// covers exactly that cell.
inline kelvo::ElementTypeRecord OneCellType()
{
    kelvo::ElementTypeRecord record;
    record.m_Positions = 2;
    record.m_Shapes[0][0] = 1;
    record.m_Shapes[1][5] = 1;
    record.m_Centers[0] = Engine::Vector2(20.0f, 23.0f);
    record.m_Centers[1] = Engine::Vector2(40.0f, 12.0f);
    record.m_Score = 10;
    return record;
}
