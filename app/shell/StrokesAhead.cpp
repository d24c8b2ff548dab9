/*
 * Counts updates, asks for the strokes on the tenth and then disables itself.
 */
#include "app/shell/StrokesAhead.h"

#include "app/writing/TracingStrokes.h"

void StrokesAhead::update() {
  if (++frames_ < kWaitFrames) return;
  TracingStrokes::shipped();
  setEnabled(false);
}
