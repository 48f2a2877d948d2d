#pragma once

#include "cli/session.h"

// Hashes the files, directories (with --recursive) and standard input the
// command line names and writes their values, or with --compare which
// algorithm's value matches, in the order given.
void HashFiles(Session& session);
