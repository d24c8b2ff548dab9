/*
 * Checks that a JSON fault is reported by line, column, path and message, and that comments pass
 * only when allowed.
 */
#include <gtest/gtest.h>

#include "engine/core/JsonProblem.h"

using engine::JsonProblem;

namespace {

// The column is where the parser stopped: the character it could not take, or
// the end of a token out of place.
TEST(JsonProblemTest, TellsWhereAndWhatWithoutTheText) {
  struct Case {
    const char* text;
    int line, column;
    const char* where;
    const char* what;
  };
  // Columns count characters from 1, not bytes. In the first row the bad 'q' is the 13th
  // character. In the row with "ä" and "é", the misplaced "b" ends at 13, though each accented
  // letter takes two bytes in UTF-8.
  const Case cases[] = {
      {R"({"a": "hush\q"})", 1, 13, "a", "invalid string: forbidden character after backslash"},
      {"{\"a\":\n  {\"b\": [1, 2, \"h\tush\"]}}", 2, 18, "a.b[2]",
       "invalid string: a control character must be escaped"},
      {"// note\n{\"a\": [{\"b\": nul}]}", 2, 17, "a[0].b", "invalid literal"},
      {R"({"a": 1e400})", 1, 11, "a", "a number too large to hold"},
      {R"({"ä": "é" "b": 1})", 1, 13, "ä", "unexpected string literal; expected '}'"},
      {R"([1, 2)", 1, 6, "[2]", "unexpected end of input; expected ']'"},
      {"", 1, 1, "", "unexpected end of input; expected '[', '{', or a literal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto problem = JsonProblem::find(c.text, /*comments=*/true);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->line, c.line);
    EXPECT_EQ(problem->column, c.column);
    EXPECT_EQ(problem->where(), c.where);
    // Compared whole, so a message that quoted the value, such as "hush", would fail.
    EXPECT_EQ(problem->what, c.what);
  }
}

TEST(JsonProblemTest, FindsNothingInJsonAndHonoursTheCommentRule) {
  EXPECT_FALSE(JsonProblem::find(R"({"a": [1, {"b": null}], "c": "\u00e9"})", false));
  EXPECT_FALSE(JsonProblem::find("/* a */ {\"a\": 1} // b", true));
  // The same leading comment passed above; only the flag differs.
  EXPECT_TRUE(JsonProblem::find("/* a */ {\"a\": 1}", false));
}

}  // namespace
