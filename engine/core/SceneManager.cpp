/*
 * Keeps scene builders in one process-wide map and passes load requests to the current Runtime.
 * Registering and looking up need no Runtime; loading asks for one through require().
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Made on first use, so a registration during another source file's static initialisation still
// finds a constructed map.
std::map<std::string, SceneManager::Builder>& registry() {
  static std::map<std::string, SceneManager::Builder> builders;
  return builders;
}
}  // namespace

void SceneManager::registerScene(const std::string& name, Builder builder) {
  // Registering a name again replaces its builder.
  registry()[name] = std::move(builder);
}

bool SceneManager::isRegistered(const std::string& name) { return registry().count(name) > 0; }

const SceneManager::Builder* SceneManager::builder(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : &it->second;
}

// The names come out sorted, as the map keeps them.
std::vector<std::string> SceneManager::sceneNames() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : registry()) names.push_back(name);
  return names;
}

void SceneManager::loadScene(const std::string& name) { Runtime::require().requestSceneLoad(name); }

std::string SceneManager::activeSceneName() {
  Runtime* runtime = Runtime::current();
  return runtime && runtime->scene() ? runtime->scene()->name() : std::string();
}

}  // namespace engine
