#pragma once

// Checksum lists published as PGP cleartext-signed messages: the lines come
// between "-----BEGIN PGP SIGNED MESSAGE-----" with its "Hash:" headers and
// "-----BEGIN PGP SIGNATURE-----", and a signed line that starts with a dash
// is written with "- " before it. Only the signed text is read out; the
// signature is skipped, never checked.

#include <optional>
#include <string_view>

class ClearSignedText {
 public:
  // The text that line holds for a checksum reader, or nothing for a line of
  // the armour or the signature. Lines of a file without armour pass as
  // they are. Feed every line, in order, without its line feed.
  std::optional<std::string_view> Next(std::string_view line);

 private:
  enum class Part { Plain, Headers, Signed, Signature };
  Part part_ = Part::Plain;
};
