// Compiles: the renderer links SDL, the control for the graphics layer's probe.
#include <SDL.h>
