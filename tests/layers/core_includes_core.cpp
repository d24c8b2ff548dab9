// Compiles against the core layer alone: the control for the probes beside it.
#include "engine/core/RectTransform.h"
