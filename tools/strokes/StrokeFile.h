#pragma once

#include <string>

#include "app/writing/TracingStrokes.h"

// Writes authored strokes back into a folder of stroke files, in the layout
// the shipped files use (a stroke a line, its points wrapped), so that a file
// the tool rewrites reads like one written by hand.
class StrokeFile {
 public:
  // Replaces the strokes of HURUF in the file DIRECTORY/index.json names for it.
  static void writeLetter(const std::string& directory, char32_t huruf,
                          const TracingStrokeList& strokes);
  // Replaces the strokes of mark MARK (a name of Huruf::kTandaBacaNames) in
  // the marks' file, keeping the others.
  static void writeMark(const std::string& directory, const std::string& mark,
                        const TracingStrokeList& strokes);

  static std::string strokesText(const TracingStrokeList& strokes, const std::string& indent);
};
