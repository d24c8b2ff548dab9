// The string helper against the same work done with bare libcrypto calls
// (PBKDF2, AES-256-CBC, Base64), timed in turn within each iteration, so the
// ratio column reads as the helper's overhead.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/diag/LumovaraHelper.h"
#include "engine/core/Settings.h"

namespace {

const std::string kKey = "Bench1Key2Abc";
const unsigned char kSalt[13] = {0x3a, 0x7f, 0x0c, 0x91, 0xe2, 0xb4, 0x5d,
                                 0x68, 0xa0, 0xc3, 0xf7, 0x1e, 0x29};

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

void configure() {
  engine::Settings::global().set("crypto.passPhrase", kKey);
  engine::Settings::global().set("crypto.stringSalt", "3a7f0c91e2b45d68a0c3f71e29");
}

void deriveRaw(unsigned char material[48]) {
  PKCS5_PBKDF2_HMAC(kKey.data(), static_cast<int>(kKey.size()), kSalt, sizeof kSalt, 1000,
                    EVP_sha1(), 48, material);
}

std::string cipherRaw(const std::string& input, int encrypt) {
  unsigned char material[48];
  deriveRaw(material);
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, material, material + 32, encrypt);
  std::string output(input.size() + 16, '\0');
  auto* out = reinterpret_cast<unsigned char*>(output.data());
  int first = 0, last = 0;
  EVP_CipherUpdate(context.get(), out, &first, reinterpret_cast<const unsigned char*>(input.data()),
                   static_cast<int>(input.size()));
  EVP_CipherFinal_ex(context.get(), out + first, &last);
  output.resize(static_cast<size_t>(first + last));
  return output;
}

std::string encryptRaw(const std::string& utf16) {
  const std::string ciphertext = cipherRaw(utf16, 1);
  std::string text((ciphertext.size() + 2) / 3 * 4 + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                     reinterpret_cast<const unsigned char*>(ciphertext.data()),
                                     static_cast<int>(ciphertext.size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::string decryptRaw(const std::string& base64) {
  std::string ciphertext(base64.size() / 4 * 3, '\0');
  const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(ciphertext.data()),
                                     reinterpret_cast<const unsigned char*>(base64.data()),
                                     static_cast<int>(base64.size()));
  ciphertext.resize(static_cast<size_t>(length) - (base64.ends_with("==")  ? 2
                                                   : base64.ends_with("=") ? 1
                                                                           : 0));
  return cipherRaw(ciphertext, 0);
}

template <typename Helper, typename Raw>
void compare(benchmark::State& state, Helper helper, Raw raw) {
  using Clock = std::chrono::steady_clock;
  double helperSeconds = 0, rawSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(helper());
    const auto middle = Clock::now();
    benchmark::DoNotOptimize(raw());
    const auto end = Clock::now();
    const double seconds = std::chrono::duration<double>(middle - start).count();
    helperSeconds += seconds;
    rawSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(seconds);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["helper_us"] = helperSeconds / iterations * 1e6;
  state.counters["raw_us"] = rawSeconds / iterations * 1e6;
  state.counters["ratio"] = helperSeconds / rawSeconds;
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// ASCII text, so its UTF-16LE form (the raw path's input) is each byte and a zero.
std::string asciiText(size_t size) { return std::string(size, 'k'); }
std::string utf16Of(const std::string& ascii) {
  std::string out;
  for (char c : ascii) out += {c, '\0'};
  return out;
}

void EncryptString(benchmark::State& state) {
  configure();
  const std::string text = asciiText(static_cast<size_t>(state.range(0)));
  const std::string utf16 = utf16Of(text);
  compare(
      state, [&] { return LumovaraHelper::EncryptString(text); },
      [&] { return encryptRaw(utf16); });
}

void DecryptString(benchmark::State& state) {
  configure();
  const std::string sealed =
      LumovaraHelper::EncryptString(asciiText(static_cast<size_t>(state.range(0))));
  compare(
      state, [&] { return LumovaraHelper::DecryptString(sealed); },
      [&] { return decryptRaw(sealed); });
}

BENCHMARK(EncryptString)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(DecryptString)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
