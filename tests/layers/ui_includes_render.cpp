// Must not compile: the UI layer cannot see the renderer above it.
#include "engine/render/SdlRenderer.h"
