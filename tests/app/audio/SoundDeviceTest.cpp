/*
 * Checks when a SoundDevice gives the program an audio output, and that what is played through it
 * reaches the device. The first test builds the object under combinations of window or headless,
 * SDL driver and sound setting, and looks at the global sink while the object lives and after it
 * is gone. The second runs the whole program as a separate process and measures the samples SDL's
 * disk driver wrote. The driver variable and the settings are shared by the whole process, so the
 * fixture puts them back after a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "ClipsList.h"
#include "app/audio/SoundDevice.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Settings.h"
#include "support/core/LogCapture.h"
#include "support/core/Program.h"

namespace {

class SoundDeviceTest : public ::testing::Test {
 protected:
  // Both outlive the test object: a driver name or a sound setting left behind would decide
  // whether a later test in this process gets a device.
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    engine::Settings::global().reset();
  }
};

TEST_F(SoundDeviceTest, OpensWhereTheRunWantsSoundAndADeviceIsThere) {
  struct Case {
    const char* what;
    bool headless;
    const char* driver;  // SDL_AUDIODRIVER, or nullptr
    bool sound;
    bool opens;
    const char* info;  // the one line logged, or nullptr for none
  };
  const Case cases[] = {
      {"a window", false, "dummy", true, true, nullptr},
      {"a window without a device", false, "no-such-driver", true, false,
       "No audio device, so the letters are not read aloud"},
      // Open, so that sound turned on during the run is heard; the speaker keeps quiet.
      {"a window with sound off", false, "dummy", false, true, nullptr},
      {"headless", true, nullptr, true, false, nullptr},
      {"headless, asked for a driver", true, "dummy", true, true, nullptr},
      {"headless, asked for a driver, sound off", true, "dummy", false, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A null driver has to remove the variable, or the value set by the case before would still be
    // there. The last argument of setenv() makes it replace an existing value.
    if (c.driver) setenv("SDL_AUDIODRIVER", c.driver, 1);
    else unsetenv("SDL_AUDIODRIVER");
    engine::Settings::global().set("app.sound", c.sound);
    testing_support::LogCapture log;
    {
      // The inner block ends the device's life before the check below, which expects its
      // destructor to have taken the sink away.
      const SoundDevice device(c.headless);
      EXPECT_EQ(engine::AudioOutput::global().sink() != nullptr, c.opens);
    }
    EXPECT_EQ(engine::AudioOutput::global().sink(), nullptr) << "closed with the run";
    if (c.info) {
      // An assertion and not an expectation, because the next line reads the first entry and there
      // may be none.
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_EQ(log.lines[0].type, engine::LogType::Info);
      EXPECT_TRUE(log.contains(c.info));
    } else {
      // The message after << is evaluated only when the check fails, so front() is not called on
      // an empty list.
      EXPECT_TRUE(log.lines.empty()) << log.lines.front().message;
    }
  }
}

// The whole way, from the lesson's reveal to the device: SDL's disk driver
// records what the program plays, at the pace of a real device.
TEST(ProgramSoundTest, RevealedLatinIsHeardFromTheDevice) {
  if (audio_test::listedClips().empty()) GTEST_SKIP() << audio_test::kNoClips;
  testing_support::TempDir dir;
  const auto recording = dir.path() / "device.raw";
  const auto script = dir.file("reveal.txt", "wait 1.6\ntap nextBtn\nwait 1.2\n");
  const auto result = testing_support::runProgram(
      "hijaiyah",
      "--headless --realtime --scene ReadingLesson --seed 7 --script '" + script.string() + "'",
      "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + recording.string() + "'");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.output.find("error:"), std::string::npos) << result.output;

  std::ifstream in(recording, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  // The recording is raw 16-bit samples, two bytes each. The division drops an odd byte at the
  // end, and the copy below takes exactly as many bytes as the samples hold.
  std::vector<int16_t> samples(bytes.size() / 2);
  std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
  // Loudness is counted and not just length, because a recording of pure silence has samples too.
  // abs() works on an int here, so even -32768 has a proper positive value.
  const auto loud =
      std::count_if(samples.begin(), samples.end(), [](int16_t s) { return std::abs(s) > 8000; });
  EXPECT_GT(loud, 100) << "of " << samples.size() << " samples recorded";
}

}  // namespace
