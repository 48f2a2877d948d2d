#pragma once

// The checksum files that have something to say about a file: those beside
// it that name it (sums/sidecar_files.h chooses which are read), or one the
// user chose for it. Bounded as its parts are: at most MaxChecksumFiles
// files, each read as sums/listed_values.h bounds it, none waited on.

#include <string>
#include <vector>

#include "sums/listed_values.h"

struct ChecksumFileSays {
  std::string Path;
  ChecksumFileRole Role = ChecksumFileRole::List;
  ListedValues Listed;
};

// Those beside filePath that name it, and its sidecars that cannot be read,
// best first.
std::vector<ChecksumFileSays> ChecksumsBeside(const std::string& filePath);

// What the checksum file at checksumPath says about filePath, whatever it is.
ChecksumFileSays ChosenChecksumFile(const std::string& checksumPath, const std::string& filePath);
