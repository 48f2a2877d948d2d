#pragma once

// The audit's summary on standard error: what became of the listed files
// and of the others, and the lines that were no help.

#include <cstdio>

struct AuditCounts {
  int Listed = 0;
  int Ok = 0;
  int Changed = 0;  // a changed value, or a file written while it was read
  int Missing = 0;
  int New = 0;
  int Moved = 0;
  // Listed files that could not be opened or read, unlisted ones that could
  // not be read when they had to be, and what the walk could not look at.
  int Unreadable = 0;
  int DuplicateLines = 0;  // lines that repeat an algorithm of a file listed before
  int ImproperLines = 0;
};

// "3 files listed: 1 OK, 1 changed, 0 missing, 1 new, 0 moved, 0 unreadable",
// then a warning of each kind of line passed over.
void WriteSummary(std::FILE* err, const AuditCounts& counts);
