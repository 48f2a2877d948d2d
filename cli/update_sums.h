#pragma once

// A checksum file rewritten with lines dropped and lines added, replaced
// atomically: the new text goes to a temporary file in the checksum file's
// folder, is flushed to disk and renamed over it. On any failure (a full
// disk, a stop request, a read error) the checksum file stays byte for byte
// as it was and the temporary file is removed.

#include <set>
#include <string>
#include <vector>

#include "cli/session.h"
#include "sums/checksum_line.h"

struct SumsChanges {
  std::set<int> Dropped;            // line numbers, counted from 1 as the reader counts them
  std::vector<ChecksumLine> Added;  // written after the kept lines, in this order
};

// Every kept line is copied as it stands; added lines end as the file's
// first line does ("\r\n" or "\n"). False, the reason said on the session's
// standard error, when the file was left as it was.
bool UpdateChecksumFile(Session& session, const std::string& path, const SumsChanges& changes);
