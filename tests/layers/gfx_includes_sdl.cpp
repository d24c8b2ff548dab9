// Must not compile: pixel data needs no SDL. <SDL.h> is found only through SDL's
// own include folder, which linking SDL adds (<SDL2/SDL.h> is open to everyone).
#include <SDL.h>
