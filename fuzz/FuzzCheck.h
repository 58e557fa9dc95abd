#pragma once
#include <cstdio>
#include <cstdlib>

namespace qvl {

// A broken property is a finding like a crash: libFuzzer keeps the input that aborted.
inline void FuzzCheck(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

} // namespace qvl
