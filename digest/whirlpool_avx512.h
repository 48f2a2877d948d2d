#pragma once

#include "digest/whirlpool.h"

// The compression of the block in Buffer into Hash, two ways. WhirlpoolCompress
// runs the AVX-512 one when the processor has AVX-512 with VBMI and GFNI, the
// portable one otherwise; both are declared here so that tests can hold them
// side by side on the same machine.
void WhirlpoolCompressPortable(WhirlpoolContext& ctx);
void WhirlpoolCompressAvx512(WhirlpoolContext& ctx);
