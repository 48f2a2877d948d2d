#include "app/checksum_lookup.h"

ChecksumLookup::ChecksumLookup(QObject* parent) : QObject(parent) {}

ChecksumLookup::~ChecksumLookup() {
  if (thread_.joinable()) thread_.join();
}

void ChecksumLookup::Start(std::function<FoundChecks()> lookUp) {
  if (thread_.joinable()) thread_.join();
  Take();
  thread_ = std::thread([this, lookUp = std::move(lookUp)] {
    Hand(lookUp());
    emit Done();
  });
}

void ChecksumLookup::Hand(FoundChecks found) {
  const std::lock_guard lock(mutex_);
  result_ = std::move(found);
}

std::optional<FoundChecks> ChecksumLookup::Take() {
  const std::lock_guard lock(mutex_);
  std::optional<FoundChecks> taken = std::move(result_);
  result_.reset();
  return taken;
}
