#pragma once

// The front of every joint kernel (digest/paths/kernel_choices.h): the
// members' Adds of the same bytes, with the whole blocks compressed by the
// kernel the paths choose for them all at once (add_together.h). Each
// context ends exactly as its own Add would leave it. Where the paths have
// no way for the kernel, or a member's context is in a state the kernel
// cannot take on from, the members take the bytes one after another.
//
// A member is JointMember<A>, a handle on A's context with:
//   Joinable()      whether the kernel can take on from the context
//   Hash()          the chaining value, as the kernel takes it
//   Taken(), Add(bytes, n), Count(n)   as add_together.h asks

#include <cstdint>

#include "digest/add_together.h"
#include "digest/engine.h"
#include "digest/paths/path_table.h"
#include "digest/word_block.h"

template <Algorithm A>
struct JointMember;

template <>
struct JointMember<Algorithm::Md5> {
  Md5Context& ctx;
  bool Joinable() const { return true; }
  auto& Hash() const { return ctx.Hash; }
  std::uint64_t Bits() const { return std::uint64_t{ctx.BitCount[1]} << 32 | ctx.BitCount[0]; }
  std::uint64_t Taken() const { return Bits() >> 3; }
  void Add(const std::uint8_t* bytes, std::uint32_t length) const { Md5Add(ctx, bytes, length); }
  void Count(std::uint32_t length) const {
    const std::uint64_t bits = Bits() + std::uint64_t{length} * 8;
    ctx.BitCount[0] = static_cast<std::uint32_t>(bits);
    ctx.BitCount[1] = static_cast<std::uint32_t>(bits >> 32);
  }
};

template <>
struct JointMember<Algorithm::Ripemd160> {
  Ripemd160Context& ctx;
  bool Joinable() const { return true; }
  auto& Hash() const { return ctx.Hash; }
  std::uint64_t Taken() const { return ctx.BitCount >> 3; }
  void Add(const std::uint8_t* bytes, std::uint32_t length) const {
    Ripemd160Add(ctx, bytes, length);
  }
  void Count(std::uint32_t length) const { ctx.BitCount += std::uint64_t{length} * 8; }
};

template <>
struct JointMember<Algorithm::Whirlpool> {
  WhirlpoolContext& ctx;
  // A context fed bit strings may hold a part of a byte, which only its own
  // Add can take on from.
  bool Joinable() const { return ctx.BufferedBits % 8 == 0; }
  auto& Hash() const { return ctx.Hash; }
  std::uint64_t Taken() const {
    std::uint64_t bits = 0;
    for (int i = 24; i < 32; ++i) bits = bits << 8 | ctx.BitCount[i];
    return bits >> 3;
  }
  void Add(const std::uint8_t* bytes, std::uint32_t length) const {
    Engine<Algorithm::Whirlpool>::Add(ctx, bytes, length);
  }
  void Count(std::uint32_t length) const { WhirlpoolCountBytes(ctx, length); }
};

template <>
struct JointMember<Algorithm::Sha1> : word_block::Member<Sha1Context, Sha1Add> {};

// A SHA-2 context joins as the engine its variant runs on (Engine, Holds);
// started as the other (as a test may), it takes its bytes alone.
template <typename Context, auto OwnAdd, Context Sha2Context::Variant::*Engine,
          bool (*Holds)(const Sha2Context&)>
struct Sha2Member : word_block::Member<Context, OwnAdd> {
  explicit Sha2Member(Sha2Context& context)
      : word_block::Member<Context, OwnAdd>{context.Engine.*Engine}, front(context) {}
  bool Joinable() const { return Holds(front); }
  void Add(const std::uint8_t* bytes, std::uint32_t length) const { Sha2Add(bytes, length, front); }
  Sha2Context& front;
};

using Sha256Member =
    Sha2Member<Sha256Context, Sha256Add, &Sha2Context::Variant::Sha256, HoldsSha256>;
using Sha512Member =
    Sha2Member<Sha512Context, Sha512Add, &Sha2Context::Variant::Sha512, HoldsSha512>;

template <>
struct JointMember<Algorithm::Sha224> : Sha256Member {
  using Sha256Member::Sha256Member;
};
template <>
struct JointMember<Algorithm::Sha256> : Sha256Member {
  using Sha256Member::Sha256Member;
};
template <>
struct JointMember<Algorithm::Sha384> : Sha512Member {
  using Sha512Member::Sha512Member;
};
template <>
struct JointMember<Algorithm::Sha512> : Sha512Member {
  using Sha512Member::Sha512Member;
};

namespace joint_front {

// The bytes into every member: the whole blocks through K's kernel where it
// has a way here and every member can take them, all else through the
// members' own Adds.
template <typename K, typename... Member>
void Add(const std::uint8_t* data, std::uint32_t length, Member... member) {
  const auto kernel = Paths().Kernel<K>();
  if (kernel == nullptr || !(member.Joinable() && ...)) {
    (member.Add(data, length), ...);
    return;
  }
  add_together::Add<K::BlockBytes>(
      data, length,
      [&](const std::uint8_t* blocks, std::size_t count) {
        kernel(member.Hash()..., blocks, count);
      },
      member...);
}

template <typename K, std::uint32_t Block, Algorithm... Members>
void AddToContexts(const JointKernel<Block, Members...>& /*shape*/, EngineContexts& contexts,
                   const std::uint8_t* data, std::uint32_t length) {
  Add<K>(data, length, JointMember<Members>{contexts.Of<Members>()}...);
}

}  // namespace joint_front

// As the Adds of K's members of the same bytes into their contexts.
template <typename K>
void JointAdd(EngineContexts& contexts, const std::uint8_t* data, std::uint32_t length) {
  joint_front::AddToContexts<K>(K{}, contexts, data, length);
}
