// The pixel work of a new lightning cloud: two private copies of its picture,
// the dark one shifted in saturation and lightness through HSL and back, and
// the glow inverted from the "_DARK" picture under the "_MASK" opacity, paired
// with one bare copy of the same picture (the least any cloud costs). Budget:
// 5 ms a cloud at 256 x 128 and at 512 x 256 for pictures drawn like the
// game's (rows of one colour); the counter "budget_ms" shows it beside the
// measured time. A picture of noise shows the worst case.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/app/AppBase.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/imagefile/Image.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "engine/resources/ResourceManager.h"
#include "game/core/sprites/Image.h"
#include "game/creatures/LightningCloud.h"

namespace {

constexpr double kBudgetMs = 5.0;

// The cloud's three pictures as PNG files in a folder of their own, loaded
// into an application's resource manager.
class CloudPictures {
public:
    enum class Pattern { Rows, Noise };

    CloudPictures(int32_t width, int32_t height, Pattern pattern)
    {
        std::filesystem::path const folder
            = std::filesystem::temp_directory_path() / ("floeward-trophybench-" + std::to_string(width));
        std::filesystem::create_directories(folder);
        std::mt19937 random(5);
        std::string manifest = "<ResourceManifest>\n<Resources id=\"Bench\">\n";
        for (char const* suffix : { "", "_DARK", "_MASK" }) {
            ImageLib::Image picture(width, height);
            for (int32_t y = 0; y < height; ++y) {
                // Like the game's clouds: each row one colour, shaded from
                // top to bottom, under an opacity of its own at every pixel;
                // noise gives every pixel a colour of its own.
                auto const shade = static_cast<uint32_t>(250 - 160 * y / height);
                for (int32_t x = 0; x < width; ++x) {
                    uint32_t const pixel = static_cast<uint32_t>(random());
                    picture.GetBits()[y * width + x] = pattern == Pattern::Noise
                        ? pixel
                        : (pixel & 0xFF000000u) | shade << 16 | shade << 8 | std::min(shade + 5, 255u);
                }
            }
            std::string const file = (folder / (std::string("cloud") + suffix + ".png")).string();
            ImageLib::WritePNG(file.c_str(), &picture);
            manifest += "<Image id=\"CLOUD" + std::string(suffix) + "\" path=\"" + file + "\"/>\n";
        }
        manifest += "</Resources>\n</ResourceManifest>\n";
        std::string const manifestFile = (folder / "resources.xml").string();
        std::FILE* out = std::fopen(manifestFile.c_str(), "w");
        std::fputs(manifest.c_str(), out);
        std::fclose(out);
        m_Loaded = m_App.m_ResourceManager->ParseResourcesFile(manifestFile)
            && m_App.m_ResourceManager->LoadResources("Bench");
        std::filesystem::remove_all(folder);
    }

    bool IsLoaded() const { return m_Loaded; }

private:
    Engine::AppBase m_App;
    bool m_Loaded = false;
};

void CloudCreation(
    benchmark::State& state, int32_t width, int32_t height, CloudPictures::Pattern pattern, char const* name)
{
    CloudPictures pictures(width, height, pattern);
    if (!pictures.IsLoaded() || !kelvo::CLightningCloud::HasPictures("CLOUD")) {
        state.SkipWithError("the cloud's pictures did not load");
        return;
    }
    kelvo::CLightningCloud::s_DarkTime = 1500.0f;
    kelvo::CLightningCloud::s_Saturation = -40;
    kelvo::CLightningCloud::s_Luminosity = -110;
    Engine::Image* picture = kelvo::FindImageResource("CLOUD");
    Bench::Unchecked(name, "bare CopyImage", "a cloud makes three copies and converts two of them");
    Bench::RunPairs(
        state, name, "bare CopyImage",
        [&] {
            kelvo::CLightningCloud cloud(
                "CLOUD", Engine::Vector2(877.0f, 40.0f), Engine::Vector2(-60.0f, 0.0f), 100, nullptr);
            benchmark::DoNotOptimize(cloud.m_DarkImage.m_Image);
        },
        [&] {
            std::unique_ptr<Engine::DDImage> copy(Engine::gAppBase->CopyImage(picture));
            benchmark::DoNotOptimize(copy.get());
        },
        "ms", 1e3);
    state.counters["budget_ms"] = kBudgetMs;
}

void BM_CloudCreation256x128(benchmark::State& state)
{
    CloudCreation(state, 256, 128, CloudPictures::Pattern::Rows, "cloud/create_256x128");
}
BENCHMARK(BM_CloudCreation256x128)->Apply([](benchmark::internal::Benchmark* b) { Bench::PairedRuns(b); });

void BM_CloudCreation512x256(benchmark::State& state)
{
    CloudCreation(state, 512, 256, CloudPictures::Pattern::Rows, "cloud/create_512x256");
}
BENCHMARK(BM_CloudCreation512x256)->Apply([](benchmark::internal::Benchmark* b) { Bench::PairedRuns(b); });

// The worst case: no two neighbours share a colour, so every pixel goes
// through both conversions.
void BM_CloudCreationNoise512x256(benchmark::State& state)
{
    CloudCreation(state, 512, 256, CloudPictures::Pattern::Noise, "cloud/create_noise_512x256");
}
BENCHMARK(BM_CloudCreationNoise512x256)->Apply([](benchmark::internal::Benchmark* b) { Bench::PairedRuns(b); });

}
