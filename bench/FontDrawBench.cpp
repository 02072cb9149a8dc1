// Measuring and drawing a typical line of text with the game's image font
// (FONT_DEFAULT's glyph sheets), beside the system font rendering the same
// string through FreeType into a memory image: the ratio shows what the glyph
// sheet buys. Throughput is in glyphs per second.
#include "engine/app/AppBase.h"
#include "engine/fonts/ImageFont.h"
#include "engine/fonts/SysFont.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

std::string const kLine = "Push the floes together and free the fish before the ice closes!";

struct Fixture {
    Fixture()
    {
        std::filesystem::current_path(std::filesystem::path(FLOEWARD_TEST_DATA) / ".." / ".." / "data");
        m_ImageFont = std::make_unique<Engine::ImageFont>(&m_App, "fonts\\DejaVuSans12.txt");
        m_SysFont = std::make_unique<Engine::SysFont>("DejaVu Sans", 12, false, false, false);
        m_Target.Create(640, 40);
    }

    Engine::AppBase m_App;
    std::unique_ptr<Engine::ImageFont> m_ImageFont;
    std::unique_ptr<Engine::SysFont> m_SysFont;
    Engine::MemoryImage m_Target;
};

Fixture& Fonts()
{
    static Fixture* const fixture = new Fixture();
    return *fixture;
}

void Draw(benchmark::State& state, Engine::Font& font)
{
    Engine::Graphics graphics(&Fonts().m_Target);
    graphics.SetColor(Engine::Color(255, 255, 255));
    for (auto _ : state)
        font.DrawString(&graphics, 4, 28, kLine, graphics.GetColor(), graphics.m_ClipRect);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}

void ImageFontStringWidth(benchmark::State& state)
{
    Engine::ImageFont& font = *Fonts().m_ImageFont;
    for (auto _ : state)
        benchmark::DoNotOptimize(font.StringWidth(kLine));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(ImageFontStringWidth);

void ImageFontDrawString(benchmark::State& state)
{
    Draw(state, *Fonts().m_ImageFont);
}
BENCHMARK(ImageFontDrawString);

// FreeType's glyphs are rendered once and kept; each draw composes them into a
// new memory image and draws that.
void SysFontDrawString(benchmark::State& state)
{
    Draw(state, *Fonts().m_SysFont);
}
BENCHMARK(SysFontDrawString);

// A new face for every draw: every glyph rendered by FreeType again.
void SysFontDrawStringNewFace(benchmark::State& state)
{
    Engine::Graphics graphics(&Fonts().m_Target);
    for (auto _ : state) {
        Engine::SysFont font("DejaVu Sans", 12, false, false, false);
        font.DrawString(&graphics, 4, 28, kLine, Engine::Color::White, graphics.m_ClipRect);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(SysFontDrawStringNewFace);

}
