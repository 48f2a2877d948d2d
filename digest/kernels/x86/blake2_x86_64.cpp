// BLAKE2b's and BLAKE2s's compressions on x86-64's general registers, in
// assembly: one text of assembler macros, instantiated for 64-bit and 32-bit
// words. Written by hand because G's chain of one-cycle steps is the limit
// only when every step waits on nothing but that chain, and the compilers'
// allocation of sixteen words to fifteen registers puts loads of spilled
// words on it. Here fifteen registers hold fifteen of the state's words, and
// v11 lives in a stack slot: a c word in either step, which G adds into and
// reads back straight after, and the processor hands a slot's value from its
// store to the next load at once, so the slot costs the chain nothing.
//
// The macros are given the registers of the state's words v0-v15 but v11;
// the G whose c is v11 goes last in each step.

#include <cstddef>
#include <cstdint>

#include "digest/kernels/blake2_variants.h"
#include "digest/kernels/x86/blake2_x86.h"

// As blake2_compress.h's kernels, with the final-block flag's word (zero
// or all ones) and the variant's initial value given; count is at least one.
extern "C" void veritond_blake2b_compress_x86_64(Blake2bState* state, const std::uint8_t* blocks,
                                                 std::size_t count, std::uint64_t counted,
                                                 std::uint64_t last, const std::uint64_t* initial);
extern "C" void veritond_blake2s_compress_x86_64(Blake2sState* state, const std::uint8_t* blocks,
                                                 std::size_t count, std::uint64_t counted,
                                                 std::uint64_t last, const std::uint32_t* initial);

// One round's call of B2_ROUND inside B2_COMPRESS, its message order a row
// of VERITOND_BLAKE2_SIGMA_ROWS.
#define VERITOND_BLAKE2_ROUND_LINE(...)                                                            \
  "  B2_ROUND \\W, \\r1, \\r2, \\r3, \\r4, \\v0, \\v1, \\v2, \\v3, \\v4, \\v5, \\v6, \\v7, \\v8, " \
  "\\v9, \\v10, \\v12, \\v13, \\v14, \\v15, " #__VA_ARGS__ "\n"

