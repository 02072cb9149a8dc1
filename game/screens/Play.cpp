#include "game/screens/Play.h"

#include <algorithm>

namespace kelvo {

void CPlay::AddPause(float factor, float milliseconds)
{
    factor = std::clamp(factor, 0.0f, 1.0f);
    if (m_Pause < 0.0f)
        m_Pause = 0.0f;
    m_PauseK = factor;
    m_MaxPause += m_Pause + milliseconds + (m_Pause == 0.0f ? 0.0f : 1000.0f);
    m_Pause += milliseconds;
}

}
