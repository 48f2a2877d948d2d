#include "digest/crc32.h"

#include "digest/kernels/crc32_table.h"
#include "support/path_sweep.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>

#include "support/oracle.h"

namespace {

TEST(Crc32, CheckValueOfTheNineDigits) {
  path_sweep::ForEachChoice({Algorithm::Crc32}, [] {
    EXPECT_EQ(Crc32Add(0, "123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32Add(Crc32Add(0, "12345", 5), "6789", 4), 0xCBF43926u);
  });
}

TEST(Crc32, NoBytesLeaveTheValueAsItWas) {
  path_sweep::ForEachChoice({Algorithm::Crc32}, [] {
    EXPECT_EQ(Crc32Add(0, "", 0), 0u);
    EXPECT_EQ(Crc32Add(0xCBF43926u, "x", 0), 0xCBF43926u);
  });
}

TEST(Crc32, TableEntriesOfTheReflectedPolynomial) {
  EXPECT_EQ(Crc32Table[0], 0u);
  EXPECT_EQ(Crc32Table[1], 0x77073096u);
  EXPECT_EQ(Crc32Table[255], 0x2D02EF8Du);
}

// Two pieces' values joined give zlib's value of the whole, wherever the cut
// falls: empty pieces, one byte, around powers of two, and whole megabytes.
TEST(Crc32, JoiningTwoPiecesGivesTheValueOfTheWhole) {
  std::mt19937_64 rng(32);
  const oracle::Bytes message = oracle::RandomBytes(rng, (std::size_t{3} << 20) + 7);
  std::vector<std::pair<std::size_t, std::size_t>> cuts = {
      {0, 0}, {0, 1}, {1, 0}, {1, 1}, {5, 4}, {4096, 262144}, {262144, 262144}, {1, 3 << 20}};
  for (std::size_t bits = 0; bits < 22; ++bits) {
    for (const std::size_t length : {std::size_t{1} << bits, (std::size_t{1} << bits) - 1}) {
      if (length + 3 <= message.size()) cuts.push_back({3, length});
    }
  }
  for (int i = 0; i < 50; ++i)
    cuts.push_back({rng() % (message.size() / 2), rng() % (message.size() / 2)});
  for (const auto& [first, second] : cuts) {
    const std::uint8_t* data = message.data();
    const std::uint32_t a = Crc32Add(0, data, static_cast<std::uint32_t>(first));
    const std::uint32_t b = Crc32Add(0, data + first, static_cast<std::uint32_t>(second));
    EXPECT_EQ(Crc32Join(a, b, second), oracle::Crc32(data, first + second))
        << first << " + " << second;
  }
}

// Lengths no test can hold in memory, against zlib's own joining of values.
TEST(Crc32, JoiningOverLengthsOfManyGigabytes) {
  std::mt19937_64 rng(64);
  for (const std::uint64_t length :
       {std::uint64_t{1} << 32, (std::uint64_t{1} << 32) + 1, (std::uint64_t{5} << 30) + 12345,
        (std::uint64_t{1} << 62) + 3, ~std::uint64_t{0} >> 1}) {
    const auto first = static_cast<std::uint32_t>(rng());
    const auto second = static_cast<std::uint32_t>(rng());
    EXPECT_EQ(Crc32Join(first, second, length),
              crc32_combine64(first, second, static_cast<z_off64_t>(length)))
        << length;
  }
}

}  // namespace
