/*
 * Feeds JSON at and just past the reader's limits to ContentJson and compares the refusals, which
 * have to name the file, the entry and the limit. The table-driven test goes through refusal(),
 * which parses the text, reads one label from it and turns a ContentError into its message. The
 * other test loads real files, one too large and one that does not exist. kWording supplies the
 * phrases the messages are built from.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/content/ContentJson.h"
#include "support/core/Program.h"

namespace {

// The name of the content and its three kinds of failure. A message is the name, the file and one
// phrase: "the test table t.json is not usable: " and then the fault.
const ContentWording kWording{"the test table", "cannot be opened", "is not valid JSON",
                              "is not usable"};

// Counts pieces and not bytes: 32 times an Arabic letter is 64 bytes of UTF-8 but still 32
// characters, which is what the reading limit counts.
std::string repeated(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// The text of a message, or "" when the content was accepted.
std::string refusal(const std::string& text) {
  try {
    const ContentJson content = ContentJson::parse(text, "t.json", kWording);
    // parse() applies the limits on size, nesting, lists and strings in general. The tighter limit
    // of 32 characters applies only when a text is read as a label, so this call is needed to
    // reach it.
    content.label(content.document(), "reading", "");
    return "";
  } catch (const ContentError& e) {
    return e.what();
  }
}

// Content outside sane limits is refused with the file, the entry and the limit.
TEST(ContentJsonTest, ContentOutsideTheLimitsIsRefusedNamingTheEntryAndTheLimit) {
  // The sizes are chosen around the limits. The outer object is one level, so 15 lists inside it
  // make 16 and 16 make 17. The list of points has 1024 repeated entries and one last one, 1025 in
  // all. The nesting bomb is never closed, yet it is refused for its depth, and the oversized file
  // for its size although its string is too long as well.
  const struct {
    const char* what;
    std::string text;
    std::string message;  // "" when it is accepted
  } cases[] = {
      {"a reading at the limit", R"({"reading": ")" + std::string(32, 'a') + R"("})", ""},
      {"a reading of Arabic letters at the limit", R"({"reading": ")" + repeated("ب", 32) + R"("})",
       ""},
      {"a reading past the limit", R"({"reading": ")" + std::string(33, 'a') + R"("})",
       "t.json is not usable: reading is 33 characters long, more than the limit of 32 for a "
       "text on screen"},
      {"a huge string anywhere",
       R"({"reading": "a", "letters": [{"about": ")" + std::string(300000, 'x') + R"("}]})",
       "t.json is not usable: letters[0].about is 300000 bytes long, more than the limit of "
       "4096"},
      {"a note for authors at the limit",
       R"({"reading": "a", "about": ")" + std::string(4096, 'x') + R"("})", ""},
      {"a huge list",
       R"({"reading": "a", "points": [)" + repeated("[0.5, 0.5], ", 1024) + "[0.5, 0.5]]}",
       "t.json is not usable: points has 1025 entries, more than the limit of 1024"},
      {"nesting at the limit",
       R"({"reading": "a", "x": )" + repeated("[", 15) + repeated("]", 15) + "}", ""},
      {"nesting past the limit",
       R"({"reading": "a", "x": )" + repeated("[", 16) + repeated("]", 16) + "}",
       "t.json is not usable: it nests lists and objects deeper than the limit of 16 levels"},
      {"a nesting bomb", repeated("[", 100000), "deeper than the limit of 16 levels"},
      {"a file past the limit", R"({"reading": "a", "x": ")" + std::string(1 << 20, 'x') + R"("})",
       "t.json is not usable: the file is larger than the limit of 1048576 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = refusal(c.text);
    // An accepted text needs a check of its own: searching for an empty string succeeds in any
    // message and would let a refusal pass.
    if (c.message.empty()) EXPECT_EQ(message, "");
    else EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

TEST(ContentJsonTest, AFileTooLargeIsRefusedBeforeItIsRead) {
  testing_support::TempDir dir;
  const auto path = dir.file("big.json", "{\"x\": \"" + std::string(2 << 20, 'x') + "\"}");
  try {
    ContentJson::load(path.string(), kWording);
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), "the test table " + path.string() +
                                         " is not usable: the file is larger than the limit of "
                                         "1048576 bytes");
  }
  // A file that cannot be opened raises the same type of error as one that is refused, so a caller
  // needs a single catch.
  EXPECT_THROW(ContentJson::load((dir.path() / "none.json").string(), kWording), ContentError);
}

}  // namespace
