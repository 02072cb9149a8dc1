// A frame like the game's main menu and levels, drawn by the engine's display
// classes at 1024 x 768 in 32-bit and in 16-bit 5-6-5 and presented through
// the window: the opaque background, three soft-edged scenery layers, a
// picture drawn as a row wave, the swinging logo, a dozen faded rotated birds,
// 150 faded, mirrored, scaled snowflakes of 12 to 36 pixels, six labelled
// buttons and three lines of image-font text. The pictures come from data/
// (background, logo, button, flake, scene, fonts) or are made here (scenery,
// birds). Drawn as the widget manager draws, the screen's surface locked for
// the whole pass, either as the draws come (every pixel drawn again) or as
// the game's frames are, the screen keeping the frame's draws and drawing
// again only where they differ from the last frame's. Reported as ms per
// frame (the mean, and the median frame, which a moment of the host's other
// work leaves alone) and each kind of draw's share; kept, the draws take their
// time when the frame ends, as "changes".
//
// The window is the one SDL_VIDEODRIVER names (an X window under Xvfb in
// tools/bench.sh when it has one), the offscreen driver otherwise.
#include "tests/support/TestDisplay.h"

#include "engine/fonts/FontData.h"
#include "engine/fonts/FontHost.h"
#include "engine/fonts/ImageFont.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/imagefile/Image.h"
#include "engine/graphics/imagefile/ImageLib.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

enum Kind { BACKGROUND, SCENERY, ROW_WAVE, LOGO, BIRDS, SNOWFLAKES, BUTTONS, TEXT, CHANGES, PRESENT, KINDS };
char const* const kKindNames[]
    = { "background", "scenery", "row_wave", "logo", "birds", "snowflakes", "buttons", "text", "changes", "present" };

enum class Drawing { AsTheyCome, OnlyChanges };

std::string DataFolder()
{
    return (std::filesystem::path(FLOEWARD_TEST_DATA) / ".." / ".." / "data").string();
}

// Display images loaded from data/ for the fonts, as the application's
// shared images are.
class DisplayFontHost final : public FontHost {
public:
    explicit DisplayFontHost(TestDisplay& test)
        : m_Test(test)
    {
    }
    ~DisplayFontHost() override
    {
        for (auto& [name, entry] : m_Entries)
            delete entry.m_Image;
    }

    SharedImageHandle GetSharedImage(std::string const& path, std::string const&, bool* createdFlag) override
    {
        auto [position, created] = m_Entries.try_emplace(path);
        if (createdFlag)
            *createdFlag = created;
        if (created)
            position->second.m_Image = Load(m_Test, path).release();
        return SharedImageHandle(&position->second);
    }
    bool CanShowPopup() override { return false; }
    void Popup(std::string const&) override { }

    static std::unique_ptr<DDImage> Load(TestDisplay& test, std::string const& path)
    {
        std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageFile(path.c_str(), true);
        if (!picture)
            return nullptr;
        return test.MakeImage(picture->GetWidth(), picture->GetHeight(), picture->GetBits());
    }

private:
    TestDisplay& m_Test;
    std::map<std::string, SharedImageEntry> m_Entries;
};

uint32_t Alpha(double value)
{
    return static_cast<uint32_t>(std::clamp(value, 0.0, 255.0)) << 24;
}

