// libFuzzer target for the value a user pastes to compare: whatever the
// text, nothing crashes or trips a sanitizer, and a value read from it,
// pasted again bare, reads the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sums/expected_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<std::string> hex =
      ParseExpectedValue(std::string_view(reinterpret_cast<const char*>(data), size));
  if (hex && ParseExpectedValue(*hex) != hex) std::abort();
  return 0;
}
