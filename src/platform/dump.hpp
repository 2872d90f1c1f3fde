#pragma once
// The state dump of the headless runner: one JSON document per dumped frame, with the match
// state, every object in creation order and the sounds started in the frame. The same seed and
// input always give the same bytes.

#include <string>

namespace vorlen::platform {

class Runtime;

std::string dumpState(const Runtime& runtime);

// JSON text of a string, quotes included.
std::string jsonString(const std::string& text);
// JSON text of a number: shortest exact form; null when not finite.
std::string jsonNumber(double value);

}  // namespace vorlen::platform
