#pragma once

#include <cstddef>
#include <string>

// Posters that send reports to a receiver on 127.0.0.1 as fast as it answers,
// each on its own connection (kept alive, or a fresh one for every post),
// for a while, and what came of it.
class LoadRun {
 public:
  struct Plan {
    int port = 0;
    int clients = 32;
    double seconds = 60;
    bool keepAlive = true;
    size_t reportBytes = 200;  // the form's size
  };
  struct Figures {
    size_t answered = 0;  // 200 "stored"
    size_t failed = 0;    // any other outcome
    double seconds = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double perSecond() const { return seconds > 0 ? static_cast<double>(answered) / seconds : 0; }
  };

  // Runs PLAN; STOP_AFTER > 0 calls STOP once that many seconds have passed
  // (the posters go on until the plan's end, against whatever is left).
  static Figures run(const Plan& plan, double stopAfter = 0, void (*stop)(void*) = nullptr,
                     void* stopContext = nullptr);
  // A report form of about BYTES bytes, from poster CLIENT (its own device).
  static std::string report(int client, size_t bytes);
  // The request line, headers and BODY of one post.
  static std::string request(const std::string& body);
  // The "count" of the receiver's list, or -1.
  static long long storedCount(int port);
};
