// hijaiyah-crypt run as a process, next to this test program in the build folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CryptoTestSupport.h"
#include "support/core/Program.h"

using crypto_test::kPassPhrase;
using crypto_test::kSaltText;
using crypto_test::kStringSaltHex;
using crypto_test::ScopedEnvironment;

namespace {

namespace fs = std::filesystem;

// What one run left behind: the exit code, or -1 when the process did not exit normally, and the
// two output streams kept apart.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives the tool valid secrets through environment variables, which the child process inherits,
// and a temporary folder for its streams. Tests change one thing from there.
class CryptToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = testing_support::buildDirectory() / "hijaiyah-crypt";
    ASSERT_TRUE(fs::exists(tool_)) << tool_ << " is not built";
    setSecret("HIJAIYAH_PASS_PHRASE", kPassPhrase);
    setSecret("HIJAIYAH_SALT_TEXT", kSaltText);
    setSecret("HIJAIYAH_STRING_SALT", kStringSaltHex);
  }
  // The guard is kept until the fixture is destroyed, so the variable holds for the whole test.
  // Being on the heap, a guard stays where it is when the vector grows.
  void setSecret(const std::string& name, const std::optional<std::string>& value) {
    environment_.push_back(std::make_unique<ScopedEnvironment>(name, value));
  }

  // Input and output go through files, so zero bytes, line ends and invalid UTF-8 reach the tool
  // unchanged, which a command line could not do.
  Outcome run(const std::string& arguments, const std::string& input) {
    const fs::path in = dir_.path() / "in", out = dir_.path() / "out", err = dir_.path() / "err";
    // The temporary stream is closed at the end of the statement, so the input is complete on disk
    // before the tool is started.
    std::ofstream(in, std::ios::binary) << input;
    // Paths are quoted for the shell but the arguments are not, so that one string can hold
    // several of them, as in "encrypt-string extra".
    const std::string command = "'" + tool_.string() + "' " + arguments + " < '" + in.string() +
                                "' > '" + out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code, so it has to be unpacked. A process ended
    // by a signal has no exit code and gives -1, which matches none of the expected values.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
  }

 private:
  fs::path tool_;
  testing_support::TempDir dir_;
  std::vector<std::unique_ptr<ScopedEnvironment>> environment_;
};

TEST_F(CryptToolTest, StringsGoToBase64AndBack) {
  const Outcome encrypted = run("encrypt-string", "Salām سلام");
  EXPECT_EQ(encrypted.status, 0) << encrypted.err;
  // A fixed text and not just a round trip: a change to the key derivation or the encoding would
  // still decrypt its own output, but no longer give this one. The 44 characters stand for 32
  // bytes, two cipher blocks.
  EXPECT_EQ(encrypted.out, "q8Nx0/8D29dunELz8S2QCtN4stR7DcBw6jXUjrZSk2g=\n");

  // The line end after the Base64 text is not part of it, and here it is a carriage return and a
  // newline. The decrypted text comes back with no newline added.
  const Outcome decrypted =
      run("decrypt-string", "q8Nx0/8D29dunELz8S2QCtN4stR7DcBw6jXUjrZSk2g=\r\n");
  EXPECT_EQ(decrypted.status, 0) << decrypted.err;
  EXPECT_EQ(decrypted.out, "Salām سلام");
}

TEST_F(CryptToolTest, BytesRoundTripExactly) {
  // The length is given because the text starts with a zero byte and would otherwise be empty. Its
  // 15 bytes leave room for one byte of padding, so the ciphertext is exactly one block of 16.
  const std::string bytes("\0\x01\xff\n binary \r\n\0", 15);
  const Outcome encrypted = run("encrypt-bytes", bytes);
  ASSERT_EQ(encrypted.status, 0) << encrypted.err;
  EXPECT_EQ(encrypted.out.size(), 16u);

  const Outcome decrypted = run("decrypt-bytes", encrypted.out);
  EXPECT_EQ(decrypted.status, 0) << decrypted.err;
  EXPECT_EQ(decrypted.out, bytes);
}

TEST_F(CryptToolTest, ErrorsExitOneWithOneLineAndNoSecret) {
  struct Case {
    const char* verb;
    std::string input;
    const char* missingVariable;
    const char* expected;
  };
  // The inputs fail at successive steps: "YWJj" is proper Base64 but only 3 bytes, so it fails on
  // length, while 32 bytes of x are two whole blocks and get as far as the padding.
  const Case cases[] = {
      {"decrypt-string", "not base64", nullptr, "not valid Base64"},
      {"decrypt-string", "YWJj", nullptr, "multiple of 16"},
      {"decrypt-bytes", std::string(32, 'x'), nullptr,
       "the padding does not check out (a wrong key or a damaged ciphertext); this format has no "
       "integrity check"},
      {"encrypt-string", "\xff", nullptr, "not valid UTF-8"},
      {"encrypt-string", "a", "HIJAIYAH_STRING_SALT", "HIJAIYAH_STRING_SALT"},
      {"encrypt-bytes", "a", "HIJAIYAH_PASS_PHRASE", "HIJAIYAH_PASS_PHRASE"},
  };
  for (const Case& c : cases) {
    // Hides a variable that SetUp() has set. The guard ends with the loop round, so the next case
    // has its secrets back.
    std::optional<ScopedEnvironment> missing;
    if (c.missingVariable) missing.emplace(c.missingVariable, std::nullopt);
    const Outcome outcome = run(c.verb, c.input);
    EXPECT_EQ(outcome.status, 1) << c.verb;
    EXPECT_TRUE(outcome.out.empty()) << c.verb;
    EXPECT_TRUE(outcome.err.starts_with("hijaiyah-crypt: ")) << outcome.err;
    EXPECT_NE(outcome.err.find(c.expected), std::string::npos) << outcome.err;
    // The first newline has to be the last character, which means exactly one line.
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    for (const std::string& secret : {kPassPhrase, kSaltText, kStringSaltHex})
      EXPECT_EQ(outcome.err.find(secret), std::string::npos) << outcome.err;
  }
}

// Wrong arguments exit with 2 and show the usage, which sets them apart from the 1 of a run that
// failed. Asking for help is no error and exits with 0.
TEST_F(CryptToolTest, BadArgumentsShowUsage) {
  for (const char* arguments : {"", "encrypt", "encrypt-string extra", "--pass secret"}) {
    const Outcome outcome = run(arguments, "x");
    EXPECT_EQ(outcome.status, 2) << arguments;
    EXPECT_TRUE(outcome.err.starts_with("hijaiyah-crypt: ")) << outcome.err;
    EXPECT_NE(outcome.err.find("usage: hijaiyah-crypt VERB"), std::string::npos) << outcome.err;
  }
  EXPECT_EQ(run("--help", "").status, 0);
}

}  // namespace
