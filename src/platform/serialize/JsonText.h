// JsonText: the one way the program parses JSON, from files and from replies alike.
// Every failure of the parser (bad syntax, a number out of range such as 1e999, a
// document nested too deeply) is caught and reported in one log line naming the source;
// the caller gets none and goes on.
// Depends on: nlohmann/json, the log. Does not: read files, or check the document's shape.
#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "platform/log/Log.h"

namespace rw {

struct JsonParseOptions {
  // Allow // and /* */ comments (the packaged asset files).
  bool comments = false;
  // False: the line gives only the byte position, not the parser's message, which
  // quotes the text (a settings file may hold a secret).
  bool quoteText = true;
  // Above 0: a document nested deeper is refused (copying or printing such a tree
  // recurses once per level).
  int maxDepth = 0;
  // Replies from outside are warnings; files of our own are errors.
  LogLevel level = LogLevel::Error;
  // Appended to the line, e.g. "; its settings are ignored".
  std::string_view consequence;
};

class JsonText {
 public:
  /// The parsed document, or none with one log line: "<source>: not valid JSON: <why>",
  /// or without the text "<source> is not valid JSON (at byte N)".
  static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view source,
                                             const JsonParseOptions& options = {});
};

}  // namespace rw
