#include "app/checksum_lookup.h"

ChecksumLookup::ChecksumLookup(QObject* parent) : QObject(parent) {}

ChecksumLookup::~ChecksumLookup() {
  if (thread_.joinable()) thread_.join();
}

void ChecksumLookup::Start(std::function<Found()> lookUp) {
  if (thread_.joinable()) thread_.join();
  {
    const std::lock_guard lock(mutex_);
    result_.reset();
  }
  thread_ = std::thread([this, lookUp = std::move(lookUp)] {
    Found found = lookUp();
    {
      const std::lock_guard lock(mutex_);
      result_ = std::move(found);
    }
    emit Done();
  });
}

std::optional<ChecksumLookup::Found> ChecksumLookup::Take() {
  const std::lock_guard lock(mutex_);
  std::optional<Found> taken = std::move(result_);
  result_.reset();
  return taken;
}
