#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// The words of praise a finished form gets (content/audio/praise.json): what
// the build has espeak-ng say, in the table's voice, into praise-CLIP.wav, and
// what the screen shows.
//   {"voice": "id", "speed": 140, "words": [{"clip": "hebat", "say": "Hebat!"}, ...]}
class PraiseWords {
 public:
  struct Word {
    std::string clip;
    std::string say;
  };

  std::string voice;
  int speed = 0;
  std::vector<Word> words;

  // Throws PraiseWordsError naming the file and what is wrong with it.
  static PraiseWords load(const std::string& path);
  static PraiseWords parse(const std::string& text, const std::string& source);
  static std::string defaultPath();
  // The clip the build made of WORD.
  static std::string clipPath(const Word& word);
};

class PraiseWordsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
