// The encryption helper against the same work done straight with well-kept
// libraries: libcrypto for the key derivation, AES-256-CBC and Base64, iconv
// for UTF-16LE. Both are timed in turn within each iteration, so `ratio` reads
// as the helper's overhead; at 1 kB the 1,000 PBKDF2 rounds of the string
// operations dominate, at 1 MB the conversions and the cipher do.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/crypto/LumovaraHelper.h"
#include "app/shell/AppStartup.h"
#include "engine/core/Settings.h"

namespace {

// Times four operations, sealing and opening of text and of bytes, on generated input of two
// sizes. Each benchmark first calls configure() so that the helper's global settings carry the
// same key and salts as the constants the baseline reads directly. It then builds its input and
// checks the two sides against each other outside the timing, and hands both to compare() as
// callables. On the baseline side, text passes through convert(), a key derivation, cipherRaw()
// and Base64, and bytes only through a derivation and cipherRaw().
const std::string kKey = "Bench1Key2Abc";
const std::string kSaltText = "Bench3Salt4Text5Abcdefg";
// Must hold the same 13 bytes as the hex `crypto.stringSalt` in configure(), or the two sides
// derive different keys and the string checks fail.
const unsigned char kSalt[13] = {0x3a, 0x7f, 0x0c, 0x91, 0xe2, 0xb4, 0x5d,
                                 0x68, 0xa0, 0xc3, 0xf7, 0x1e, 0x29};

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

void configure() {
  AppStartup::prepare();
  engine::Settings::global().set("crypto.passPhrase", kKey);
  engine::Settings::global().set("crypto.saltText", kSaltText);
  engine::Settings::global().set("crypto.stringSalt", "3a7f0c91e2b45d68a0c3f71e29");
}

// ---- the baseline: library calls and nothing else ----

std::string convert(const char* to, const char* from, const std::string& input) {
  iconv_t converter = iconv_open(to, from);
  // Two output bytes per input byte is the worst case, ASCII turned into UTF-16LE. The way back
  // grows at most from 2 bytes to 3.
  std::string output(input.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  char* out = output.data();
  size_t outLeft = output.size();
  if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1))
    throw std::runtime_error("iconv failed");
  iconv_close(converter);
  // iconv lowers outLeft as it writes, so the difference is the length really produced.
  output.resize(output.size() - outLeft);
  return output;
}

// MATERIAL must hold at least 48 bytes: the first 32 are the AES key, the next 16 the CBC initial
// vector. ENCRYPT is 1 to seal and 0 to open.
std::string cipherRaw(const unsigned char* material, const std::string& input, int encrypt) {
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, material, material + 32, encrypt);
  // Padding adds 1 to 16 bytes when sealing, a whole block when the input already fills its last
  // one: 2016 bytes become 2032.
  std::string output(input.size() + 16, '\0');
  auto* out = reinterpret_cast<unsigned char*>(output.data());
  int first = 0, last = 0;
  EVP_CipherUpdate(context.get(), out, &first, reinterpret_cast<const unsigned char*>(input.data()),
                   static_cast<int>(input.size()));
  // The last block is written after what the update produced. When opening, this is where wrong
  // padding or a partial block shows up.
  if (EVP_CipherFinal_ex(context.get(), out + first, &last) != 1)
    throw std::runtime_error("decryption failed");
  output.resize(static_cast<size_t>(first + last));
  return output;
}

std::string stringCipherRaw(const std::string& input, int encrypt) {
  // The derivation is repeated on each call and never cached, so its rounds are part of every
  // timed baseline run.
  unsigned char material[48];
  PKCS5_PBKDF2_HMAC(kKey.data(), static_cast<int>(kKey.size()), kSalt, sizeof kSalt, 1000,
                    EVP_sha1(), 48, material);
  return cipherRaw(material, input, encrypt);
}

std::string encryptStringRaw(const std::string& text) {
  const std::string ciphertext = stringCipherRaw(convert("UTF-16LE", "UTF-8", text), 1);
  // Four characters for every three bytes begun, plus the NUL that EVP_EncodeBlock appends. For
  // 2032 bytes that is 2712 + 1; the returned length leaves the NUL out, and the resize drops it.
  std::string base64((ciphertext.size() + 2) / 3 * 4 + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()),
                                     reinterpret_cast<const unsigned char*>(ciphertext.data()),
                                     static_cast<int>(ciphertext.size()));
  base64.resize(static_cast<size_t>(length));
  return base64;
}

std::string decryptStringRaw(const std::string& base64) {
  std::string ciphertext(base64.size() / 4 * 3, '\0');
  const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(ciphertext.data()),
                                     reinterpret_cast<const unsigned char*>(base64.data()),
                                     static_cast<int>(base64.size()));
  if (length < 0) throw std::runtime_error("not Base64");
  // EVP_DecodeBlock counts the bytes that `=` stands for as data. 2712 characters ending in `==`
  // give 2034, cut to 2032; the extra two would break the cipher's multiple of 16.
  ciphertext.resize(static_cast<size_t>(length) - (base64.ends_with("==")  ? 2
                                                   : base64.ends_with("=") ? 1
                                                                           : 0));
  return convert("UTF-8", "UTF-16LE", stringCipherRaw(ciphertext, 0));
}