// Frame: the block's words at 0, then v11's slot and the arguments.
asm(R"(
  .pushsection .text
  .set B2_S11, 128
  .set B2_STATE, 136
  .set B2_BLOCKS, 144
  .set B2_COUNT, 152
  .set B2_COUNTED, 160
  .set B2_LAST, 168
  .set B2_INITIAL, 176
  .set B2_FRAME, 184

# Half of G on four columns or diagonals at once, the fourth G's c being v11
# in its slot. x0-x3 are the message words' numbers, r1 and r2 the rotations.
.macro B2_HALF W, a0,b0,c0,d0, a1,b1,c1,d1, a2,b2,c2,d2, a3,b3,d3, x0,x1,x2,x3, r1,r2
  add (\W*\x0)(%rsp), \a0
  add (\W*\x1)(%rsp), \a1
  add (\W*\x2)(%rsp), \a2
  add (\W*\x3)(%rsp), \a3
  add \b0, \a0
  add \b1, \a1
  add \b2, \a2
  add \b3, \a3
  xor \a0, \d0
  xor \a1, \d1
  xor \a2, \d2
  xor \a3, \d3
  ror $\r1, \d0
  ror $\r1, \d1
  ror $\r1, \d2
  ror $\r1, \d3
  add \d0, \c0
  add \d1, \c1
  add \d2, \c2
  add \d3, B2_S11(%rsp)
  xor \c0, \b0
  xor \c1, \b1
  xor \c2, \b2
  xor B2_S11(%rsp), \b3
  ror $\r2, \b0
  ror $\r2, \b1
  ror $\r2, \b2
  ror $\r2, \b3
.endm

# One round, while B2_LEFT rounds are left: the column step, then the
# diagonal step, its G through v11 last.
.macro B2_ROUND W, r1,r2,r3,r4, v0,v1,v2,v3,v4,v5,v6,v7,v8,v9,v10,v12,v13,v14,v15, s0,s1,s2,s3,s4,s5,s6,s7,s8,s9,s10,s11,s12,s13,s14,s15
  .if B2_LEFT > 0
  B2_HALF \W, \v0,\v4,\v8,\v12, \v1,\v5,\v9,\v13, \v2,\v6,\v10,\v14, \v3,\v7,\v15, \s0,\s2,\s4,\s6, \r1,\r2
  B2_HALF \W, \v0,\v4,\v8,\v12, \v1,\v5,\v9,\v13, \v2,\v6,\v10,\v14, \v3,\v7,\v15, \s1,\s3,\s5,\s7, \r3,\r4
  B2_HALF \W, \v0,\v5,\v10,\v15, \v2,\v7,\v8,\v13, \v3,\v4,\v9,\v14, \v1,\v6,\v12, \s8,\s12,\s14,\s10, \r1,\r2
  B2_HALF \W, \v0,\v5,\v10,\v15, \v2,\v7,\v8,\v13, \v3,\v4,\v9,\v14, \v1,\v6,\v12, \s9,\s13,\s15,\s11, \r3,\r4
  .set B2_LEFT, B2_LEFT - 1
  .endif
.endm

# The whole function for words of W bytes (instruction suffix sfx) in the
# registers given, with the variant's rounds and rotations. Arguments as
# veritond_blake2b_compress_x86_64 takes them; state holds Hash, then Counter.
# T is free until v0 is loaded. The state's address is in %r15, v3's
# register, until v3 is loaded, and in %rdi, v8's, once v8 is spent.
.macro B2_COMPRESS name, W, sfx, rounds, r1,r2,r3,r4, T, v0,v1,v2,v3,v4,v5,v6,v7,v8,v9,v10,v12,v13,v14,v15
  .globl \name
  .hidden \name
  .type \name, @function
  .p2align 5
\name:
  push %rbx
  push %rbp
  push %r12
  push %r13
  push %r14
  push %r15
  sub $B2_FRAME, %rsp
  mov %rdi, B2_STATE(%rsp)
  mov %rsi, B2_BLOCKS(%rsp)
  mov %rdx, B2_COUNT(%rsp)
  mov %rcx, B2_COUNTED(%rsp)
  mov %r8, B2_LAST(%rsp)
  mov %r9, B2_INITIAL(%rsp)
1:
  mov B2_BLOCKS(%rsp), %rsi
  .set B2_AT, 0
  .rept \W
  movdqu B2_AT(%rsi), %xmm0
  movdqu %xmm0, B2_AT(%rsp)
  .set B2_AT, B2_AT + 16
  .endr
  mov B2_STATE(%rsp), %r15
  mov B2_COUNTED(%rsp), %rax
  add\sfx \T, (8*\W)(%r15)
  adc\sfx $0, (9*\W)(%r15)
  mov B2_INITIAL(%rsp), %rsi
  mov (0*\W)(%rsi), \v8
  mov (1*\W)(%rsi), \v9
  mov (2*\W)(%rsi), \v10
  mov (3*\W)(%rsi), \T
  mov \T, B2_S11(%rsp)
  mov (4*\W)(%rsi), \v12
  xor (8*\W)(%r15), \v12
  mov (5*\W)(%rsi), \v13
  xor (9*\W)(%r15), \v13
  mov (6*\W)(%rsi), \v14
  xor B2_LAST(%rsp), \v14
  mov (7*\W)(%rsi), \v15
  mov (0*\W)(%r15), \v0
  mov (1*\W)(%r15), \v1
  mov (2*\W)(%r15), \v2
  mov (4*\W)(%r15), \v4
  mov (5*\W)(%r15), \v5
  mov (6*\W)(%r15), \v6
  mov (7*\W)(%r15), \v7
  mov (3*\W)(%r15), \v3
  # The ten rows twice over: B2_ROUND stops after the variant's rounds.
  .set B2_LEFT, \rounds
)" VERITOND_BLAKE2_SIGMA_ROWS(VERITOND_BLAKE2_ROUND_LINE)
        VERITOND_BLAKE2_SIGMA_ROWS(VERITOND_BLAKE2_ROUND_LINE) R"(
  xor \v8, \v0
  mov B2_STATE(%rsp), %rdi
  xor \v0, (0*\W)(%rdi)
  xor \v9, \v1
  xor \v1, (1*\W)(%rdi)
  xor \v10, \v2
  xor \v2, (2*\W)(%rdi)
  xor B2_S11(%rsp), \v3
  xor \v3, (3*\W)(%rdi)
  xor \v12, \v4
  xor \v4, (4*\W)(%rdi)
  xor \v13, \v5
  xor \v5, (5*\W)(%rdi)
  xor \v14, \v6
  xor \v6, (6*\W)(%rdi)
  xor \v15, \v7
  xor \v7, (7*\W)(%rdi)
  addq $(16*\W), B2_BLOCKS(%rsp)
  decq B2_COUNT(%rsp)
  jnz 1b
  add $B2_FRAME, %rsp
  pop %r15
  pop %r14
  pop %r13
  pop %r12
  pop %rbp
  pop %rbx
  ret
  .size \name, .-\name
.endm

  B2_COMPRESS veritond_blake2b_compress_x86_64, 8, q, 12, 32, 24, 16, 63, %rax, %rax, %rbx, %rcx, %r15, %r14, %rdx, %rsi, %r9, %rdi, %rbp, %r8, %r10, %r11, %r12, %r13
  B2_COMPRESS veritond_blake2s_compress_x86_64, 4, l, 10, 16, 12, 8, 7, %eax, %eax, %ebx, %ecx, %r15d, %r14d, %edx, %esi, %r9d, %edi, %ebp, %r8d, %r10d, %r11d, %r12d, %r13d

  .purgem B2_COMPRESS
  .purgem B2_ROUND
  .purgem B2_HALF
  .popsection
)");

#undef VERITOND_BLAKE2_ROUND_LINE

void Blake2bCompressX86_64(Blake2bState& state, const std::uint8_t* blocks, std::size_t count,
                           std::uint32_t counted, bool last) {
  if (count != 0)
    veritond_blake2b_compress_x86_64(&state, blocks, count, counted,
                                     last ? kBlake2Final<Blake2b> : 0, Blake2b::Initial);
}

void Blake2sCompressX86_64(Blake2sState& state, const std::uint8_t* blocks, std::size_t count,
                           std::uint32_t counted, bool last) {
  if (count != 0)
    veritond_blake2s_compress_x86_64(&state, blocks, count, counted,
                                     last ? kBlake2Final<Blake2s> : 0, Blake2s::Initial);
}
