#include "sums/checksums_beside.h"

#include "sums/sidecar_files.h"

std::vector<ChecksumFileSays> ChecksumsBeside(const std::string& filePath) {
  std::vector<ChecksumFileSays> found;
  for (const ChecksumFileCandidate& candidate : ChecksumFilesBeside(filePath)) {
    const ChecksumFileRole role =
        candidate.IsSidecar ? ChecksumFileRole::Sidecar : ChecksumFileRole::List;
    ListedValues listed = ValuesListedFor(candidate.Path, filePath, role);
    // A list that cannot be read may be about any file or none.
    if (listed.NamesFile() || (listed.Unreadable && candidate.IsSidecar))
      found.push_back({candidate.Path, role, std::move(listed)});
  }
  return found;
}

ChecksumFileSays ChosenChecksumFile(const std::string& checksumPath, const std::string& filePath) {
  return {checksumPath, ChecksumFileRole::Chosen,
          ValuesListedFor(checksumPath, filePath, ChecksumFileRole::Chosen)};
}
