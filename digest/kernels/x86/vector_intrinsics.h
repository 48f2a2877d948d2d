#pragma once

// The x86 vector intrinsics. GCC 12's AVX-512 headers trip its own
// uninitialised-value warnings under sanitizer builds; they are the
// header's, not ours, so they are silenced for the include alone.

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif
