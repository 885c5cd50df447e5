#pragma once
// The readers of outside data, each as one fuzz input: bytes in, and a check that what came out
// is sound. A reader may refuse an input with its own error; anything else (a crash, another
// exception, a broken promise below) aborts, which is what the fuzzer and the regression test
// look for.
//
//   scene file       parsed and built with the game's types, against the fixture content
//   store file       read from a data folder; either kept whole or moved aside untouched
//   input recording  parsed, written back and parsed again to the same events, then played
//   content folder   a JSON object of files ({"scene.json": {...}, "p1.json": {...}}) laid out as a
//                    content folder over the fixtures and the game's content; scene.json, whose
//                    prefabs may name the other files, each other and the game's own, is loaded
//                    and played for a few frames by the built-in player
//   font file        checked, and when trusted rasterised into an atlas of sound glyphs
//   sound file       its header read whole and as a stream's start; a clip held trusted is
//                    decoded by the mixer within its bound

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace snake::fuzz {

void SceneFileInput(const std::uint8_t* data, std::size_t size);
void StoreFileInput(const std::uint8_t* data, std::size_t size);
void InputRecordingInput(const std::uint8_t* data, std::size_t size);
void ContentFolderInput(const std::uint8_t* data, std::size_t size);
void FontFileInput(const std::uint8_t* data, std::size_t size);
void SoundFileInput(const std::uint8_t* data, std::size_t size);

// Aborts with the message when the condition does not hold.
void Check(bool condition, const std::string& message);

// A fresh folder named after `name` for one input to lay its files in, on a memory file system
// when there is one; each call makes another.
std::filesystem::path MakeScratchFolder(const std::string& name);

}  // namespace snake::fuzz
