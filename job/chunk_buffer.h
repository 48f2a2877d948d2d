#pragma once

#include <cstdint>
#include <memory>

// The job's buffer and read size: 4 MiB.
inline constexpr std::uint32_t ChunkSize = std::uint32_t{4} << 20;

// A read buffer of ChunkSize bytes, aligned to a huge page, so that the
// system can back it with huge pages once asked: a big file streaming
// through it then costs far fewer page faults and TLB misses. Not asked at
// once, since a small file would make a whole huge page resident.
class ChunkBuffer {
 public:
  // The buffer, allocated on first use; null when memory runs out.
  std::uint8_t* Data();
  // Only advice, given once, for the buffer now or when it is allocated.
  void PreferHugePages();

 private:
  void AdviseHugePages();

  struct Free {
    void operator()(std::uint8_t* data) const;
  };
  std::unique_ptr<std::uint8_t, Free> data_;
  bool hugePagesPreferred_ = false;
};
