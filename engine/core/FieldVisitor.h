#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// A component declares its scene-set fields once, in visitFields(); the same
// declaration drives the handle remapping of instantiate() and the tree dump.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void field(const char* name, int& value) = 0;
  virtual void field(const char* name, float& value) = 0;
  virtual void field(const char* name, double& value) = 0;
  virtual void field(const char* name, bool& value) = 0;
  virtual void field(const char* name, std::string& value) = 0;
  virtual void field(const char* name, Vec2& value) = 0;
  virtual void field(const char* name, Vec3& value) = 0;
  virtual void field(const char* name, Color& value) = 0;
  // A shared picture or texture: shown by its description, never copied deeply.
  virtual void asset(const char* name, const Asset* value) = 0;
  // A value that is only shown, such as a table of records.
  virtual void shown(const char* name, const nlohmann::json& value) = 0;
  // A secret takes part in copies but never appears in a dump.
  virtual void secret(const char* name, std::string& value) = 0;

  template <class E>
  requires std::is_enum_v<E>
  void field(const char* name, E& value) {
    int asInt = static_cast<int>(value);
    field(name, asInt);
    value = static_cast<E>(asInt);
  }

  template <class T>
  requires std::is_base_of_v<Asset, T>
  void field(const char* name, std::shared_ptr<T>& value) { asset(name, value.get()); }

  template <class T>
  void field(const char* name, Ref<T>& ref) {
    refField(name, ref.raw() ? static_cast<Object*>(ref.raw()) : nullptr, static_cast<bool>(ref),
             [&ref](Object* target) { ref = Ref<T>(dynamic_cast<T*>(target)); });
  }

  template <class T>
  void field(const char* name, std::vector<Ref<T>>& refs) {
    beginList(name);
    for (auto& ref : refs) field(name, ref);
    endList();
  }

  template <class T>
  requires(!std::is_same_v<T, bool>) void field(const char* name, std::vector<T>& values) {
    beginList(name);
    for (auto& value : values) field(name, value);
    endList();
  }

 protected:
  // target is the handle's object (even if destroyed), alive whether it still exists.
  virtual void refField(const char* name, Object* target, bool alive,
                        const std::function<void(Object*)>& assign) = 0;
  // Fields reported between these belong to one list named NAME.
  virtual void beginList(const char* name) = 0;
  virtual void endList() = 0;
};

// A visitor that ignores everything but handles: the base for handle passes.
class RefVisitor : public FieldVisitor {
 public:
  void field(const char*, int&) override {}
  void field(const char*, float&) override {}
  void field(const char*, double&) override {}
  void field(const char*, bool&) override {}
  void field(const char*, std::string&) override {}
  void field(const char*, Vec2&) override {}
  void field(const char*, Vec3&) override {}
  void field(const char*, Color&) override {}
  void asset(const char*, const Asset*) override {}
  void shown(const char*, const nlohmann::json&) override {}
  void secret(const char*, std::string&) override {}
  using FieldVisitor::field;

 protected:
  void beginList(const char*) override {}
  void endList() override {}
};

}  // namespace engine
