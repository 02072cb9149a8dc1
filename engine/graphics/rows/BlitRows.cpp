/*
 * Probes the processor once, on first use, and keeps the kernel tables it can run in a list whose
 * last entry serves as the fast form.
 */
#include "engine/graphics/rows/BlitRows.h"

// Chooses the widest vector form of the row kernels that the processor runs.

namespace Engine::BlitRows {

Kernels const& Sse2Kernels();
Kernels const& Avx2Kernels();
Kernels const& Avx512Kernels();

std::vector<NamedKernels> const& VectorForms()
{
    static std::vector<NamedKernels> const forms = [] {
        std::vector<NamedKernels> found{ { "sse2", &Sse2Kernels() } };
        if (__builtin_cpu_supports("avx2"))
            found.push_back({ "avx2", &Avx2Kernels() });
        // The AVX-512 kernels are built for both sets, so one alone is not enough.
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
            found.push_back({ "avx512", &Avx512Kernels() });
        return found;
    }();
    return forms;
}

Kernels const& Fast()
{
    // The list is never empty, as sse2 goes in unconditionally; back() is the widest only while
    // wider forms are appended later.
    static Kernels const& fastest = *VectorForms().back().m_Kernels;
    return fastest;
}

}
