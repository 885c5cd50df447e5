#pragma once
// What the modes that draw share about their GL context: the settings the command line and the
// device ask for, the note when desktop GL was passed over for ES, and the check that the
// picture fits what the context can draw.

#include <string>

#include "app/CommandLine.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/Window.h"

namespace snake::app {

engine::WindowSettings WindowSettingsFor(const Options& options, const engine::DeviceProfile& device);
// One line on stderr, prefixed with `who`, when the context fell back to ES.
void ReportFallback(const engine::Window& window, const char* who);
// Fails, with a one-line reason, when a width x height picture is larger than the context draws.
snake::Result<void> PictureFits(const engine::Window& window, int width, int height);

}  // namespace snake::app
