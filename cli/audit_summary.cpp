#include "cli/audit_summary.h"

#include <string>

#include "cli/messages.h"

void WriteSummary(std::FILE* err, const AuditCounts& counts) {
  WriteMessage(err, Counted(counts.Listed, "file listed", "files listed") + ": " +
                        std::to_string(counts.Ok) + " OK, " + std::to_string(counts.Changed) +
                        " changed, " + std::to_string(counts.Missing) + " missing, " +
                        std::to_string(counts.New) + " new, " + std::to_string(counts.Moved) +
                        " moved, " + std::to_string(counts.Unreadable) + " unreadable");
  if (counts.DuplicateLines > 0) {
    WriteMessage(err,
                 Warning(counts.DuplicateLines, "line is a duplicate", "lines are duplicates"));
  }
  if (counts.ImproperLines > 0) WriteMessage(err, ImproperLines(counts.ImproperLines));
}
