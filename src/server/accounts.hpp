#pragma once
// Anonymous players: an id and a secret token given at sign-in. The server keeps only the
// token's hash and compares hashes in constant time.

#include <string>

#include "platform/game_services.hpp"

namespace vorlen::server {

// Display names: at most this many characters (code points) of valid UTF-8, none of them a
// control character; leading and trailing spaces are dropped. The game's name screen holds
// names to the same bound.
inline constexpr size_t kNameMaxChars = platform::kPlayerNameMaxChars;

// A fresh random text of `bytes` random bytes in hex.
std::string randomHex(size_t bytes);
// SHA-256 of `text`, in hex.
std::string sha256Hex(const std::string& text);
// True when both texts are the same; the time taken does not depend on where they differ.
bool sameSecret(const std::string& a, const std::string& b);

// The name to keep for what the player chose; false with a reason when it cannot be kept.
bool cleanName(const std::string& chosen, std::string& name, std::string& reason);

}  // namespace vorlen::server
