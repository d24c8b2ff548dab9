/*
 * Answers whether a letter's forms are available and hands them out, building missing ones through
 * makeForm on request.
 */
#include "app/writing/LetterTracingCollection.h"

#include <algorithm>

#include "app/writing/LetterTracing.h"

// The size test comes first, so the range never runs past a shorter vector.
bool LetterTracingCollection::complete() const {
  if (makeForm) return true;
  return static_cast<int>(letterTracing.size()) >= kFormCount &&
         std::all_of(
             letterTracing.begin(), letterTracing.begin() + kFormCount,
             [](const engine::Ref<LetterTracing>& form) { return static_cast<bool>(form); });
}

// Slots already filled are kept; a null from makeForm leaves the slot empty, so the next request
// calls it again.
LetterTracing* LetterTracingCollection::form(int k) {
  if (k < 0 || k >= kFormCount) return nullptr;
  const auto at = static_cast<size_t>(k);
  if (makeForm && letterTracing.size() < kFormCount) letterTracing.resize(kFormCount);
  if (at >= letterTracing.size()) return nullptr;
  if (!letterTracing[at] && makeForm) letterTracing[at] = makeForm(k);
  return letterTracing[at].get();
}
