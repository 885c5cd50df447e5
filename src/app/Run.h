#pragma once

#include "app/CommandLine.h"

namespace snake::app {

// Sets up the services from the options, loads the scene and runs it. Returns the exit status.
int Run(const Options& options, const char* argv0);

}  // namespace snake::app
