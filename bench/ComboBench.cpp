// A large combo's pearl, one frame at a time: 25 pieces, each with 20 particles
// that a script made and updates, the way the combo's light rises to the pearl
// counter. The particles live for the whole run, so every frame updates all
// 500 of them and calls the script once for each.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "game/core/app/Random.h"
#include "game/play/features/PearlEffects.h"
#include "particles/library/Particle.h"

namespace {

constexpr int kPieces = 25;
constexpr int kParticlesPerPiece = 20;

void BM_ComboPearlFrame(benchmark::State& state)
{
    std::filesystem::path const previous = std::filesystem::current_path();
    std::filesystem::path const folder = std::filesystem::temp_directory_path() / "floeward-combo-bench";
    std::filesystem::create_directories(folder / "scripts" / "effects");
    std::ofstream(folder / "scripts" / "effects" / "give_pearl.lua") << R"(
function init_lifetime(from, to) end
function init(root, position, target, index)
    for i = 1, )" << kParticlesPerPiece << R"( do
        local p = CParticle(CParticle.die_after_lifetime_expires, "")
        p:SetLifeTime(1000000000)
        p:SetPosition(CVector2(position.x, position.y))
        p:SetSpeed(CVector2((target.x - position.x) / 10, (target.y - position.y) / 10))
        root:AddChild(p)
    end
end
function update(particle, dt)
    particle:SetAngleSpeed(dt)
end
)";
    std::filesystem::current_path(folder);
    kelvo::SeedRandom(1);
    std::vector<kelvo::CGrid::grid_element> pieces(kPieces);
    kelvo::CGrid::ElementSet combo;
    for (int i = 0; i < kPieces; ++i) {
        pieces[static_cast<size_t>(i)].element.SetPos(static_cast<float>(100 + 20 * i), 400.0f);
        combo.insert(&pieces[static_cast<size_t>(i)]);
    }
    {
        kelvo::level_effects::CPearlForComboEffect pearl(combo);
        std::filesystem::current_path(previous);
        for (auto _ : state)
            pearl.Update(16.0f);
        state.counters["particles"] = static_cast<double>(pearl.m_Particles->EnumChilds());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ComboPearlFrame);

}
