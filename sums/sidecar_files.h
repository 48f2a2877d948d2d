#pragma once

// The checksum files that may list a file, chosen among the names of its
// folder: the file's own sidecars ("NAME.sha256", "NAME.DIGESTS"), then the
// folder's lists by their conventional names ("SHA256SUMS",
// "sha256sum.txt"), then any name holding "CHECKSUM" (Fedora's
// "...-CHECKSUM"), then other files with a checksum file's ending ("*.md5",
// "*.sfv"), each group in name order. Only the names are looked at, so a
// folder of any size costs one pass over its entries; at most
// MaxChecksumFiles are returned.

#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t MaxChecksumFiles = 32;

struct ChecksumFileCandidate {
  std::string Path;
  // Its name is the file's name with a checksum ending: it is for that file
  // alone, so a bare value in it stands for the file, and failing to read it
  // is worth saying.
  bool IsSidecar = false;
  bool operator==(const ChecksumFileCandidate&) const = default;
};

// filePath as the job opened it; candidates are in its folder, and the file
// itself is never one.
std::vector<ChecksumFileCandidate> ChecksumFilesBeside(const std::string& filePath);
