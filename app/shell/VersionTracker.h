#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

// Writes "Version: " and the application's version into a label, with
// " (Debug)" in a development build.
class VersionTracker : public engine::ComponentOf<VersionTracker> {
 public:
  engine::Ref<engine::Text> versionText;

  void awake() override;
  void visitFields(engine::FieldVisitor& visitor) override;

  // The line the label shows.
  static std::string versionLine();
};
