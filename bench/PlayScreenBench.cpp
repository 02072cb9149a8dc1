// A busy frame of the play screen, updated and drawn in software at 1024 x 768:
// 150 pieces placed in a full grid, a stream full of pieces and 200 effects on
// the screen's own list, through the screen's Update (effects, slow-down,
// info panel, level, cursor) and Draw (layers, level, panel, effects). The
// budget of a frame is 5 ms; the run reports the share of it a frame takes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "game/campaign/Campaign.h"
#include "game/campaign/ElementType.h"
#include "game/play/effects/LevelEffects.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/Play.h"
#include "tests/game/play/grid/OneCellType.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr size_t kPlaced = 150;
constexpr int kEffects = 200;
constexpr double kBudgetMs = 5.0;

// Fills a staircase: row y is opaque up to x = y + 4 and fully transparent after it. In the 40 x
// 35 piece, row 0 has 5 opaque pixels and row 34 has 39 of 40, so each row mixes both kinds.
std::unique_ptr<Engine::MemoryImage> Picture(int width, int height)
{
    auto image = std::make_unique<Engine::MemoryImage>(nullptr);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = x < y + 5 ? 0xFFA0C0E0u : 0u;
    }
    image->SetBits(pixels.data(), width, height, true);
    return image;
}

// Sets up global state (the element types, the campaign's levels, the player's level number) that
// the screen is then built on, and empties the first two again when destroyed, so two of these
// must not be alive at once.
struct BusyPlay {
    BusyPlay()
        : m_Piece(Picture(40, 35))
        , m_Canvas(Picture(kWidth, kHeight))
    {
        kelvo::ElementTypeRecord record = OneCellType();
        // The record keeps a bare pointer into m_Piece, and so do its 21 copies; the image has to
        // outlive g_ElementTypes' contents.
        record.m_Image = m_Piece.get();
        record.m_ImageCenter = Engine::Vector2(20.0f, 17.0f);
        kelvo::g_ElementTypes.assign(21, record);
        // One grid whose figure is the whole array.
        kelvo::CCampaign::CLevelInfo level;
        level.m_Number = 1;
        kelvo::CCampaign::CLevelInfo::LayerT layer;
        layer.x = 20;
        layer.y = 20;
        for (auto& column : layer.cells)
            column.fill(true);
        level.m_Layers = { layer };
        level.m_CreateInterval = 1e9f;
        kelvo::CCampaign::m_Levels = { level };
        kelvo::CPlayerInfo::Instance().m_LevelNumber = 0;
        m_Play = std::make_unique<kelvo::CPlay>();
        kelvo::CLevel& play = m_Play->m_Level;
        play.Init(0);
        play.Start(true);
        kelvo::CGrid& grid = *play.m_GridContainer.grids.at(0);
        // Counts only the insertions that returned an element, so m_Placed ends below kPlaced if
        // the cells run out first.
        size_t placed = 0;
        for (kelvo::CGrid::Cell const& cell : grid.m_Cells) {
            if (placed == kPlaced)
                break;
            kelvo::CElement piece(1, 0, kelvo::CElement::PLAIN);
            piece.SetPos(cell.center);
            if (!cell.up)
                piece.RotateStep();
            placed += grid.InsertElement(piece, nullptr, nullptr) != nullptr;
        }
        m_Placed = placed;
        // Fills the stream until AddElement refuses a piece; the refusal is the loop's only end.
        while (play.m_Pipeline.AddElement(kelvo::CElement(1, 0, kelvo::CElement::PLAIN), 0, 0, false)) { }
        for (int i = 0; i < kEffects; ++i) {
            kelvo::CElement piece(1, 0, kelvo::CElement::PLAIN);
            // Targets form 20 columns by 10 rows: i = 0 lands at (40, 60) and i = 199 at (952,
            // 600), all within the canvas.
            Engine::Vector2 const target(
                static_cast<float>(40 + (i % 20) * 48), static_cast<float>(60 + (i / 20) * 60));
            m_Play->AddEffect(std::make_shared<kelvo::level_effects::CFadeElementEffect>(piece, 1000000000, &target));
        }
    }
    ~BusyPlay()
    {
        // The screen goes first, while the levels and types it was built on still exist. The
        // images are members, so they are freed only after this body has dropped the records
        // pointing at m_Piece.
        m_Play.reset();
        kelvo::CCampaign::m_Levels.clear();
        kelvo::g_ElementTypes.clear();
    }

    std::unique_ptr<Engine::MemoryImage> m_Piece;
    std::unique_ptr<Engine::MemoryImage> m_Canvas;
    std::unique_ptr<kelvo::CPlay> m_Play;
    size_t m_Placed = 0;
};

void BM_BusyPlayFrame(benchmark::State& state)
{
    BusyPlay busy;
    Engine::Graphics g(busy.m_Canvas.get());
    for (auto _ : state) {
        // Frames build on each other: the same screen advances by 10 each iteration, and building
        // it stays outside the timing.
        busy.m_Play->Update(10.0f);
        busy.m_Play->Draw(&g);
    }
    state.counters["placed"] = static_cast<double>(busy.m_Placed);
    // Read after the loop, so the stream and effects counters show what the last frame left, while
    // "placed" dates from the setup.
    state.counters["stream"] = static_cast<double>(busy.m_Play->m_Level.m_Pipeline.m_Elements.size());
    state.counters["effects"] = static_cast<double>(busy.m_Play->m_Effects.size());
    state.counters["budget_ms"] = kBudgetMs;
}
BENCHMARK(BM_BusyPlayFrame)->Unit(benchmark::kMillisecond);

}
