#pragma once
// How this program starts the engine: the game's types beside the engine's, and the bounds of the
// progress it stores. Every run, tool, benchmark and test of the game starts from this and adds
// its content, seed, data folder and screen.

#include "engine/loop/EngineStart.h"

namespace snake::app {

engine::EngineStart ProgramStart();

}  // namespace snake::app