void sha1(const std::string& first, const unsigned char* second, size_t secondSize,
          unsigned char out[20]) {
  std::string input = first;
  input.append(reinterpret_cast<const char*>(second), secondSize);
  EVP_Digest(input.data(), input.size(), out, nullptr, EVP_sha1(), nullptr);
}

// The byte operations' derivation, two rounds of SHA-1 and the numbered blocks after them.
std::string bytesCipherRaw(const std::string& input, int encrypt) {
  unsigned char lastButOne[20];
  sha1(kKey, reinterpret_cast<const unsigned char*>(kSaltText.data()), kSaltText.size(),
       lastButOne);
  // Three digests of 20 bytes give 60, of which cipherRaw() reads 48. The key takes the first
  // digest and 12 bytes of the second; the vector takes the second's last 8 and the third's first
  // 8.
  unsigned char material[60];
  sha1("", lastButOne, 20, material);
  sha1("1", lastButOne, 20, material + 20);
  sha1("2", lastButOne, 20, material + 40);
  return cipherRaw(material, input, encrypt);
}

// ---- the comparison ----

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
    // Only the helper's time is reported as the iteration's time; the baseline shows up in the
    // counters alone.
    state.SetIterationTime(seconds);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["helper_us"] = helperSeconds / iterations * 1e6;
  state.counters["raw_us"] = rawSeconds / iterations * 1e6;
  state.counters["ratio"] = helperSeconds / rawSeconds;
  // Counts the size of the plain input, also for the decrypting benchmarks, whose sealed input is
  // longer.
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Mostly ASCII with a letter of two bytes now and then, as the app's texts are.
std::string sampleText(size_t size) {
  std::string text;
  while (text.size() < size) text += (text.size() % 64 == 0) ? "\xc3\xa9" : "k";
  text.resize(size);
  // The cut can split a two-byte letter: size 65 grows to 66 and loses the second byte. The lone
  // first byte is replaced, since iconv rejects incomplete UTF-8.
  if (static_cast<unsigned char>(text.back()) == 0xc3) text.back() = 'k';
  return text;
}

std::string sampleBytes(size_t size) {
  std::string bytes(size, '\0');
  // Keeps the low 8 bits; as 131 is odd, each run of 256 bytes holds every value once.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 + 7);
  return bytes;
}

void EncryptString(benchmark::State& state) {
  configure();
  const std::string text = sampleText(static_cast<size_t>(state.range(0)));
  // Equal output can be expected because key and vector both come from fixed inputs, with nothing
  // random in the result.
  if (LumovaraHelper::EncryptString(text) != encryptStringRaw(text))
    state.SkipWithError("the helper and the baseline disagree");
  compare(
      state, [&] { return LumovaraHelper::EncryptString(text); },
      [&] { return encryptStringRaw(text); });
}

void DecryptString(benchmark::State& state) {
  configure();
  const std::string text = sampleText(static_cast<size_t>(state.range(0)));
  const std::string sealed = LumovaraHelper::EncryptString(text);
  if (LumovaraHelper::DecryptString(sealed) != text || decryptStringRaw(sealed) != text)
    state.SkipWithError("the helper and the baseline disagree");
  compare(
      state, [&] { return LumovaraHelper::DecryptString(sealed); },
      [&] { return decryptStringRaw(sealed); });
}

void EncryptBytes(benchmark::State& state) {
  configure();
  const std::string plain = sampleBytes(static_cast<size_t>(state.range(0)));
  // Both forms of the input are made ahead, so neither side is charged for copying between string
  // and vector.
  const std::vector<uint8_t> bytes(plain.begin(), plain.end());
  const std::vector<uint8_t> sealed = LumovaraHelper::EncryptBytes(bytes);
  if (std::string(sealed.begin(), sealed.end()) != bytesCipherRaw(plain, 1))
    state.SkipWithError("the helper and the baseline disagree");
  compare(
      state, [&] { return LumovaraHelper::EncryptBytes(bytes); },
      [&] { return bytesCipherRaw(plain, 1); });
}

void DecryptBytes(benchmark::State& state) {
  configure();
  const std::string plain = sampleBytes(static_cast<size_t>(state.range(0)));
  const std::vector<uint8_t> sealed =
      LumovaraHelper::EncryptBytes(std::vector<uint8_t>(plain.begin(), plain.end()));
  const std::string sealedText(sealed.begin(), sealed.end());
  if (bytesCipherRaw(sealedText, 0) != plain) state.SkipWithError("the baseline cannot decrypt");
  compare(
      state, [&] { return LumovaraHelper::DecryptBytes(sealed); },
      [&] { return bytesCipherRaw(sealedText, 0); });
}

// Manual time is needed because compare() sets each iteration's time itself; the default clock
// would count both sides.
#define CRYPTO_BENCHMARK(name) \
  BENCHMARK(name)->Arg(1 << 10)->Arg(1 << 20)->UseManualTime()->Unit(benchmark::kMicrosecond)
CRYPTO_BENCHMARK(EncryptString);
CRYPTO_BENCHMARK(DecryptString);
CRYPTO_BENCHMARK(EncryptBytes);
CRYPTO_BENCHMARK(DecryptBytes);

}  // namespace

BENCHMARK_MAIN();
