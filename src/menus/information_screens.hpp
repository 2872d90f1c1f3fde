#pragma once
// The information screens: the credits, how to play, the grenade and scimitar pages and the
// test scene's gallery of the game's pieces. Their texts are drawn by the game in the
// device's language over language-free pictures, except the grenade and scimitar pages,
// whose backgrounds carry their words in both languages.

#include <string>

#include "menus/navigation.hpp"
#include "platform/object.hpp"

namespace vorlen::menus {

// A block of text in the device's language, one line per '\n' (or '|', for files), drawn
// outlined from its position in font `fuente`: `alineacion` 0 left, 1 centred, 2 right;
// `interlinea` pixels from line to line (0: the font's own); `color` 0 cream, 1 gold,
// 2 lilac, 3 white.
class textoMenu final : public platform::Object {
    VORLEN_OBJECT(textoMenu, platform::Object)
public:
    void onDraw(platform::Canvas& canvas) override;
    bool setField(std::string_view name, const platform::Value& value) override;
    void describe(platform::FieldSink& sink) const override;

    std::string es, en;
    double fuente = 1;
    double alineacion = 1;
    double interlinea = 0;
    double color = 0;
};

// The grenade page (frame 0 of the help-piece picture).
class QbotonGranada final : public MenuButton {
    VORLEN_OBJECT(QbotonGranada, MenuButton)
public:
    QbotonGranada() : MenuButton("Qspr_botonPiezas", "roomGranadas", 0) {}
    void onCreate() override;
};

// The scimitar page (frame 1 of the same picture).
class QbotonScimitar final : public MenuButton {
    VORLEN_OBJECT(QbotonScimitar, MenuButton)
public:
    QbotonScimitar() : MenuButton("Qspr_botonPiezas", "roomScimitar", 1) {}
    void onCreate() override;
};

// To the test scene; never held back by a wipe, no cue. Its picture is the scene's choice;
// it starts with the small test-scene badge.
class botonRoomPrueba final : public platform::Object {
    VORLEN_OBJECT(botonRoomPrueba, platform::Object)
public:
    void onCreate() override;
    void onTap() override;
};

// The test scene's gallery: every piece of the game with its game name and what it is, so
// that art and tints can be checked side by side.
class galeriaPiezas final : public platform::Object {
    VORLEN_OBJECT(galeriaPiezas, platform::Object)
public:
    void onDraw(platform::Canvas& canvas) override;
};

}  // namespace vorlen::menus
