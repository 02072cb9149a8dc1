#pragma once

#include "engine/support/TRect.h"

#include <algorithm>

namespace Engine {

// The tiles of a box drawn from a source rectangle cut in nine: the four
// corners are a third of the source each way, the edges and the middle repeat
// across the rest of the box, and the last repeats overhang, cut by the clip
// of their part.
class ImageBoxLayout {
public:
    enum Part { CORNERS, EDGES, SIDES, CENTRE };

    ImageBoxLayout(Rect const& srcRect, Rect const& destRect)
        : m_Src(srcRect)
        , m_Dest(destRect)
        , m_CornerWidth(srcRect.m_Width / 3)
        , m_CornerHeight(srcRect.m_Height / 3)
        , m_MiddleWidth(std::max(1, srcRect.m_Width - 2 * m_CornerWidth))
        , m_MiddleHeight(std::max(1, srcRect.m_Height - 2 * m_CornerHeight))
        , m_Columns((destRect.m_Width - 2 * m_CornerWidth + m_MiddleWidth - 1) / m_MiddleWidth)
        , m_Rows((destRect.m_Height - 2 * m_CornerHeight + m_MiddleHeight - 1) / m_MiddleHeight)
    {
    }

    // The clip of a part's tiles in destination coordinates; the corners are
    // not cut (this is the destination rectangle for them).
    Rect Clip(Part part) const
    {
        Rect const& d = m_Dest;
        switch (part) {
        case EDGES: return Rect(d.m_X + m_CornerWidth, d.m_Y, d.m_Width - 2 * m_CornerWidth, d.m_Height);
        case SIDES: return Rect(d.m_X, d.m_Y + m_CornerHeight, d.m_Width, d.m_Height - 2 * m_CornerHeight);
        case CENTRE:
            return Rect(d.m_X + m_CornerWidth, d.m_Y + m_CornerHeight, d.m_Width - 2 * m_CornerWidth,
                d.m_Height - 2 * m_CornerHeight);
        default: return d;
        }
    }

    // Whether every pixel of the box is covered by exactly one tile (cut by
    // its clip) and no tile reaches outside it: the box is at least two
    // corners wide and high.
    bool TilesAreApart() const { return m_Dest.m_Width >= 2 * m_CornerWidth && m_Dest.m_Height >= 2 * m_CornerHeight; }

    // Calls visit(part, x, y, srcRect) for every tile in drawing order: the
    // corners, the top and bottom edges column by column, the left and right
    // sides row by row, then the middle column by column.
    template <typename Visit>
    void ForEachTile(Visit&& visit) const
    {
        Rect const& s = m_Src;
        Rect const& d = m_Dest;
        int rightSrcX = s.m_X + m_CornerWidth + m_MiddleWidth;
        int bottomSrcY = s.m_Y + m_CornerHeight + m_MiddleHeight;
        int rightX = d.m_X + d.m_Width - m_CornerWidth;
        int bottomY = d.m_Y + d.m_Height - m_CornerHeight;
        int middleX = s.m_X + m_CornerWidth;
        int middleY = s.m_Y + m_CornerHeight;

        visit(CORNERS, d.m_X, d.m_Y, Rect(s.m_X, s.m_Y, m_CornerWidth, m_CornerHeight));
        visit(CORNERS, rightX, d.m_Y, Rect(rightSrcX, s.m_Y, m_CornerWidth, m_CornerHeight));
        visit(CORNERS, d.m_X, bottomY, Rect(s.m_X, bottomSrcY, m_CornerWidth, m_CornerHeight));
        visit(CORNERS, rightX, bottomY, Rect(rightSrcX, bottomSrcY, m_CornerWidth, m_CornerHeight));
        for (int i = 0; i < m_Columns; ++i) {
            int x = d.m_X + m_CornerWidth + i * m_MiddleWidth;
            visit(EDGES, x, d.m_Y, Rect(middleX, s.m_Y, m_MiddleWidth, m_CornerHeight));
            visit(EDGES, x, bottomY, Rect(middleX, bottomSrcY, m_MiddleWidth, m_CornerHeight));
        }
        for (int j = 0; j < m_Rows; ++j) {
            int y = d.m_Y + m_CornerHeight + j * m_MiddleHeight;
            visit(SIDES, d.m_X, y, Rect(s.m_X, middleY, m_CornerWidth, m_MiddleHeight));
            visit(SIDES, rightX, y, Rect(rightSrcX, middleY, m_CornerWidth, m_MiddleHeight));
        }
        for (int i = 0; i < m_Columns; ++i)
            for (int j = 0; j < m_Rows; ++j)
                visit(CENTRE, d.m_X + m_CornerWidth + i * m_MiddleWidth, d.m_Y + m_CornerHeight + j * m_MiddleHeight,
                    Rect(middleX, middleY, m_MiddleWidth, m_MiddleHeight));
    }

private:
    Rect m_Src;
    Rect m_Dest;
    int m_CornerWidth = 0;
    int m_CornerHeight = 0;
    int m_MiddleWidth = 1;
    int m_MiddleHeight = 1;
    int m_Columns = 0;
    int m_Rows = 0;
};

}
