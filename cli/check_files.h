#pragma once

#include "cli/session.h"

// Reads each file the command line names (or standard input) as a checksum
// file and checks every file it lists, as sha256sum -c does, writing
// "name: OK" or "name: FAILED" per line and GNU's warnings at the end.
void CheckFiles(Session& session);
