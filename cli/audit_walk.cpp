#include "cli/audit_walk.h"

#include <cerrno>
#include <cstring>

#include "cli/update_sums.h"
#include "job/file_kind.h"
#include "sums/file_algorithms.h"

UnlistedFiles WalkUnlisted(const WalkedTree& tree, const RunStop& stop) {
  UnlistedFiles found;
  for (const std::string& root : tree.Roots) {
    const PathKind kind = KindOfPath(root, Links::Followed);
    if (!kind.Is(FileKind::Directory)) {
      const int error = kind.Error != 0 ? kind.Error : ENOTDIR;
      found.Unreadable.emplace_back(tree.Places.NameOf(root), std::strerror(error));
      continue;
    }
    // A listed file that cannot be looked at is said so by its check.
    const auto report = [&](const std::string& path, const std::string& reason) {
      std::string name = tree.Places.NameOf(path);
      if (!tree.Listed.Lists(ListPlaces::Key(name))) found.Unreadable.emplace_back(name, reason);
    };
    TreeWalk walk(root, report, tree.PassOver);
    while (!stop.Asked()) {
      std::optional<std::string> path = walk.Next();
      if (!path) break;
      std::string name = tree.Places.NameOf(*path);
      const std::string key = ListPlaces::Key(name);
      if (tree.Listed.Lists(key) || key == tree.OwnKey || !AlgorithmsOfChecksumFile(name).Empty() ||
          IsUpdateTemporary(name.substr(name.rfind('/') + 1)))
        continue;
      found.Files.push_back({std::move(*path), std::move(name)});
    }
  }
  return found;
}
