// libFuzzer target for the value a user pastes to compare: whatever the
// text, nothing crashes or trips a sanitizer, and a value read from it,
// pasted again bare, reads the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "sums/expected_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<ExpectedValue> values =
      ParseExpectedValues(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const ExpectedValue& value : values) {
    const std::vector<ExpectedValue> again = ParseExpectedValues(value.Hex);
    if (again.size() != 1 || again[0].Hex != value.Hex) std::abort();
  }
  return 0;
}
