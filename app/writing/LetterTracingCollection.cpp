#include "app/writing/LetterTracingCollection.h"

#include <algorithm>

#include "app/writing/LetterTracing.h"

bool LetterTracingCollection::complete() const {
  return static_cast<int>(letterTracing.size()) >= kFormCount &&
         std::all_of(
             letterTracing.begin(), letterTracing.begin() + kFormCount,
             [](const engine::Ref<LetterTracing>& form) { return static_cast<bool>(form); });
}
