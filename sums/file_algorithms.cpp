#include "sums/file_algorithms.h"

#include "sums/checksum_file_names.h"

AlgorithmSet AlgorithmsOfChecksumFile(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return ReadChecksumFileName(slash == std::string_view::npos ? path : path.substr(slash + 1))
      .Algorithms;
}

LineAlgorithms AlgorithmsForChecksumFile(AlgorithmSet chosen, std::string_view path) {
  if (!chosen.Empty()) return {chosen, true};
  const AlgorithmSet named = AlgorithmsOfChecksumFile(path);
  if (named.Empty()) return {};
  return {named, true};
}
