/*
 * Writes small WAV files into a temporary folder and loads them through AudioClip::load, comparing
 * the samples, name, length and peak that come back. Files already in the engine's format must
 * survive bit for bit, others only within a tolerance, since resampling changes values. Unusable
 * files must throw an AudioError whose message holds both the path and the reason.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "support/audio/AudioFixtures.h"
#include "support/core/Program.h"

namespace {

using engine::AudioClip;
using testing_support::TempDir;
using testing_support::writeWav;

TEST(AudioClipTest, KeepsTheEnginesOwnFormatSampleForSample) {
  TempDir dir;
  const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 5};
  writeWav(dir.path() / "ba-fatah.wav", samples);
  const auto clip = AudioClip::load((dir.path() / "ba-fatah.wav").string());
  EXPECT_EQ(clip->name, "ba-fatah");
  EXPECT_EQ(clip->samples, samples);
  // 32767 / 32768 would miss 1 by about 3e-5, far outside this tolerance.
  EXPECT_NEAR(clip->peak(), 1.0, 1e-9);
}

TEST(AudioClipTest, ConvertsOtherRatesAndStereoToMonoAtTheEnginesRate) {
  TempDir dir;
  // Half a second of stereo at 44.1 kHz, left and right alike.
  std::vector<int16_t> stereo;
  // One frame a turn, a value for each channel: 22050 frames at 44100 a second last 0.5 s, though
  // the vector holds 44100 values.
  for (int i = 0; i < 22050; ++i) stereo.insert(stereo.end(), {8000, 8000});
  writeWav(dir.path() / "stereo.wav", stereo, 44100, 2);
  const auto clip = AudioClip::load((dir.path() / "stereo.wav").string());
  EXPECT_NEAR(clip->seconds(), 0.5, 0.01);
  const int16_t middle = clip->samples[clip->samples.size() / 2];
  EXPECT_NEAR(middle, 8000, 80);
}

TEST(AudioClipTest, UnusableFilesNameTheFileAndTheReason) {
  TempDir dir;
  writeWav(dir.path() / "empty.wav", {});
  // What the fuzzer found: 37 bytes whose data chunk claims 1.7 GB, which SDL
  // would allocate before reading it; the same inside a RIFF file.
  const std::string fmt("fmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0", 24);
  // The size is little-endian, 0x65000001 or 1694498817 bytes, and one byte follows it. The
  // explicit length keeps the zeros, at the first of which a plain literal would end.
  const std::string claim("data\x01\0\0\x65\x46", 9);
  const std::string riff = "RIFF" + std::string("\xff\xff\xff\x7f", 4) + "WAVE" + fmt + claim;
  // 2^20 samples of two bytes are exactly 2097152 bytes, so the header alone takes the file over
  // the limit.
  writeWav(dir.path() / "long.wav", std::vector<int16_t>(1 << 20, 100));
  struct Case {
    std::string file;
    std::string reason;
  };
  const Case cases[] = {
      {(dir.path() / "gone.wav").string(), "there is no such file"},
      {dir.file("text.wav", "not a sound").string(), "it is not a WAV file"},
      {(dir.path() / "empty.wav").string(), "it holds no sound"},
      {dir.path().string(), "there is no such file"},
      {dir.file("claims.wav", "WAVE" + fmt + claim).string(), "a chunk of it runs past its end"},
      {dir.file("riff.wav", riff).string(), "a chunk of it runs past its end"},
      {(dir.path() / "long.wav").string(), "it is larger than 2097152 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      AudioClip::load(c.file);
      ADD_FAILURE() << "loaded";
    } catch (const engine::AudioError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("the sound " + c.file + " cannot be played"), std::string::npos)
          << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
}

}  // namespace
