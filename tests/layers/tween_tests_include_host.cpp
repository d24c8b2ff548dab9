// Must not compile: the tween tests drive their scenes without the host layer.
#include "engine/host/Player.h"
