/*
 * Starts a program with fork and exec and collects what it prints through a pipe. start() returns
 * as soon as the child is forked; finish() must follow to drain the pipe, close it and reap the
 * child.
 */
#include "tools/common/SpawnedProgram.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

SpawnedProgram SpawnedProgram::start(const std::vector<std::string>& words,
                                     const Options& options) {
  std::vector<std::string> copy = words;
  // These point into the strings of copy, which must stay unchanged until exec; execv wants
  // writable words and a null at the end.
  std::vector<char*> argv;
  for (std::string& word : copy) argv.push_back(word.data());
  argv.push_back(nullptr);
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("no pipe for " + words.front());
  SpawnedProgram spawned;
  spawned.pid = fork();
  if (spawned.pid == 0) {  // only async-signal-safe calls until exec
    dup2(ends[1], STDOUT_FILENO);
    if (options.withErrors) dup2(ends[1], STDERR_FILENO);
    close(ends[0]);
    close(ends[1]);
    // Groups go first and the user last: once root is given up, the groups could no longer be
    // changed.
    if (options.switchUser &&
        (setgroups(0, nullptr) != 0 || setgid(options.groupId) != 0 || setuid(options.userId) != 0))
      _exit(126);
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    // start() has already returned in the parent, so a failed exec shows up as status 127 from
    // finish().
    _exit(127);
  }
  // While this process held a write end, finish() would never see the output end.
  close(ends[1]);
  if (spawned.pid < 0) {
    close(ends[0]);
    throw std::runtime_error("cannot start " + words.front());
  }
  spawned.output = ends[0];
  return spawned;
}

int SpawnedProgram::finish(std::string& output) {
  output.clear();
  char chunk[4096];
  ssize_t got;
  // Read before waiting: a child that filled the pipe would block and never exit.
  while ((got = read(this->output, chunk, sizeof chunk)) > 0)
    output.append(chunk, static_cast<size_t>(got));
  close(this->output);
  this->output = -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
