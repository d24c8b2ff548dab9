#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A program started beside this one, its standard output (and, when asked,
// its standard error) on a pipe this one reads.
struct SpawnedProgram {
  pid_t pid = -1;
  int output = -1;

  struct Options {
    bool withErrors = true;  // standard error on the pipe too
    // Run in the child before the program: as this user and group when set
    // (a root process starting a server that refuses root), in this folder.
    bool switchUser = false;
    unsigned userId = 0;
    unsigned groupId = 0;
    std::string folder;
  };

  // WORDS[0] is the program's path. Throws std::runtime_error when it cannot start.
  static SpawnedProgram start(const std::vector<std::string>& words, const Options& options);
  // Reads the output to its end, waits for the program, and returns its exit
  // status (-1 when a signal ended it), with the output in OUTPUT.
  int finish(std::string& output);
};
