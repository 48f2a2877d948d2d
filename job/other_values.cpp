#include "job/other_values.h"

std::uint8_t* OtherValues::Place(Algorithm a, std::uint32_t bytes) {
  const auto offset = static_cast<std::uint32_t>(bytes_.size());
  bytes_.resize(bytes_.size() + bytes);
  held_[IndexOf(a)] = {offset, bytes};
  return bytes_.data() + offset;
}

std::span<const std::uint8_t> OtherValues::Of(Algorithm a) const {
  const Held& held = held_[IndexOf(a)];
  return std::span<const std::uint8_t>(bytes_).subspan(held.Offset, held.Size);
}

void OtherValues::Clear() {
  held_.fill({});
  bytes_.clear();
}

std::string ValueText(const HashResults& results, const OtherValues& others, Algorithm a,
                      LetterCase letters) {
  if (InfoOf(a).InWindow) return RowValueText(results, a, letters);
  if (!results.HashDone) return {};
  const std::span<const std::uint8_t> value = others.Of(a);
  return DigestToHex(value.data(), static_cast<std::uint32_t>(value.size()), letters);
}
