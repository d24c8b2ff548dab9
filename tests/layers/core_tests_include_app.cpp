// Must not compile: a test of the core layer cannot see the app.
#include "app/reading/Huruf.h"
