#pragma once
// The title scene Inicio: the main menu's buttons, the rate button and the decorations that
// play on the title.

#include "menus/navigation.hpp"
#include "platform/object.hpp"
#include "platform/runtime.hpp"

namespace vorlen::menus {

// The campaign; offers the sign-in under the menu while the player is not signed in.
class Qcampa final : public MenuButton {
    VORLEN_OBJECT(Qcampa, MenuButton)
public:
    Qcampa() : MenuButton("Qspr_botonCampa", "mapaMundi1") {}
    void onCreate() override;
};

inline constexpr double kInicioServicesX = 246, kInicioServicesY = 607;

// The competitions. The back key ends the game wherever this button stands.
class Qcompeticion final : public MenuButton {
    VORLEN_OBJECT(Qcompeticion, MenuButton)
public:
    Qcompeticion() : MenuButton("Qspr_botonCompeticion", "RoomCompeticion") {}
    void onKey(platform::Key key) override;
};

class QbotonDesafio final : public MenuButton {
    VORLEN_OBJECT(QbotonDesafio, MenuButton)
public:
    QbotonDesafio() : MenuButton("Qspr_botonDesafio", "roomDesafio") {}
};

class Qclasificacion final : public MenuButton {
    VORLEN_OBJECT(Qclasificacion, MenuButton)
public:
    Qclasificacion() : MenuButton("Qspr_botonClasificacion", "RoomPuntos") {}
};

// The help screen. On the grenade and scimitar pages, which it leads back from, the back key
// goes there too, as a phone's back button would.
class QbotonAyuda final : public MenuButton {
    VORLEN_OBJECT(QbotonAyuda, MenuButton)
public:
    QbotonAyuda() : MenuButton("Qspr_botonAyuda", "roomAyuda") {}
    void onKey(platform::Key key) override;
};

class QcreditosBoton final : public MenuButton {
    VORLEN_OBJECT(QcreditosBoton, MenuButton)
public:
    QcreditosBoton() : MenuButton("Qspr_botonCreditos", "Creditos") {}
};

// Opens the game's page for rating in the browser; never held back by a wipe, no cue.
class Qvotanos final : public platform::Object {
    VORLEN_OBJECT(Qvotanos, platform::Object)
public:
    void onCreate() override;
    void onTap() override;
};

// A gem that turns in place, half seen.
class QgemaInicio final : public platform::Object {
    VORLEN_OBJECT(QgemaInicio, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
    void describe(platform::FieldSink& sink) const override;

    double vel = 0;  // degrees a frame
};

// The friendly character of the title, in one of its looks.
class Qpersonaje final : public platform::Object {
    VORLEN_OBJECT(Qpersonaje, platform::Object)
public:
    void onCreate() override;
};

// A gem the keyboard plays with: the arrows roll it, space makes it jump, and it falls back
// onto the shelf at y 576.
class QgemaIntro final : public platform::Object {
    VORLEN_OBJECT(QgemaIntro, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
    void onKey(platform::Key key) override;
    void describe(platform::FieldSink& sink) const override;

    double gravedad = 0;  // vertical speed, pixels a frame, down positive
};

inline constexpr double kGemaIntroFloorY = 576;

// The steps of every start of the title, in order: the sound flag, a new seed from the clock,
// the title music, the one-time coin gift.
void startTitle(platform::Runtime& rt);

}  // namespace vorlen::menus
