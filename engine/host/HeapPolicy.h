#pragma once

namespace engine {

// What the program asks of the C library's heap, where it can be asked
// (glibc); elsewhere both do nothing. By default glibc raises the size above
// which a block gets pages of its own each time such a block is freed, so
// after the first canvas goes, pictures of a few hundred kilobytes land in the
// shared heap, and freeing them there leaves holes that the process keeps.
class HeapPolicy {
 public:
  // Blocks of 128 kB and more (pictures, canvases, label pixels) always get
  // pages of their own, which go back to the system when the block is freed.
  static void separateBigBlocks();
  // Gives the heap's free pages back to the system; for when a scene has gone.
  static void returnFreePages();
};

}  // namespace engine
