#include "sums/line_groups.h"

#include <utility>

bool LineGroup::Add(const ChecksumLine& line, int number) {
  if (!AskLengths(line, Settings)) return false;
  Lines.push_back(line);
  LineNumbers.push_back(number);
  Wanted = Wanted | line.Candidates;
  return true;
}

std::optional<LineGroup> LineGrouper::Add(const ChecksumLine& line, int number) {
  std::optional<LineGroup> ended;
  const bool joins = gathering_ && gathering_->Name() == line.Name &&
                     gathering_->Lines.size() < AlgorithmCount && gathering_->Add(line, number);
  if (joins) return ended;
  ended = std::exchange(gathering_, LineGroup{});
  gathering_->Add(line, number);
  return ended;
}

std::optional<LineGroup> LineGrouper::Finish() { return std::exchange(gathering_, std::nullopt); }
