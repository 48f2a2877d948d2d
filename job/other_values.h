#pragma once

// The values of the algorithms the window does not show, each as long as
// its run asked for. They are kept beside HashResults, which holds the
// window's rows in its own shape, and read with them by ValueText.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "digest/algorithms.h"
#include "job/digest_text.h"
#include "job/hash_results.h"

class OtherValues {
 public:
  // Room for a's value of `bytes` bytes, in place of any held; valid until
  // the next Place or Clear.
  std::uint8_t* Place(Algorithm a, std::uint32_t bytes);
  // a's value; empty while none is held.
  std::span<const std::uint8_t> Of(Algorithm a) const;
  void Clear();

 private:
  struct Held {
    std::uint32_t Offset = 0;
    std::uint32_t Size = 0;
  };
  std::array<Held, AlgorithmCount> held_{};
  std::vector<std::uint8_t> bytes_;
};

// The text of a's value in the letter case given, whichever of the two
// holds it; empty while results hold no finished values.
std::string ValueText(const HashResults& results, const OtherValues& others, Algorithm a,
                      LetterCase letters);
