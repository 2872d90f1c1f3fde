#pragma once
// Input scripts that tap the keys of the name pop-up's on-screen keyboard.

#include <stdexcept>
#include <string>
#include <vector>

#include "menus/player_name.hpp"

namespace vorlen::testing {

// Taps on the keys the labels name (a character key by its capital; "DEL", "SHIFT", "SPACE",
// "OK", "CANCEL"), one every third frame from `frame` on, as an input script.
inline std::string tapsOnNameKeys(long frame, const std::vector<std::string>& labels) {
    std::string script;
    for (const std::string& label : labels) {
        const menus::NameKey* key = nullptr;
        for (const menus::NameKey& k : menus::nameKeys()) {
            const bool named = (k.kind == menus::NameKey::Character && k.upper == label) ||
                               (k.kind == menus::NameKey::Delete && label == "DEL") ||
                               (k.kind == menus::NameKey::Shift && label == "SHIFT") ||
                               (k.kind == menus::NameKey::Space && label == "SPACE") ||
                               (k.kind == menus::NameKey::Ok && label == "OK") ||
                               (k.kind == menus::NameKey::Cancel && label == "CANCEL");
            if (named) key = &k;
        }
        if (key == nullptr) throw std::runtime_error("no key " + label);
        script += std::to_string(frame) + " tap " +
                  std::to_string(static_cast<int>((key->left + key->right) / 2)) + " " +
                  std::to_string(static_cast<int>((key->top + key->bottom) / 2)) + "\n";
        frame += 3;
    }
    return script;
}

}  // namespace vorlen::testing
