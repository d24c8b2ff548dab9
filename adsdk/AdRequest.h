#pragma once

#include <string>
#include <utility>
#include <vector>

namespace adsdk {

// What a load asks the network for. The app sends the default request: no
// keywords, no targeting.
class AdRequest {
 public:
  class Builder {
   public:
    Builder& addKeyword(std::string keyword) {
      keywords_.push_back(std::move(keyword));
      return *this;
    }
    AdRequest build() const { return AdRequest(keywords_); }

   private:
    std::vector<std::string> keywords_;
  };

  const std::vector<std::string>& keywords() const { return keywords_; }

 private:
  explicit AdRequest(std::vector<std::string> keywords) : keywords_(std::move(keywords)) {}
  std::vector<std::string> keywords_;
};

}  // namespace adsdk
