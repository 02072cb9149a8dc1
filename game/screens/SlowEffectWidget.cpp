/*
 * Covers the screen with ice tiles whose opacity follows one timer. The constructor paints a
 * screen-sized picture from the ice image and cuts it into a grid of pieces. StartFreeze runs the
 * timer up from 0, StartMelt runs it down from the end of the freeze, and UpdateF turns its value
 * into an alpha for each tile, which Draw then uses. Because both directions share one formula,
 * the melt is the freeze played backwards, apart from the number of steps.
 */
#include "game/screens/SlowEffectWidget.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "game/core/data/Constants.h"
#include "game/core/sprites/Image.h"

namespace kelvo {

namespace {

    char const kGroup[] = "between_windows_widget";
    int32_t const kScreenWidth = 1024;
    int32_t const kScreenHeight = 768;

    int32_t ConstantInt(char const* name)
    {
        int32_t value = 0;
        return CConstants::Instance().GetInt(kGroup, name, value);
    }

    float ConstantFloat(char const* name)
    {
        return CConstants::Instance().GetFloatValue(kGroup, name);
    }

}

int32_t CSlowEffectWidget::s_FreezeTime = 0;

CSlowEffectWidget::CSlowEffectWidget()
{
    Resize(0, 0, kScreenWidth, kScreenHeight);
    s_FreezeTime = ConstantInt("freeze_time");

    std::string sizeText;
    CConstants::Instance().GetString(kGroup, "size", sizeText);
    float tileWidth = 0.0f;
    float tileHeight = 0.0f;
    // A size that cannot be read leaves zeros here, so the constructor returns with an empty grid,
    // and the loops over columns in SetAlphas and Draw run zero times.
    std::sscanf(sizeText.c_str(), "%f %f", &tileWidth, &tileHeight);
    // The ice picture is laid out tile by tile: a tile below one pixel would never advance.
    if (tileWidth < 1.0f || tileHeight < 1.0f)
        return;
    CImage ice("IMAGE_GUI_SLOWEFFECT_ICE_TILE", 0, 0);
    if (!ice.m_Image)
        return;
    // Only whole tiles count: a size of 64 x 64 gives 16 columns and 12 rows, 100 x 100 gives 10
    // and 7.
    m_Columns = static_cast<int32_t>(kScreenWidth / tileWidth);
    m_Rows = static_cast<int32_t>(kScreenHeight / tileHeight);
    m_Tiles.resize(static_cast<size_t>(m_Columns));
    for (std::vector<TileT>& column : m_Tiles)
        column.resize(static_cast<size_t>(m_Rows));

    Engine::MemoryImage picture;
    picture.Create(kScreenWidth, kScreenHeight);
    {
        Engine::Graphics g(&picture);
        g.SetTintImages(true);
        g.SetColor(Engine::Color::White);
        for (int32_t x = 0; x < kScreenWidth; x = static_cast<int32_t>(static_cast<float>(x) + tileWidth)) {
            for (int32_t y = 0; y < kScreenHeight; y = static_cast<int32_t>(static_cast<float>(y) + tileHeight))
                ice.Draw(g, x, y);
        }
    }
    int32_t const width = static_cast<int32_t>(tileWidth);
    int32_t const height = static_cast<int32_t>(tileHeight);
    for (int32_t column = 0; column < m_Columns; ++column) {
        for (int32_t row = 0; row < m_Rows; ++row) {
            auto piece = std::make_unique<Engine::MemoryImage>();
            piece->Create(width, height);
            Engine::Graphics g(piece.get());
            g.SetTintImages(true);
            g.SetColor(Engine::Color::White);
            g.DrawImageRegion(&picture, 0, 0,
                Engine::Rect(static_cast<int32_t>(static_cast<float>(column) * tileWidth),
                    static_cast<int32_t>(static_cast<float>(row) * tileHeight), width, height));
            m_Tiles[static_cast<size_t>(column)][static_cast<size_t>(row)].m_Image = std::move(piece);
        }
    }
}

CSlowEffectWidget::~CSlowEffectWidget() = default;

void CSlowEffectWidget::StartFreeze()
{
    m_State = STATE_FREEZING;
    m_Timer = 0.0f;
}

void CSlowEffectWidget::StartMelt()
{
    m_State = STATE_MELTING;
    // The timer starts at the value that ends the freeze, so the ice melts from where it stood: a
    // freeze time of 1000 with a factor of 0.5 gives 500.
    m_Timer = static_cast<float>(s_FreezeTime) * ConstantFloat("koef_time");
}

void CSlowEffectWidget::UpdateF(float frames)
{
    float const elapsed = frames * 10.0f;
    int32_t const freezeSteps = ConstantInt("freeze_step_count");
    int32_t const meltSteps = ConstantInt("melt_step_count");
    int32_t const maxAlpha = ConstantInt("max_alpha");
    float const end = static_cast<float>(s_FreezeTime) * ConstantFloat("koef_time");
    if (m_State == STATE_FREEZING) {
        m_Timer += elapsed;
        SetAlphas(freezeSteps, maxAlpha);
        // The state turns idle only after the last alphas are set. They stay as they are, so the
        // ice keeps covering the screen until the melt starts.
        if (end <= m_Timer)
            m_State = STATE_IDLE;
    } else if (m_State == STATE_MELTING) {
        m_Timer -= elapsed;
        SetAlphas(meltSteps, maxAlpha);
        if (m_Timer <= 0.0f) {
            m_State = STATE_IDLE;
            m_Finished = true;
        }
    } else {
        return;
    }
    MarkDirty();
}

// Each tile freezes in half its own freeze length, which is longest at the centre
// (the whole freeze time) and shortest in the corners.
void CSlowEffectWidget::SetAlphas(int32_t stepCount, int32_t maxAlpha)
{
    float const freezeTime = static_cast<float>(s_FreezeTime);
    float const axisX = static_cast<float>(m_Columns) * 0.75f;
    float const axisY = static_cast<float>(m_Rows) * 0.75f;
    for (int32_t column = 0; column < m_Columns; ++column) {
        for (int32_t row = 0; row < m_Rows; ++row) {
            float const dx = static_cast<float>(column - m_Columns / 2);
            float const dy = static_cast<float>(row - m_Rows / 2);
            // The 0.75 keeps the length positive: the farthest column lies at most 2/3 of its axis
            // away, which counts 4/9, and so does the farthest row. With 16 x 12 tiles and 1000
            // ms, tile (0, 0) gets 1000 - 8/9 x 1000, about 111 ms, so its half is 55, while the
            // centre's is 500.
            float const length = freezeTime - (dx * dx / (axisX * axisX) + dy * dy / (axisY * axisY)) * freezeTime;
            int32_t const half = static_cast<int32_t>(length * 0.5f);
            int32_t alpha = half == 0 ? 0 : static_cast<int32_t>(m_Timer * static_cast<float>(maxAlpha) / half);
            // Rounds alpha down to a whole step: with a maximum of 255 and 5 steps a step is 51,
            // so 127 becomes 102. More steps than maxAlpha would make the step 0 and the division
            // invalid; alpha then stays unrounded.
            if (stepCount > 0 && stepCount <= maxAlpha) {
                int32_t const step = maxAlpha / stepCount;
                alpha = alpha / step * step;
            }
            // Once the timer is past a tile's half length the formula exceeds maxAlpha, and a
            // melt's last update can make it negative, hence both bounds.
            m_Tiles[static_cast<size_t>(column)][static_cast<size_t>(row)].m_Alpha
                = std::max(0, std::min(alpha, maxAlpha));
        }
    }
}

void CSlowEffectWidget::Draw(Engine::Graphics* g)
{
    g->PushState();
    g->SetTintImages(true);
    for (int32_t column = 0; column < m_Columns; ++column) {
        for (int32_t row = 0; row < m_Rows; ++row) {
            TileT const& tile = m_Tiles[static_cast<size_t>(column)][static_cast<size_t>(row)];
            if (tile.m_Alpha == 0)
                continue;
            g->SetColor(Engine::Color(255, 255, 255, tile.m_Alpha));
            g->DrawImage(tile.m_Image.get(), column * tile.m_Image->GetWidth(), row * tile.m_Image->GetHeight());
        }
    }
    g->PopState();
}

}
