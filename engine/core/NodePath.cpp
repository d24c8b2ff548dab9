/*
 * Resolves a text path to a node, or to an error that says why it could not, with separate rules
 * for bare names and for paths.
 */
#include "engine/core/NodePath.h"

#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
void collectActiveNamed(Node& node, const std::string& name, std::vector<Node*>& found) {
  // Leaving here skips the whole subtree, so starting from the roots only nodes active in the
  // hierarchy are collected.
  if (!node.activeSelf() || !node.alive()) return;
  if (node.name() == name) found.push_back(&node);
  for (const auto& child : node.children()) collectActiveNamed(*child, name, found);
}
}  // namespace

NodePath::Lookup NodePath::find(const Runtime& runtime, const std::string& path) {
  if (path.empty()) return {nullptr, "an empty node path"};
  const size_t slash = path.find('/');
  if (slash == std::string::npos) {
    std::vector<Node*> found;
    for (Node* root : runtime.roots()) collectActiveNamed(*root, path, found);
    if (found.size() == 1) return {found.front(), ""};
    if (found.empty()) return {nullptr, "no active node is named \"" + path + "\""};
    return {nullptr, std::to_string(found.size()) + " active nodes are named \"" + path +
                         "\"; give the path from the root"};
  }
  const std::string rootName = path.substr(0, slash);
  // Inactive nodes can be found this way. Roots may share a name, so a root without the rest of
  // the path does not end the search.
  for (Node* root : runtime.roots())
    if (root->alive() && root->name() == rootName)
      if (Node* node = root->find(path.substr(slash + 1))) return {node, ""};
  return {nullptr, "no node at path \"" + path + "\""};
}

}  // namespace engine
