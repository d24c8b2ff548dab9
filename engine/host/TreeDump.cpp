/*
 * Turns the running node tree into one JSON object with the scene name, the time and a flat list
 * of nodes. The walk starts at the roots and goes depth first, so a parent comes before its
 * children and the hierarchy is read from the paths. For each live component a fresh visitor
 * collects the declared fields into an object, which is then moved into the node's entry.
 */
#include "engine/host/TreeDump.h"

#include <nlohmann/json.hpp>

#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// A braced list of numbers becomes a JSON array, so (3, 4) is written as [3,4].
nlohmann::json vec(Vec2 v) { return {v.x, v.y}; }
nlohmann::json vec(Vec3 v) { return {v.x, v.y, v.z}; }

// Writes declared fields as JSON; lists become arrays.
class DumpVisitor : public FieldVisitor {
 public:
  nlohmann::json fields = nlohmann::json::object();

  // The visitor interface hands out mutable references, but these overrides only read them, so a
  // dump leaves the components unchanged.
  void field(const char* name, int& v) override { put(name, v); }
  void field(const char* name, float& v) override { put(name, v); }
  void field(const char* name, double& v) override { put(name, v); }
  void field(const char* name, bool& v) override { put(name, v); }
  void field(const char* name, std::string& v) override { put(name, v); }
  void field(const char* name, Vec2& v) override { put(name, vec(v)); }
  void field(const char* name, Vec3& v) override { put(name, vec(v)); }
  void field(const char* name, Color& v) override { put(name, {v.r, v.g, v.b, v.a}); }
  void asset(const char* name, const Asset* v) override {
    // A missing asset is written as null, so the field still shows up in the dump.
    put(name, v ? v->describe() : nlohmann::json());
  }
  void shown(const char* name, const nlohmann::json& v) override { put(name, v); }
  // Neither the name nor the value is recorded, in a list or outside one.
  void secret(const char*, std::string&) override {}
  using FieldVisitor::field;

 protected:
  void refField(const char* name, Object* target, bool alive,
                const std::function<void(Object*)>&) override {
    nlohmann::json value;
    // The alive flag is checked before the target is touched. A dead or empty reference, or a
    // target that is neither node nor component, stays null.
    if (target && alive) {
      if (auto* node = dynamic_cast<Node*>(target)) value = node->path();
      else if (auto* component = dynamic_cast<Component*>(target))
        value = component->node().path() + ":" + component->typeName();
    }
    put(name, value);
  }
  void beginList(const char* name) override {
    // There is room for one open list: its items gather in list_ and reach the fields only at
    // endList.
    listName_ = name;
    list_ = nlohmann::json::array();
    inList_ = true;
  }
  void endList() override {
    inList_ = false;
    fields[listName_] = std::move(list_);
  }

 private:
  void put(const char* name, nlohmann::json value) {
    // Inside a list the item's name is dropped and only its order counts.
    if (inList_) list_.push_back(std::move(value));
    else fields[name] = std::move(value);
  }

  bool inList_ = false;
  std::string listName_;
  nlohmann::json list_;
};

void dumpNode(const Node& node, nlohmann::json& out) {
  nlohmann::json entry;
  entry["path"] = node.path();
  entry["name"] = node.name();
  entry["activeSelf"] = node.activeSelf();
  entry["activeInHierarchy"] = node.activeInHierarchy();
  nlohmann::json corners = nlohmann::json::array();
  // Corners are cut down to x and y; depth is left out.
  for (const Vec3& corner : node.rect().worldCorners()) corners.push_back(vec(corner.xy()));
  entry["corners"] = std::move(corners);
  entry["scale"] = vec(node.rect().localScale);
  entry["rotation"] = vec(node.rect().localEulerAngles);
  entry["alpha"] = CanvasGroup::effectiveAlpha(node);
  if (const Text* text = node.getComponent<Text>()) entry["text"] = text->text;
  nlohmann::json components = nlohmann::json::array();
  for (const auto& component : node.components()) {
    if (!component->alive()) continue;
    DumpVisitor visitor;
    component->visitFields(visitor);
    nlohmann::json item{{"type", component->typeName()}, {"fields", std::move(visitor.fields)}};
    // The key is present only for a disabled component, so a reader must take its absence as
    // enabled.
    if (!component->enabled()) item["enabled"] = false;
    components.push_back(std::move(item));
  }
  entry["components"] = std::move(components);
  // The entry is stored before the recursion, which is what puts a parent ahead of its children. A
  // dead child is skipped with its whole subtree.
  out.push_back(std::move(entry));
  for (const auto& child : node.children())
    if (child->alive()) dumpNode(*child, out);
}

}  // namespace

nlohmann::json TreeDump::dump(const Runtime& runtime) {
  nlohmann::json nodes = nlohmann::json::array();
  for (const Node* root : runtime.roots())
    if (root->alive()) dumpNode(*root, nodes);
  // With no scene loaded the name is an empty string, not null.
  return {{"scene", runtime.scene() ? runtime.scene()->name() : ""},
          {"time", runtime.time()},
          {"nodes", std::move(nodes)}};
}

}  // namespace engine
