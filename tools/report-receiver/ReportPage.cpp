/*
 * Builds the two HTML pages of the report viewer as strings: the table of groups, and one group
 * with a page of its reports. Both start with head and end with kTail, and the text taken from
 * reports goes through escape just where it is put into the markup. Nothing here reads the store;
 * the caller passes in what is to be shown.
 */
#include "tools/report-receiver/ReportPage.h"

namespace {

constexpr const char* kStyle =
    "body{font:15px/1.4 system-ui,sans-serif;margin:24px;color:#222;background:#fafafa}"
    "h1{font-size:22px}table{border-collapse:collapse;width:100%;background:#fff}"
    "th,td{border-bottom:1px solid #ddd;padding:6px 8px;text-align:left;vertical-align:top}"
    "th{background:#eee}td.n{text-align:right}a{color:#0b57d0}"
    "section{background:#fff;border:1px solid #ddd;margin:12px 0;padding:8px 12px}"
    "pre{white-space:pre-wrap;word-break:break-word;margin:4px 0}dt{font-weight:600}"
    "dd{margin:0 0 6px 0}";

// Takes the plain title and escapes it itself; an already escaped one would show its entities.
std::string head(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
         ReportPage::escape(title) + "</title><style>" + kStyle + "</style></head><body>\n";
}

constexpr const char* kTail = "</body></html>\n";

std::string counted(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// An empty part shows as "?", so a group with reports of no known version still lists them: "" and
// "1.2" give "?, 1.2".
std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts)
    out += (out.empty() ? "" : ", ") + (part.empty() ? "?" : part);
  return out;
}

std::string groupRow(const ReportStore::Group& group) {
  return "<tr><td><a href=\"/groups/" + ReportPage::escape(group.id) + "\">" +
         ReportPage::escape(group.title) + "</a></td><td class=\"n\">" +
         std::to_string(group.count) + "</td><td>" + ReportPage::escape(group.firstSeen) +
         "</td><td>" + ReportPage::escape(group.lastSeen) + "</td><td class=\"n\">" +
         std::to_string(group.devices) + "</td><td>" + ReportPage::escape(joined(group.versions)) +
         "</td></tr>\n";
}

// The pre element keeps the line breaks of the values, and kStyle lets long lines wrap. The field
// names come from kFields, not from the report, so they go in unescaped.
std::string reportSection(const ReportStore::Stored& report) {
  std::string out = "<section><dl><dt>Report " + std::to_string(report.id) + "</dt><dd>received " +
                    ReportPage::escape(report.receivedAt) + "</dd>";
  for (size_t i = 0; i < ReportForm::kFieldCount; ++i)
    out += std::string("<dt>") + ReportForm::kFields[i].name + "</dt><dd><pre>" +
           ReportPage::escape(report.form.values[i]) + "</pre></dd>";
  return out + "</dl></section>\n";
}

}  // namespace

// Covers both kinds of quotes, so the result fits a quoted attribute as well as element text.
// Working byte by byte leaves UTF-8 intact, since the bytes of its longer characters never equal
// these ASCII ones. Apply it once only: a second pass would turn "&lt;" into "&amp;lt;".
std::string ReportPage::escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// REPORTS is a total supplied by the caller, while the number of groups is the length of the list,
// so a list cut by a limit shows the smaller number.
std::string ReportPage::groups(const std::vector<ReportStore::Group>& groups, int64_t reports) {
  std::string out = head("Error reports");
  out += "<h1>Error reports</h1>\n<p>" + counted(reports, "report", "reports") + " in " +
         counted(static_cast<int64_t>(groups.size()), "group", "groups") +
         ", the one seen last first.</p>\n";
  if (groups.empty()) return out + "<p>No reports yet.</p>\n" + kTail;
  out +=
      "<table><thead><tr><th>Error</th><th>Reports</th><th>First seen</th><th>Last seen</th>"
      "<th>Devices</th><th>App versions</th></tr></thead><tbody>\n";
  for (const ReportStore::Group& group : groups) out += groupRow(group);
  return out + "</tbody></table>\n" + kTail;
}

// GROUP may be null, which gives an "Unknown group" page without the summary line. That is why
// groupId is passed separately for the link to older reports.
std::string ReportPage::group(const ReportStore::Group* group, const ReportStore::Page& page,
                              const std::string& groupId) {
  const std::string title = group ? group->title : "Unknown group";
  std::string out = head(title);
  out += "<p><a href=\"/\">All groups</a></p>\n<h1>" + escape(title) + "</h1>\n";
  if (group)
    out += "<p>" + counted(group->count, "report", "reports") + " from " +
           counted(group->devices, "device", "devices") + ", first " + escape(group->firstSeen) +
           ", last " + escape(group->lastSeen) + ".</p>\n";
  for (const ReportStore::Stored& report : page.reports) out += reportSection(report);
  // A next of 0 means there is nothing older. The id is that of the last report shown, and latest
  // takes only ids below it, so the following page does not repeat that report.
  if (page.next > 0)
    out += "<p><a href=\"/groups/" + escape(groupId) + "?before=" + std::to_string(page.next) +
           "\">Older reports</a></p>\n";
  return out + kTail;
}
