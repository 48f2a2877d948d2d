#pragma once

// What one checksum file says about one file: the lines that name it, read
// as the command line's -c reads them (sums/checksum_line.h), inside PGP
// clear-signed armour too (sums/clear_signed.h). Reading never waits on the
// file and is bounded: only a regular file is read, a FIFO or a folder is
// unreadable; it is read line by line, so that memory stays small whatever
// its size; every line of its first WholeListBytes is read, and past them
// reading stops once the file is named (a published list names a file on
// one line, or in one place of each section), and at MaxListBytes.

#include <cstddef>
#include <string>
#include <vector>

#include "sums/checksum_line.h"

inline constexpr std::size_t WholeListBytes = std::size_t{4} << 20;
inline constexpr std::size_t MaxListBytes = std::size_t{64} << 20;

// How a checksum file stands to the file it is read for.
enum class ChecksumFileRole {
  // Found in the file's folder: its lines name files relative to it.
  List,
  // The file's own ("NAME.sha256"): a value alone on a line stands for the
  // file, a line names it by its name alone (some carry the path the file
  // was built at), and every line that cannot be read is taken to be about it.
  Sidecar,
  // Chosen by the user for the file, from wherever it was saved: a value
  // alone stands for the file, and a line names it by its name alone.
  Chosen,
};

struct ListedValues {
  // Could not be opened or read, or is no regular file.
  bool Unreadable = false;
  // The lines naming the file, in the file's order; each one's Name is as
  // the line spells it.
  std::vector<ChecksumLine> Lines;
  // Lines about the file that hold no value that can be read (a value of
  // no algorithm's length, say).
  int ImproperLines = 0;
  // The algorithms, as the checksum file names them, of lines about the
  // file in an algorithm the program lacks ("BLAKE2B"), each once.
  std::vector<std::string> Uncheckable;

  bool NamesFile() const { return !Lines.empty() || ImproperLines > 0 || !Uncheckable.empty(); }
};

// filePath as the job opened it. The algorithms a line may stand for come
// from the checksum file's name (sums/file_algorithms.h), and in a list with
// "# SHA512 HASH" headers (Gentoo's .DIGESTS) from the header above the line.
// Lines in an algorithm we lack (under such a header, in a list named after
// it, with its tag) are noted in Uncheckable.
ListedValues ValuesListedFor(const std::string& checksumPath, const std::string& filePath,
                             ChecksumFileRole role);
