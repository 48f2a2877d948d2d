#include "digest/crc32.h"

#include "digest/kernels/crc32_table.h"
#include "support/path_sweep.h"

#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace
