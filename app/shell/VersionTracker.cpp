/*
 * Builds the version line from the application's own data and puts it into the label once, at
 * awake; without a label nothing is written.
 */
#include "app/shell/VersionTracker.h"

#include "engine/core/Application.h"

std::string VersionTracker::versionLine() {
  return "Version: " + engine::Application::version() +
         (engine::Application::isDevelopmentBuild() ? " (Debug)" : "");
}

void VersionTracker::awake() {
  if (versionText) versionText->text = versionLine();
}

void VersionTracker::visitFields(engine::FieldVisitor& visitor) {
  visitor.field("versionText", versionText);
}
