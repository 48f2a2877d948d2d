#pragma once

// Loads and stores of words in a stated byte order, at any address. memcpy
// keeps unaligned access legal; compilers turn each into one move (and a
// byte swap where the order differs from the machine's).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace byte_order {

template <typename Word>
inline Word Load(const std::uint8_t* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

inline std::uint32_t ToFromLittle(std::uint32_t word) {
  return std::endian::native == std::endian::little ? word : __builtin_bswap32(word);
}
inline std::uint64_t ToFromLittle(std::uint64_t word) {
  return std::endian::native == std::endian::little ? word : __builtin_bswap64(word);
}
inline std::uint32_t ToFromBig(std::uint32_t word) {
  return std::endian::native == std::endian::big ? word : __builtin_bswap32(word);
}
inline std::uint64_t ToFromBig(std::uint64_t word) {
  return std::endian::native == std::endian::big ? word : __builtin_bswap64(word);
}

inline std::uint32_t LoadLittle32(const std::uint8_t* bytes) {
  return ToFromLittle(Load<std::uint32_t>(bytes));
}
inline std::uint64_t LoadLittle64(const std::uint8_t* bytes) {
  return ToFromLittle(Load<std::uint64_t>(bytes));
}
inline std::uint32_t LoadBig32(const std::uint8_t* bytes) {
  return ToFromBig(Load<std::uint32_t>(bytes));
}
inline std::uint64_t LoadBig64(const std::uint8_t* bytes) {
  return ToFromBig(Load<std::uint64_t>(bytes));
}

// Writes count words, each least significant byte first.
template <typename Word>
inline void StoreLittle(std::uint8_t* out, const Word* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Word word = ToFromLittle(words[i]);
    std::memcpy(out + sizeof word * i, &word, sizeof word);
  }
}

// Writes count words, each most significant byte first.
template <typename Word>
inline void StoreBig(std::uint8_t* out, const Word* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Word word = ToFromBig(words[i]);
    std::memcpy(out + sizeof word * i, &word, sizeof word);
  }
}

}  // namespace byte_order
