/*
 * Routes each HTTP request to a handler that takes in a posted report or shows stored ones as JSON
 * or HTML. A report passes the media type check, the parser and the rate limiter, then waits in
 * writer_'s queue, and its answer comes later from the writer's thread. Reads go straight to
 * store_ and are answered before the handler returns. Both sides share store_, and shutdown has to
 * drain the writer while the server can still send.
 */
#include "tools/report-receiver/ReportReceiver.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "tools/report-receiver/ReportPage.h"

namespace {

using Response = HttpServer::Response;

Response waitAndRetry(int status, int seconds, const std::string& why) {
  Response response = HttpServer::text(status, why);
  response.headers.emplace_back("Retry-After", std::to_string(seconds));
  return response;
}

// Media types are case-insensitive, and parameters (a charset) may follow.
bool isFormType(const std::string& contentType) {
  // Cuts at the first ';' (without one, find gives npos and the whole text stays), drops the
  // blanks left at the end, then lowers the case, so "Application/X-WWW-Form-Urlencoded ;
  // charset=utf-8" matches. For text that is all blanks, npos + 1 wraps to 0 and the erase empties
  // it.
  std::string type = contentType.substr(0, contentType.find(';'));
  type.erase(type.find_last_not_of(" \t") + 1);
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return type == "application/x-www-form-urlencoded";
}

// A whole number from MIN to MAX, else nothing.
std::optional<int64_t> wholeNumber(const std::string& text, int64_t min, int64_t max) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // from_chars accepts no leading space or plus sign and reports overflow as an error; the test
  // against end refuses trailing text. With a range of 1 to 500, "20" gives 20, while "20x",
  // "+20", "0" and "501" give nothing.
  if (text.empty() || error != std::errc() || at != end || value < min || value > max)
    return std::nullopt;
  return value;
}

// Lower case only: an id written with A to F is refused.
bool isGroupId(const std::string& text) {
  return text.size() == 16 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

Response page(std::string html) {
  Response response;
  response.contentType = "text/html; charset=utf-8";
  response.body = std::move(html);
  response.headers.emplace_back("Content-Security-Policy", ReportPage::kPolicy);
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  return response;
}

// values[i] belongs to kFields[i], so the two must keep the same order. ordered_json writes keys
// in the order they were added, id and received_at first.
nlohmann::ordered_json reportJson(const ReportStore::Stored& stored) {
  nlohmann::ordered_json entry = {{"id", stored.id}, {"received_at", stored.receivedAt}};
  for (size_t i = 0; i < ReportForm::kFieldCount; ++i)
    entry[ReportForm::kFields[i].name] = stored.form.values[i];
  return entry;
}

}  // namespace

// server_ is declared last in the class, so the limiter and the writer its handler uses exist
// before the server does. The handler captures this, so the object has to stay where it was built.
ReportReceiver::ReportReceiver(ReportStore& store, Options options)
    : store_(store),
      limiter_(options.rate),
      writer_(store, options.retention),
      server_([this](const Request& request, Answer answer) { handle(request, answer); },
              options.limits) {}

int ReportReceiver::listen(const std::string& host, int port) { return server_.listen(host, port); }

// The order matters: once no new connections come in, finish() stores the queue and runs its
// callbacks while the server can still carry their answers. Stopping the server first would leave
// senders of stored reports without an answer.
void ReportReceiver::stop() {
  server_.stopAccepting();
  writer_.finish();
  // The last answers are queued on their connections; let them go out.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  server_.stop();
}

void ReportReceiver::handle(const Request& request, const Answer& answer) {
  try {
    const bool isGet = request.method == "GET" || request.method == "HEAD";
    // Tested ahead of the general method check, since this is the one path that takes POST.
    if (request.path == kReportPath) {
      if (request.method != "POST") return answer(HttpServer::text(405, "reports are POSTed"));
      return receive(request, answer);
    }
    if (!isGet) return answer(HttpServer::text(405, "only GET is served here"));
    if (request.path == kListPath) return list(request, answer);
    if (request.path == "/") return groupsPage(answer);
    const std::string groups = "/groups/";
    // rfind from position 0 can match only there, so this is a prefix test. The rest must be a
    // bare group id; anything else, such as an id with a slash after it, falls through to the 404.
    if (request.path.rfind(groups, 0) == 0 && isGroupId(request.path.substr(groups.size())))
      return groupPage(request, request.path.substr(groups.size()), answer);
    answer(HttpServer::text(404, "no such page"));
  } catch (const std::exception& e) {
    // The detail, such as a StoreError's text, goes to stderr; the client gets only a general
    // message.
    std::fprintf(stderr, "hijaiyah-report-receiver: %s\n", e.what());
    answer(HttpServer::text(500, "the request could not be handled"));
  }
}

