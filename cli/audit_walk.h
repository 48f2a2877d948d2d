#pragma once

// The audit's walk: the files of the tree the list lacks. It runs beside
// the check of the listed files, so that it costs no time of its own.

#include <optional>
#include <string>
#include <vector>

#include "cli/audit_list.h"
#include "cli/run_stop.h"
#include "cli/tree_walk.h"

struct UnlistedFiles {
  struct File {
    std::string Path;  // from here
    std::string Name;  // as the list would hold it
  };
  std::vector<File> Files;
  // What could not be looked at (a dangling link, a folder that cannot be
  // read, a root that is no folder), by name, and why.
  std::vector<std::pair<std::string, std::string>> Unreadable;
};

struct WalkedTree {
  std::vector<std::string> Roots;  // the folders to walk
  const ListPlaces& Places;
  const AuditList& Listed;
  std::string OwnKey;  // the list's own name's key
  // The list itself (where a link leads to it, say) and standard output's
  // file.
  std::vector<FileIdentity> PassOver;
};

// Neither the list, nor another checksum file, nor an update's temporary
// file is unlisted: none of them is a file the list is about.
UnlistedFiles WalkUnlisted(const WalkedTree& tree, const RunStop& stop);
