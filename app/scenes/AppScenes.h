#pragma once

#include <string>

// Registers every scene of the app with the scene manager.
void registerAppScenes();
// The scene the app opens with.
std::string firstSceneName();
