#pragma once

#include <string>

// What --help prints: the options, the algorithms of the table and the exit
// statuses.
std::string Usage();
