#pragma once
// Experience, player level and military rank. The level is never stored: it is worked out
// from the stored experience each time it is asked for.

#include <string_view>

#include "platform/ini_file.hpp"

namespace vorlen::progress {

// Levels 1 to 27 each have their own rank and insignia; every level from 28 on shares the
// last of both.
inline constexpr int kRankCount = 28;

// The experience needed to pass from a level to the next: the table for levels 1 to 27,
// 10000000 for any other value.
double QdevolverExperiencia(double nivel);

// The player level from the stored experience. It opens and closes the save file itself, so
// a caller asks for it before opening the file for its own reads, never in between.
double QdevolverNivel(platform::IniStore& saves);
// The same level from an experience given (the score server works it out from the matches it
// has verified, with no save file).
double levelForExperience(double exp);

// The rank name of a level; every level outside 1 to 27 has the name of the last rank. The
// two lists are separate names, not translations of each other.
std::string_view QdevolverRango(double nivel);
std::string_view QdevolverRangoIngles(double nivel);

// The insignia of a level in the strip of rank insignia: level 1 is frame 0. Levels past the
// last rank keep its insignia instead of wrapping round to the first.
int insigniaForLevel(double nivel);

}  // namespace vorlen::progress
