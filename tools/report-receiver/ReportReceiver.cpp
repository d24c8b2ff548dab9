#include "tools/report-receiver/ReportReceiver.h"

#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace {

void answer(httplib::Response& response, int status, const std::string& text) {
  response.status = status;
  response.set_content(text + "\n", "text/plain; charset=utf-8");
}

bool isFormType(const std::string& contentType) {
  const std::string expected = "application/x-www-form-urlencoded";
  return contentType.compare(0, expected.size(), expected) == 0 &&
         (contentType.size() == expected.size() || contentType[expected.size()] == ';');
}

// The limit of a listing; false for anything but a whole number in range.
bool parseLimit(const std::string& text, int& limit) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, limit);
  return error == std::errc() && at == end && limit >= 1 && limit <= ReportReceiver::kMaxLimit;
}

// A field fit for one line of the terminal: control characters become "?",
// and long text is cut.
std::string printable(const std::string& text) {
  constexpr size_t kMaxShown = 120;
  std::string shown = text.substr(0, kMaxShown);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text.size() > kMaxShown ? shown + "..." : shown;
}

}  // namespace

ReportReceiver::ReportReceiver(ReportStore& store) : store_(store) {
  server_.set_payload_max_length(ReportForm::kMaxBodyBytes);
  // Read through a content reader: the library's own form parsing stops at 8 KiB.
  server_.Post(kReportPath, [this](const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& reader) {
    receive(request, response, reader);
  });
  server_.Get(kListPath, [this](const httplib::Request& request, httplib::Response& response) {
    list(request, response);
  });
  server_.set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        std::string what = "unknown failure";
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        std::fprintf(stderr, "hijaiyah-report-receiver: %s\n", what.c_str());
        answer(response, 500, "the report could not be handled: " + what);
      });
}

int ReportReceiver::bind(const std::string& host, int port) {
  if (port == 0) return server_.bind_to_any_port(host);
  return server_.bind_to_port(host, port) ? port : -1;
}

bool ReportReceiver::serve() { return server_.listen_after_bind(); }

void ReportReceiver::receive(const httplib::Request& request, httplib::Response& response,
                             const httplib::ContentReader& reader) {
  if (!isFormType(request.get_header_value("Content-Type")))
    return answer(response, 415, "a report is an application/x-www-form-urlencoded form");
  std::string body;
  bool tooLong = false;
  const bool complete = reader([&](const char* data, size_t length) {
    tooLong = body.size() + length > ReportForm::kMaxBodyBytes;
    if (!tooLong) body.append(data, length);
    return !tooLong;
  });
  // The library stops reading, too, at the payload limit; a body cut short
  // for another reason has no client left to read the answer.
  if (tooLong || !complete)
    return answer(response, 413,
                  "a report is at most " + std::to_string(ReportForm::kMaxBodyBytes) + " bytes");
  std::string problem;
  const auto form = ReportForm::parse(body, problem);
  if (!form) return answer(response, 400, "report refused: " + problem);
  const int64_t id = store_.add(*form);
  std::printf("report %lld from %s: %s\n", static_cast<long long>(id),
              printable(form->value("bundle_id")).c_str(),
              printable(form->value("error_type")).c_str());
  std::fflush(stdout);
  answer(response, 200, "stored report " + std::to_string(id));
}

void ReportReceiver::list(const httplib::Request& request, httplib::Response& response) {
  int limit = kDefaultLimit;
  if (request.has_param("limit") && !parseLimit(request.get_param_value("limit"), limit))
    return answer(response, 400,
                  "limit must be a whole number from 1 to " + std::to_string(kMaxLimit));
  nlohmann::ordered_json reports = nlohmann::ordered_json::array();
  for (const ReportStore::Stored& stored : store_.latest(limit)) {
    nlohmann::ordered_json entry = {{"id", stored.id}, {"received_at", stored.receivedAt}};
    for (size_t i = 0; i < ReportForm::kFieldCount; ++i)
      entry[ReportForm::kFields[i].name] = stored.form.values[i];
    reports.push_back(std::move(entry));
  }
  const nlohmann::ordered_json body = {{"count", store_.count()}, {"reports", std::move(reports)}};
  // Stored text was checked as UTF-8 on the way in; a file edited by hand may not be.
  response.set_content(
      body.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n",
      "application/json");
}