class GameFrame {
public:
    explicit GameFrame(TestMode mode)
        : m_Test(kWidth, kHeight, mode)
        , m_Fonts(m_Test)
    {
        m_Test.Window().Show();
        m_Background = DisplayFontHost::Load(m_Test, "images/mainmenu/background.png");
        m_Logo = DisplayFontHost::Load(m_Test, "images/mainmenu/logo.png");
        m_Button = DisplayFontHost::Load(m_Test, "images/gui/standardbutton.png");
        m_Flake = DisplayFontHost::Load(m_Test, "images/flake.gif");
        m_Picture = DisplayFontHost::Load(m_Test, "images/scene.jpg");
        // Ice hills, a wider strip than the screen for the layers to scroll:
        // a soft top edge over a shaded body.
        for (int layer = 0; layer < 3; ++layer) {
            m_Scenery[layer] = m_Test.MakeImageOf(kWidth + 128, 220, [layer](int x, int y) {
                double crest = 60 + 30 * std::sin(x * (0.011 + 0.004 * layer) + layer) + 15 * std::sin(x * 0.037);
                uint32_t shade = static_cast<uint32_t>(std::min(150 + 30 * layer + y / 4, 235));
                return Alpha((y - crest) * 8.0) | shade << 16 | std::min(shade + 20u, 255u) << 8 | 0xF0u;
            });
        }
        // A bird: a soft body with spread wings.
        m_Bird = m_Test.MakeImageOf(48, 32, [](int x, int y) {
            double body = 1.0 - std::hypot((x - 24) / 10.0, (y - 18) / 6.0);
            double wings = 1.0 - std::abs(y - 12 - std::abs(x - 24) * 0.35) / 3.0;
            return Alpha(std::max(body, wings) * 400.0) | 0x202830u;
        });
        m_Font = std::make_unique<ImageFont>(&m_Fonts, "fonts\\DejaVuSans14.txt");
        m_TitleFont = std::make_unique<ImageFont>(&m_Fonts, "fonts\\DejaVuSansBold20.txt");
        m_Loaded = m_Background && m_Logo && m_Button && m_Flake && m_Picture && m_Font->m_FontData
            && m_Font->m_FontData->m_Initialized && m_TitleFont->m_FontData && m_TitleFont->m_FontData->m_Initialized;
    }

    bool Loaded() const { return m_Loaded; }

