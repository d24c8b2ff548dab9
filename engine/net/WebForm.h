#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Text fields of an HTML form, kept in the order they were added, sent as
// application/x-www-form-urlencoded. Names and values are UTF-8.
class WebForm {
 public:
  using Field = std::pair<std::string, std::string>;

  WebForm() = default;
  WebForm(std::initializer_list<Field> fields) : fields_(fields) {}

  WebForm& add(std::string name, std::string value);
  const std::vector<Field>& fields() const { return fields_; }
  bool empty() const { return fields_.empty(); }

  // name=value pairs joined by '&', each part percent-encoded byte by byte.
  std::string encoded() const;
  static std::string encode(const std::string& text);

  static constexpr const char* kContentType = "application/x-www-form-urlencoded";

 private:
  std::vector<Field> fields_;
};

}  // namespace engine
