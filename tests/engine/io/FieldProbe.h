/*
 * Gives loader tests a component to author in JSON and read back through its public members.
 * Registration ties each JSON key to a member pointer under the type name, so it has to run before
 * a scene that names the type is loaded.
 */
#pragma once
// A component with one field of every authored kind, for loader tests.

#include <string>

#include "FakeComponents.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Template.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneSettings.h"
#include "engine/services/Services.h"

namespace snake::io_test {

// Keep this order in step with the names given to EnumField: "Fast", third there, loads as the
// third enumerator.
enum class Mode : int { Off, Slow, Fast };

class FieldProbe : public engine::Component {
 public:
  float speed = 1.0f;  // constructor defaults stay unless authored
  // Being nonzero, this default shows up a loader that clears fields the scene does not author.
  int count = 3;
  bool flag = false;
  std::string label = "none";
  Vec3 offset{};
  ColorF tint{1, 1, 1, 1};
  engine::LayerMask mask{};
  Mode mode = Mode::Off;
  engine::Ref<engine::SceneObject> self;
  engine::Ref<engine::Transform> visual;
  engine::Ref<testing_support::HookRecorder> recorder;
  engine::List<engine::Ref<engine::SceneObject>> levels;
  engine::Template spawn;
};

inline void RegisterFieldProbe() {
  engine::services.types.Register<FieldProbe>("FieldProbe")
      .Group("General")
      .Field("speed", &FieldProbe::speed)
      .Field("count", &FieldProbe::count)
      .Field("flag", &FieldProbe::flag)
      .Field("label", &FieldProbe::label)
      .Field("offset", &FieldProbe::offset)
      .Field("tint", &FieldProbe::tint)
      .Field("mask", &FieldProbe::mask)
      .EnumField("mode", &FieldProbe::mode, {"Off", "Slow", "Fast"})
      .Field("self", &FieldProbe::self)
      .Field("visual", &FieldProbe::visual)
      .Field("recorder", &FieldProbe::recorder)
      .Field("levels", &FieldProbe::levels)
      .Field("spawn", &FieldProbe::spawn);
  // Registered along with the probe because its recorder field refers to a HookRecorder, which
  // scenes author by this name.
  engine::services.types.Register<testing_support::HookRecorder>("HookRecorder")
      .Field("label", &testing_support::HookRecorder::label);
}

}  // namespace snake::io_test
