// Must not compile: the audio layer sits on the core alone and cannot see the UI.
#include "engine/ui/Canvas.h"
