/*
 * Parses text with nlohmann/json and turns a parser exception or too deep a nesting into one log
 * line and an empty optional. Excess depth raises no exception: the callback sets a flag, which is
 * tested once the parser returns.
 */
#include "platform/serialize/JsonText.h"

namespace rw {

namespace {

// "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
std::string Untagged(const char* what) {
  std::string s = what;
  if (auto p = s.find("] "); p != std::string::npos) s = s.substr(p + 2);
  return s;
}

}  // namespace

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string_view source,
                                              const JsonParseOptions& options) {
  std::string reason;
  try {
    bool tooDeep = false;
    nlohmann::json::parser_callback_t keep = nullptr;
    // With maxDepth 2, the 1 in [[1]] is reported at depth 2 and passes; in [[[1]]] it is at depth
    // 3 and the document is refused.
    if (options.maxDepth > 0)
      keep = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > options.maxDepth) tooDeep = true;
        return !tooDeep;  // nothing more is built once the document is refused
      };
    nlohmann::json j = nlohmann::json::parse(text, keep, true, options.comments);
    if (!tooDeep) return j;
    reason = "nested deeper than " + std::to_string(options.maxDepth) + " levels";
  } catch (const nlohmann::json::parse_error& e) {
    // The derived exceptions must be caught before json::exception, which would take them too and
    // has no byte position.
    reason = options.quoteText ? Untagged(e.what()) : "at byte " + std::to_string(e.byte);
  } catch (const nlohmann::json::out_of_range& e) {
    // A number beyond the range of a double, such as 1e999.
    reason = options.quoteText ? Untagged(e.what()) : "a number out of range";
  } catch (const nlohmann::json::exception& e) {
    reason = options.quoteText ? Untagged(e.what()) : "error " + std::to_string(e.id);
  }
  const std::string line = options.quoteText ? std::string(source) + ": not valid JSON: " + reason
                                              : std::string(source) + " is not valid JSON (" + reason + ")";
  Log::Write(options.level, line + std::string(options.consequence));
  return std::nullopt;
}

}  // namespace rw