    // Draws and presents frame number t, adding each kind's time.
    void Frame(int t, Drawing drawing, std::array<double, KINDS>& seconds)
    {
        using Clock = std::chrono::steady_clock;
        Clock::time_point mark = Clock::now();
        auto done = [&](Kind kind) {
            Clock::time_point now = Clock::now();
            seconds[kind] += std::chrono::duration<double>(now - mark).count();
            mark = now;
        };
        DDImage& screen = m_Test.Screen();
        bool locked = screen.LockSurface();
        if (drawing == Drawing::OnlyChanges)
            screen.BeginFrame();
        Graphics graphics(&screen);
        graphics.DrawImage(m_Background.get(), 0, 0);
        done(BACKGROUND);

        for (int layer = 0; layer < 3; ++layer)
            graphics.DrawImage(m_Scenery[layer].get(), -((t * (layer + 1)) % 128), 430 + layer * 60);
        done(SCENERY);

        // Each row of the picture moved sideways, the top most, the bottom not.
        int height = m_Picture->GetHeight();
        for (int row = 0; row < height; ++row) {
            float share = static_cast<float>(row) / static_cast<float>(height);
            float offset = std::sin(6.283f * t / 90.0f + 6.283f * share) * (1.0f - share) * 12.0f;
            graphics.DrawImageRegion(
                m_Picture.get(), 620 + static_cast<int>(offset), 220 + row, Rect(0, row, m_Picture->GetWidth(), 1));
        }
        done(ROW_WAVE);

        graphics.DrawImageRotatedF(m_Logo.get(), 312.0f, 30.0f, 0.08 * std::sin(t * 0.05), 200.0f, 0.0f);
        done(LOGO);

        graphics.SetTintImages(true);
        for (int i = 0; i < 12; ++i) {
            graphics.SetColor(Color(255, 255, 255, 120 + 10 * i));
            float x = static_cast<float>((i * 97 + t * 3) % (kWidth + 48) - 48);
            float y = static_cast<float>(150 + (i * 53) % 200) + 10.0f * std::sin(t * 0.1f + i);
            graphics.DrawImageRotatedF(m_Bird.get(), x, y, 0.3 * std::sin(t * 0.07 + i), 24.0f, 16.0f);
        }
        done(BIRDS);

        Rect whole(0, 0, m_Flake->GetWidth(), m_Flake->GetHeight());
        for (int i = 0; i < 150; ++i) {
            int size = 12 + (i * 7) % 25;
            int x = (i * 211 + t * (1 + i % 3)) % (kWidth + size) - size;
            int y = (i * 139 + t * (2 + i % 4)) % (kHeight + size) - size;
            graphics.SetColor(Color(255, 255, 255, 90 + (i * 37) % 160));
            graphics.DrawImageToRectMirrored(m_Flake.get(), Rect(x, y, size, size), whole, i % 2 == 1);
        }
        graphics.SetTintImages(false);
        done(SNOWFLAKES);

        static char const* const labels[] = { "Play", "Options", "Help", "Scores", "Credits", "Quit" };
        graphics.SetFont(m_Font.get());
        graphics.SetColor(Color(255, 255, 255));
        for (int i = 0; i < 6; ++i) {
            int x = 80 + (i % 3) * 160, y = 600 + (i / 3) * 60;
            graphics.DrawImage(m_Button.get(), x, y);
            graphics.DrawString(labels[i], x + (m_Button->GetWidth() - m_Font->StringWidth(labels[i])) / 2, y + 26);
        }
        done(BUTTONS);

        graphics.SetFont(m_TitleFont.get());
        graphics.DrawString("Welcome back, Skipper!", 40, 200);
        graphics.SetFont(m_Font.get());
        graphics.DrawString("Push the floes together and free the fish before the ice closes.", 40, 230);
        graphics.DrawString("Level 12 of the Northern Shelf: 3 stars, best time 01:25", 40, 252);
        done(TEXT);

        if (drawing == Drawing::OnlyChanges)
            screen.EndFrame();
        if (locked)
            screen.UnlockSurface();
        done(CHANGES);

        m_Test.Display().Redraw();
        done(PRESENT);
    }

private:
    TestDisplay m_Test;
    DisplayFontHost m_Fonts;
    std::unique_ptr<DDImage> m_Background, m_Logo, m_Button, m_Flake, m_Picture, m_Bird;
    std::array<std::unique_ptr<DDImage>, 3> m_Scenery;
    std::unique_ptr<ImageFont> m_Font, m_TitleFont;
    bool m_Loaded = false;
};

void GameLikeFrame(benchmark::State& state, TestMode mode, Drawing drawing)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::filesystem::current_path(DataFolder());
    GameFrame frame(mode);
    if (!frame.Loaded()) {
        state.SkipWithError("cannot load the pictures and fonts of data/");
        return;
    }
    std::array<double, KINDS> seconds{};
    std::vector<double> frames;
    double total = 0;
    int t = 0;
    for (auto _ : state) {
        frame.Frame(t++, drawing, seconds);
        double sum = 0;
        for (double s : seconds)
            sum += s;
        frames.push_back(sum - total);
        total = sum;
    }
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    state.counters["median_ms"] = 1000.0 * frames[frames.size() / 2];
    for (int kind = 0; kind < KINDS; ++kind)
        if (kind != CHANGES || drawing == Drawing::OnlyChanges)
            state.counters[std::string(kKindNames[kind]) + "_%"] = 100.0 * seconds[kind] / total;
    state.counters["frame_ms"] = 1000.0 * total / static_cast<double>(state.iterations());
}

}

BENCHMARK_CAPTURE(GameLikeFrame, 8888, TestMode::Windowed8888, Drawing::AsTheyCome)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GameLikeFrame, 565, TestMode::FullScreen565, Drawing::AsTheyCome)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GameLikeFrame, 8888_only_changes, TestMode::Windowed8888, Drawing::OnlyChanges)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GameLikeFrame, 565_only_changes, TestMode::FullScreen565, Drawing::OnlyChanges)
    ->Unit(benchmark::kMillisecond);
