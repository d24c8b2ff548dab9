// hijaiyah-crypt: the encryption helper on standard input and output. Secrets
// come only from the environment, so they never show in a process list.
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "app/crypto/Bytes.h"
#include "app/crypto/LumovaraHelper.h"
#include "app/shell/AppStartup.h"
#include "tools/common/ToolArguments.h"

namespace {

const char* const kUsage =
    "usage: hijaiyah-crypt VERB < input > output\n"
    "  encrypt-string   UTF-8 text in, Base64 out (one line)\n"
    "  decrypt-string   Base64 in, UTF-8 text out\n"
    "  encrypt-bytes    bytes in, ciphertext bytes out\n"
    "  decrypt-bytes    ciphertext bytes in, bytes out\n"
    "Secrets come from the environment: HIJAIYAH_PASS_PHRASE, HIJAIYAH_SALT_TEXT\n"
    "(byte verbs) and HIJAIYAH_STRING_SALT (string verbs, 26 hexadecimal digits).\n";

std::string readInput() {
  std::string input;
  char buffer[65536];
  size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) input.append(buffer, count);
  // fread gives 0 both at the end and on an error; only ferror tells them apart, so a broken read
  // isn't taken for short input.
  if (std::ferror(stdin)) throw std::runtime_error("cannot read standard input");
  return input;
}

void writeOutput(const std::string& output) {
  // Small output may sit in the buffer until the flush, so a full disk can show up only there;
  // both results count.
  if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() ||
      std::fflush(stdout) != 0)
    throw std::runtime_error("cannot write standard output");
}

// One byte per character in both directions, so binary input with zero bytes keeps its length.
Bytes toBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string toText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A trailing line break is the shell's, not Base64; blanks are kept for the "+" repair.
std::string withoutLineBreak(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

using Verb = std::function<std::string(const std::string& input)>;

const std::map<std::string, Verb>& verbs() {
  // encrypt-string adds a line break and decrypt-string strips it, so the one can be piped into
  // the other. The byte verbs add and strip nothing, since there a line break could be data.
  static const std::map<std::string, Verb> table = {
      {"encrypt-string",
       [](const std::string& in) { return LumovaraHelper::EncryptString(in) + "\n"; }},
      {"decrypt-string",
       [](const std::string& in) { return LumovaraHelper::DecryptString(withoutLineBreak(in)); }},
      {"encrypt-bytes",
       [](const std::string& in) { return toText(LumovaraHelper::EncryptBytes(toBytes(in))); }},
      {"decrypt-bytes",
       [](const std::string& in) { return toText(LumovaraHelper::DecryptBytes(toBytes(in))); }},
  };
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  AppStartup::prepare();
  // The empty syntax means there are no options: apart from --help and -h, something like
  // "--force" is a usage error.
  return ToolArguments::run(
      "hijaiyah-crypt", kUsage, argc, argv, {}, [](const ToolArguments& args) {
        // The verb is checked before any input is read, so a mistyped one fails at once instead of
        // waiting on the terminal.
        if (args.words().size() != 1) throw ToolArguments::UsageError("give one VERB");
        const auto found = verbs().find(args.words()[0]);
        if (found == verbs().end())
          throw ToolArguments::UsageError("unknown verb \"" + args.words()[0] + "\"");
        // All input is read and converted before the first byte goes out, so an exception from
        // either step leaves the output empty and ends with status 1.
        writeOutput(found->second(readInput()));
        return 0;
      });
}
