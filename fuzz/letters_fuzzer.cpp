// libFuzzer target for the letter table reader (content/letters.json): any text
// reads or fails with a LetterTableError naming the file and the entry.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/reading/LetterTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const LetterTable table =
        LetterTable::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    for (const LetterTable::Letter& letter : table.letters) table.indexOf(letter.name);
  } catch (const LetterTableError&) {
  }
  return 0;
}
