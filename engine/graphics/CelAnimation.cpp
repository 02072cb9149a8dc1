/*
 * Maps elapsed time to a cel by way of steps. Compute has to run before GetCel, because it settles
 * the step count, frame map and cycle time that GetCel reads. GetCel wraps the time into one
 * cycle, finds the step by division or by walking the per-step delays, and translates it through
 * the frame map if there is one.
 */
#include "engine/graphics/CelAnimation.h"

namespace Engine {

void CelAnimation::SetPerFrameDelay(int step, int delay)
{
    if (step < 0)
        return;
    if (static_cast<int>(m_PerFrameDelay.size()) < step + 1)
        m_PerFrameDelay.resize(step + 1, 0);
    m_PerFrameDelay[step] = delay;
}

void CelAnimation::Compute(int numCels, int beginDelay, int endDelay)
{
    m_NumCels = numCels < 1 ? 1 : numCels;
    if (m_FrameDelay < 1)
        m_FrameDelay = 1;

    if (m_Type == TYPE_PINGPONG && m_NumCels >= 2) {
        m_FrameMap.clear();
        for (int cel = 0; cel < m_NumCels; ++cel)
            m_FrameMap.push_back(cel);
        // Both end cels are left out on the way back, so neither shows twice in a row: 4 cels give
        // 0 1 2 3 2 1.
        for (int cel = m_NumCels - 2; cel >= 1; --cel)
            m_FrameMap.push_back(cel);
    }
    // From here on m_NumCels counts steps of the frame map, not cels.
    if (!m_FrameMap.empty())
        m_NumCels = static_cast<int>(m_FrameMap.size());

    if (beginDelay > 0)
        SetPerFrameDelay(0, beginDelay);
    if (endDelay > 0)
        SetPerFrameDelay(m_NumCels - 1, endDelay);

    if (!m_PerFrameDelay.empty()) {
        // One entry per step from here on; entries left at zero take the common delay below.
        m_PerFrameDelay.resize(m_NumCels, 0);
        m_TotalTime = 0;
        for (int& delay : m_PerFrameDelay) {
            if (delay < 1)
                delay = m_FrameDelay;
            m_TotalTime += delay;
        }
    } else {
        m_TotalTime = m_NumCels * m_FrameDelay;
    }
}

int CelAnimation::FindCelByDelays(int time) const
{
    for (int step = 0; step < m_NumCels && step < static_cast<int>(m_PerFrameDelay.size()); ++step) {
        // With delays 100 and 50, time 120 leaves 20, then -30, so step 1 is shown.
        time -= m_PerFrameDelay[step];
        if (time < 0)
            return step;
    }
    return m_NumCels - 1;
}

int CelAnimation::GetCel(int time) const
{
    int step;
    if (m_Type == TYPE_ONCE && time >= m_TotalTime) {
        if (!m_FrameMap.empty())
            return m_FrameMap.back();
        return m_NumCels - 1;
    }
    int t = m_TotalTime > 0 ? time % m_TotalTime : 0;
    if (m_PerFrameDelay.empty())
        step = (t / m_FrameDelay) % m_NumCels;
    else
        step = FindCelByDelays(t);
    if (!m_FrameMap.empty() && step >= 0 && step < static_cast<int>(m_FrameMap.size()))
        return m_FrameMap[step];
    return step;
}

}
