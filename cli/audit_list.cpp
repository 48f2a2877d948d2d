#include "cli/audit_list.h"

namespace fs = std::filesystem;

namespace {

// Whether lines holds a line of line's algorithms before the last one.
bool Repeats(const std::vector<ChecksumLine>& lines, const ChecksumLine& line) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].Candidates == line.Candidates) return true;
  }
  return false;
}

}  // namespace

ListPlaces::ListPlaces(const std::string& listPath)
    : folder_(fs::path(listPath).parent_path().string()), here_(fs::current_path()) {
  if (folder_.empty()) folder_ = ".";
  base_ = (here_ / folder_).lexically_normal();
}

std::string ListPlaces::PathOf(const std::string& name) const {
  if (folder_ == "." || fs::path(name).is_absolute()) return name;
  return (fs::path(folder_) / name).string();
}

std::string ListPlaces::NameOf(const std::string& path) const {
  return (here_ / path).lexically_normal().lexically_relative(base_).string();
}

std::string ListPlaces::Key(const std::string& name) {
  return fs::path(name).lexically_normal().string();
}

std::vector<ChecksumLine> AuditList::FirstFilesForm() const {
  std::vector<ChecksumLine> form;
  if (Files.empty()) return form;
  for (const ChecksumLine& line : Files.front().Lines.Lines) {
    form.push_back(line);
    if (Repeats(form, line)) form.pop_back();
  }
  return form;
}

AuditList ReadAuditList(ChecksumList& list, const LineAlgorithms& allowed, char lineEnd,
                        const RunStop& stop, const std::string& ownKey) {
  AuditList audit;
  const auto take = [&](LineGroup& group) {
    const std::string key = ListPlaces::Key(group.Name());
    if (key == ownKey) return;
    const auto [known, added] = audit.ByKey.try_emplace(key, audit.Files.size());
    if (added) {
      audit.Files.push_back({LineGroup{}, std::nullopt});
    }
    for (std::size_t i = 0; i < group.Lines.size(); ++i) {
      LineGroup& lines = audit.Files[known->second].Lines;
      // A line asking another length of an algorithm the file's lines
      // want is checked on a read of its own.
      if (!lines.Add(group.Lines[i], group.LineNumbers[i])) {
        audit.Files.push_back({LineGroup{}, std::nullopt});
        audit.Files.back().Lines.Add(group.Lines[i], group.LineNumbers[i]);
        continue;
      }
      if (Repeats(lines.Lines, lines.Lines.back())) ++audit.Duplicates;
    }
  };
  audit.Read = list.ReadGroups(allowed, lineEnd, stop, take);
  return audit;
}
