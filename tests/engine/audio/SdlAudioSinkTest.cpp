#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/SdlAudioSink.h"
#include "support/audio/AudioFixtures.h"
#include "support/core/Program.h"

namespace {

using engine::AudioClip;
using engine::SdlAudioSink;

std::shared_ptr<const AudioClip> clipOf(const char* name, std::vector<int16_t> samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples = std::move(samples);
  return clip;
}

std::vector<int16_t> readSamples(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<int16_t> samples(bytes.size() / 2);
  std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
  return samples;
}

class SdlAudioSinkTest : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
};

// SDL's disk driver writes what the device would play into a file, at the pace a device would.
TEST_F(SdlAudioSinkTest, PlaysThroughSdlAndANewClipCutsTheOneBeforeShort) {
  testing_support::TempDir dir;
  const auto recording = dir.path() / "device.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  std::string reason;
  auto sink = SdlAudioSink::open(&reason);
  ASSERT_TRUE(sink) << reason;
  EXPECT_EQ(sink->driver(), "disk");

  constexpr size_t kLong = AudioClip::kSampleRate;  // a second
  constexpr size_t kShort = AudioClip::kSampleRate / 10;
  sink->play(clipOf("long", testing_support::steady(1111, kLong)));
  sink->play(clipOf("short", testing_support::steady(2222, kShort)));

  // Wait (at most ten seconds) for the device to have taken the short clip whole.
  auto countOf = [&](int16_t value) {
    const auto samples = readSamples(recording);
    return static_cast<size_t>(std::count(samples.begin(), samples.end(), value));
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (countOf(2222) < kShort && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  sink.reset();

  EXPECT_EQ(countOf(2222), kShort);
  // At most the device's buffer of the long clip was on its way when it was cut.
  EXPECT_LT(countOf(1111), kLong / 4);
}

TEST_F(SdlAudioSinkTest, WithoutADeviceThereIsNoSinkAndSdlsReason) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string reason;
  EXPECT_EQ(SdlAudioSink::open(&reason), nullptr);
  EXPECT_FALSE(reason.empty());
}

}  // namespace