void ReportReceiver::receive(const Request& request, const Answer& answer) {
  if (!isFormType(request.header("Content-Type")))
    return answer(HttpServer::text(415, "a report is an application/x-www-form-urlencoded form"));
  std::string problem;
  std::optional<ReportForm> form = ReportForm::parse(request.body, problem);
  if (!form) return answer(HttpServer::text(400, "report refused: " + problem));
  // Built before the form is moved into the queue below. Since parsing comes first, a malformed
  // post does not count against the sender's rate.
  const std::string sender = form->value("bundle_id") + " " + request.clientAddress;
  if (const auto wait = limiter_.take(sender))
    return answer(waitAndRetry(
        429, *wait,
        "too many reports from this device: try again in " + std::to_string(*wait) + " s"));
  // The callback holds its own copy of answer because it runs on the writer's thread, possibly
  // after this method has returned. When submit() returns false the callback is dropped without
  // being run, so the busy answer below is the only one given.
  const bool queued = writer_.submit(
      {std::move(*form), ReportStore::now()}, [answer](int64_t id, const std::string& why) {
        if (why.empty())
          return answer(HttpServer::text(200, "stored report " + std::to_string(id)));
        answer(waitAndRetry(503, 10, "the report could not be stored"));
      });
  if (!queued) answer(waitAndRetry(503, 1, "the receiver is busy: try again in 1 s"));
}

void ReportReceiver::list(const Request& request, const Answer& answer) {
  const auto limit = request.hasParam("limit") ? wholeNumber(request.param("limit"), 1, kMaxLimit)
                                               : std::optional<int64_t>(kDefaultLimit);
  if (!limit)
    return answer(HttpServer::text(
        400, "limit must be a whole number from 1 to " + std::to_string(kMaxLimit)));
  // 0 means a start at the newest report and is used only when the parameter is absent; a request
  // with before=0 is refused, since the accepted range starts at 1.
  const auto before = request.hasParam("before")
                          ? wholeNumber(request.param("before"), 1, INT64_MAX)
                          : std::optional<int64_t>(0);
  if (!before) return answer(HttpServer::text(400, "before must be a report id"));
  const std::string group = request.param("group");
  if (!group.empty() && !isGroupId(group))
    return answer(HttpServer::text(400, "group must be a group's id (16 hexadecimal digits)"));

  const ReportStore::Page found =
      store_.latest(*before, static_cast<int>(*limit), kPageBytes, group);
  nlohmann::ordered_json reports = nlohmann::ordered_json::array();
  for (const ReportStore::Stored& stored : found.reports) reports.push_back(reportJson(stored));
  // count covers the whole store, even when group narrows the list.
  nlohmann::ordered_json body = {{"count", store_.count()}, {"reports", std::move(reports)}};
  // Left out on the last page, so a client can go on until next is missing.
  if (found.next > 0) body["next"] = found.next;
  Response response;
  response.contentType = "application/json";
  // Stored text was checked as UTF-8 on the way in; a file edited by hand may not be.
  response.body = body.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  answer(std::move(response));
}

void ReportReceiver::groupsPage(const Answer& answer) {
  answer(page(ReportPage::groups(store_.groups(kGroupsShown), store_.count())));
}

void ReportReceiver::groupPage(const Request& request, const std::string& groupId,
                               const Answer& answer) {
  const auto before = request.hasParam("before")
                          ? wholeNumber(request.param("before"), 1, INT64_MAX)
                          : std::optional<int64_t>(0);
  if (!before) return answer(HttpServer::text(400, "before must be a report id"));
  // Asking for one id yields one group or none. An unknown id still gets an HTML page, built from
  // a null group, but with status 404.
  const std::vector<ReportStore::Group> found = store_.groups(1, groupId);
  const ReportStore::Page reports = store_.latest(*before, kGroupPageReports, kPageBytes, groupId);
  Response response =
      page(ReportPage::group(found.empty() ? nullptr : &found.front(), reports, groupId));
  if (found.empty()) response.status = 404;
  answer(std::move(response));
}
