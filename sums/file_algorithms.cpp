#include "sums/file_algorithms.h"

#include "digest/algorithm_names.h"

AlgorithmSet AlgorithmsOfChecksumFile(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  AlgorithmSet named;
  for (const AlgorithmInfo& info : Algorithms) {
    for (std::string_view known : info.ChecksumFileNames) {
      const bool ending = !known.empty() && known.front() == '.';
      const bool matches = ending ? name.size() > known.size() &&
                                        SameLetters(name.substr(name.size() - known.size()), known)
                                  : SameLetters(name, known);
      if (matches) named.Add(info.Id);
    }
  }
  return named;
}

LineAlgorithms AlgorithmsForChecksumFile(AlgorithmSet chosen, std::string_view path) {
  if (!chosen.Empty()) return {chosen, true};
  const AlgorithmSet named = AlgorithmsOfChecksumFile(path);
  if (named.Empty()) return {};
  return {named, true};
}
