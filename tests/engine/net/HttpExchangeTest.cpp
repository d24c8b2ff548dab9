/*
 * Sets an HttpExchange's byte counts by hand, one table row at a time, and checks both progress
 * figures before and after finish().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/HttpExchange.h"

using engine::HttpExchange;

namespace {

struct ProgressCase {
  const char* what;
  size_t bodySize;
  uint64_t sent, received, expected;
  float progress;
  float receivedProgress;
};

TEST(HttpExchangeTest, ProgressCountsSendingAsTheFirstHalfOfAPostAndReceivedProgressOnlyTheAnswer) {
  const std::vector<ProgressCase> cases = {
      {"get, nothing yet", 0, 0, 0, 0, 0.0f, 0.0f},
      {"get, half the announced length", 0, 0, 500, 1000, 0.5f, 0.5f},
      {"get, 64 KiB of unknown length", 0, 0, 64 * 1024, 0, 0.5f, 0.5f},
      {"post, half sent", 1000, 500, 0, 0, 0.25f, 0.0f},
      {"post, sent, half received", 1000, 1000, 50, 100, 0.75f, 0.5f},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.what);
    HttpExchange exchange;
    // A row with a body becomes a Post, whose sending fills the first half: 500 of 1000 bytes sent
    // is 0.25, and all sent with 50 of 100 received is 0.5 + 0.25 = 0.75.
    if (c.bodySize) {
      exchange.method = HttpExchange::Method::Post;
      exchange.body.assign(c.bodySize, 'x');
    }
    exchange.bytesSent = c.sent;
    exchange.bytesReceived = c.received;
    exchange.bytesExpected = c.expected;
    EXPECT_FLOAT_EQ(exchange.progress(), c.progress);
    EXPECT_FLOAT_EQ(exchange.receivedProgress(), c.receivedProgress);
    // Finishing must give exactly 1, whatever the byte counts reached.
    exchange.finish(200, "");
    EXPECT_EQ(exchange.progress(), 1.0f);
    EXPECT_EQ(exchange.receivedProgress(), 1.0f);
  }
}

}  // namespace
