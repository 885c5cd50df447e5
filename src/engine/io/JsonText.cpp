/*
 * Dumps JSON with invalid UTF-8 replaced and non-ASCII characters left unescaped.
 */
#include "engine/io/JsonText.h"

namespace snake::engine {

std::string JsonText(const nlohmann::json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace snake::engine
