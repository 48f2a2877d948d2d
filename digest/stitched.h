#pragma once

// Engines that run together over the same bytes, their compressions
// stitched into one instruction stream (stitch.h) so that the core works on
// their dependency chains side by side. Each call leaves every context as
// the engines' own Adds of the same bytes would; where the paths have no
// kernel for them (PathOf(JointKernel) is OneByOne), the engines take the
// bytes one after another.

#include <cstdint>

#include "digest/md5.h"
#include "digest/ripemd160.h"
#include "digest/sha1.h"
#include "digest/sha2.h"
#include "digest/whirlpool.h"

// As Md5Add and Ripemd160Add of the same bytes.
void Md5Ripemd160Add(const void* data, std::uint32_t length, Md5Context& md5,
                     Ripemd160Context& ripemd160);

// As Md5Add, Sha1Add and Sha2Add of the same bytes into a SHA-224, SHA-256,
// SHA-384 and SHA-512 context.
void Md5ShaAdd(const void* data, std::uint32_t length, Md5Context& md5, Sha1Context& sha1,
               Sha2Context& sha224, Sha2Context& sha256, Sha2Context& sha384, Sha2Context& sha512);

// As Ripemd160Add of the bytes and WhirlpoolAdd of their bits.
void Ripemd160WhirlpoolAdd(const void* data, std::uint32_t length, Ripemd160Context& ripemd160,
                           WhirlpoolContext& whirlpool);
