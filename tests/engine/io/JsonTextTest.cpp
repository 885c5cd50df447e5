/*
 * Checks that JsonText writes malformed UTF-8 as U+FFFD, in values and in keys, so that the result
 * still parses as JSON.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/JsonText.h"

using namespace snake;

namespace {

struct Case {
  const char* what;
  std::string text;
  std::string written;  // the JSON string as written, quotes included
};

TEST(JsonText, WritesEveryByteThatIsNotUtf8AsAReplacementCharacter) {
  // EF BF BD is U+FFFD in UTF-8. The overlong slash yields two, one for each bad byte. The
  // literals are split before "b" because a hex escape would take it in as another digit.
  const Case cases[] = {
      {"valid text stays", "caf\xC3\xA9 \xE2\x9C\x93", "\"caf\xC3\xA9 \xE2\x9C\x93\""},
      {"a stray byte",
       "a\xff"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\""},
      {"a sequence cut short at the end", "a\xC3", "\"a\xEF\xBF\xBD\""},
      {"an overlong slash", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"a control character is escaped as before", "a\n", "\"a\\n\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(engine::JsonText(nlohmann::json(c.text)), c.written);
  }
}

TEST(JsonText, AKeyThatIsNotUtf8IsReplacedToo) {
  const std::string text = engine::JsonText(nlohmann::json{{"\xff\xfe", 1}}, 2);
  EXPECT_EQ(text, "{\n  \"\xEF\xBF\xBD\xEF\xBF\xBD\": 1\n}");
  EXPECT_TRUE(nlohmann::json::accept(text));
}

}  // namespace
