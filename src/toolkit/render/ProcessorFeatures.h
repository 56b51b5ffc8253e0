#pragma once
// Which wider vector instructions this processor runs, asked once: the pixel loops that have such
// paths choose them at run time, so one build serves every x86-64 machine.

namespace vorn {

#if defined(__x86_64__) && defined(__GNUC__)
inline bool processorHasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// AVX-512 with its byte and word instructions.
inline bool processorHasAvx512()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
}
#else
inline bool processorHasAvx2() { return false; }
inline bool processorHasAvx512() { return false; }
#endif

} // namespace vorn
