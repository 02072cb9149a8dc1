#pragma once

namespace Engine {

// A horizontal run of pixels: x .. x + width - 1 of row y.
struct Span {
    int m_Y = 0;
    int m_X = 0;
    int m_Width = 0;
};

}
