/*
 * Checks three pure text steps behind the receiver's pages: masking an error text into a group
 * title, hashing-free comparison of the ids made from titles, and escaping text for HTML. No
 * receiver or database is started, since the functions are called directly. The id is taken from
 * the title, so error texts that mask to one title share a group.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/report-receiver/ReportGroup.h"
#include "tools/report-receiver/ReportPage.h"

namespace {

TEST(ReportGroupTest, NumbersAddressesAndPathsAreMaskedInTheTitle) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Texture 12 x 40 too big at 0x7ffd1c", "Texture # x # too big at 0x…"},
      {"Texture 8 x 8 too big at 0x55AA10", "Texture # x # too big at 0x…"},
      {"cannot open /home/ana/.local/share/hijaiyah/progress.json: No such file",
       "cannot open …/progress.json: No such file"},
      {"at C:\\Users\\x\\app\\Letters.cpp:42", "at …/Letters.cpp:#"},
      {"timeout after 20.5 s (attempt 3)", "timeout after # s (attempt #)"},
      {"HTTP/1.1 503 Service Unavailable", "HTTP/# # Service Unavailable"},
      {"Huruf2 has no sprite", "Huruf2 has no sprite"},      // a digit inside a name stays
      {"<b>bold</b> and/or 1/2", "<b>bold</b> and/or #/#"},  // neither is a path
      {"خطأ ٣ في الحروف", "خطأ ٣ في الحروف"},
      {"", ""},
  };
  for (const auto& [type, title] : cases) {
    SCOPED_TRACE(type);
    EXPECT_EQ(ReportGroup::title(type), title);
  }
  // Both texts mask to "a #", so they must share an id. The id has 16 characters even for an empty
  // title.
  EXPECT_EQ(ReportGroup::id(ReportGroup::title("a 1")), ReportGroup::id(ReportGroup::title("a 2")));
  EXPECT_NE(ReportGroup::id("a #"), ReportGroup::id("b #"));
  EXPECT_EQ(ReportGroup::id("").size(), 16u);
}

TEST(ReportGroupTest, ALongTitleIsCutBetweenCharacters) {
  // A run of 0xD8 is not valid UTF-8: each byte opens a two-byte character that never ends. The
  // byte limit must hold for such text too.
  const std::string title = ReportGroup::title(std::string(300, 'a') + std::string(600, '\xd8'));
  EXPECT_LE(title.size(), ReportGroup::kTitleBytes);
  const std::string arabic = ReportGroup::title(std::string(1000, 'x') + "حرف");
  EXPECT_LE(arabic.size(), ReportGroup::kTitleBytes);
  // 511 bytes and a two-byte letter make 513. Keeping one byte of the letter would leave broken
  // UTF-8, so the whole letter goes.
  const std::string letters = ReportGroup::title(std::string(511, 'x') + "ح");
  EXPECT_EQ(letters, std::string(511, 'x'));  // the two bytes of ح do not fit
}

TEST(ReportGroupTest, TheAppVersionIsTheMiddleOfTheBundleId) {
  EXPECT_EQ(ReportGroup::appVersion("org.hijaiyah.app_1.0.0_ANDROID"), "1.0.0");
  // The name itself holds an underscore, so the version is what stands between the last two, not
  // the first two.
  EXPECT_EQ(ReportGroup::appVersion("org.my_app_2.1_PC"), "2.1");
  EXPECT_EQ(ReportGroup::appVersion("no-underscores"), "");
  EXPECT_EQ(ReportGroup::appVersion("one_part"), "");
}

TEST(ReportPageTest, EveryCharacterThatMeansMarkupIsEscaped) {
  EXPECT_EQ(ReportPage::escape("<script>alert('x' & \"y\")</script>"),
            "&lt;script&gt;alert(&#39;x&#39; &amp; &quot;y&quot;)&lt;/script&gt;");
  // The title carries an img tag and the version a b tag, so the two searches below tell which of
  // them was left unescaped.
  ReportStore::Group group{"0123456789abcdef", "<img src=x onerror=alert(1)>", 2, "a", "b", 1,
                           {"<b>1.0</b>"}};
  const std::string page = ReportPage::groups({group}, 2);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  // The title must still be shown in its escaped form; a page that dropped it would pass the
  // searches above.
  EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
}

}  // namespace
