// Must not compile: the core layer cannot see the UI above it.
#include "engine/ui/Canvas.h"
