#include "job/chunk_buffer.h"

#include <sys/mman.h>

#include <cstdlib>

namespace {
// A huge page on x86-64 (and arm64 with 4 KiB pages); elsewhere the
// alignment merely does no harm.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
static_assert(ChunkSize % kHugePage == 0);
}  // namespace

std::uint8_t* ChunkBuffer::Data() {
  if (!data_) {
    data_.reset(static_cast<std::uint8_t*>(std::aligned_alloc(kHugePage, ChunkSize)));
    if (hugePagesPreferred_) AdviseHugePages();
  }
  return data_.get();
}

void ChunkBuffer::PreferHugePages() {
  if (hugePagesPreferred_) return;
  hugePagesPreferred_ = true;
  AdviseHugePages();
}

void ChunkBuffer::AdviseHugePages() {
  if (data_) ::madvise(data_.get(), ChunkSize, MADV_HUGEPAGE);
}

void ChunkBuffer::Free::operator()(std::uint8_t* data) const { std::free(data); }
