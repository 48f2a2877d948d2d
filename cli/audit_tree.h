#pragma once

#include "cli/session.h"

// --audit and --update: the tree below a checksum file's folder (or the
// folders given) compared with the file's list. Listed files are checked as
// -c checks them, in the list's order ("NAME: CHANGED", "NAME: OK" with
// --verbose); files of the tree the list lacks are "NAME: NEW", or
// "OLD: MOVED to NEW" when they hold the value of a listed file that is
// gone; listed files not found are "NAME: MISSING". Unlisted files are read
// only when something listed is missing, or to update the list. The tree is
// walked while the listed files are read. Memory holds the listed names and
// values, the unlisted names, and the lines an update adds.
void AuditTree(Session& session);
