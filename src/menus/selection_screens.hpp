#pragma once
// The competition and challenge selection screens: five competition selectors that open the
// competition pop-up, nine challenge selectors of which the player highlights one, and the
// play button that starts the highlighted challenge board.

#include <string>

#include "platform/object.hpp"
#include "platform/runtime.hpp"

namespace vorlen::menus {

// One competition: its best score, or, while locked, the campaign board that unlocks it.
// The save file is read on the first update, after the scene has given the selector its
// values.
class QselectCompeticion final : public platform::Object {
    VORLEN_OBJECT(QselectCompeticion, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
    void onTap() override;
    void onDraw(platform::Canvas& canvas) override;
    bool setField(std::string_view name, const platform::Value& value) override;
    void describe(platform::FieldSink& sink) const override;

    double numNivel = 1;
    double nivelDesbloqueo = 5;
    double tipoJuego = 1;
    double numTipo = 1;
    double puntos = 0;
    double objetivoPuntos = 0;
    double desbloqueado = 1;
    double contador = 0;
    std::string textoD;
};

// Opens the competition pop-up at (0, 300) for competition `numero`: the match values
// `destino`, `tipoJuego`, `numTipo` and `objetivoPuntos` (the best score) are set first.
void openCompetition(platform::Runtime& rt, double numero, double tipoJuego, double numTipo,
                      double puntos);
// Whether the competition pop-up is open.
bool competitionMenuOpen(platform::Runtime& rt);

// One challenge board; the highlighted one shows at full opacity.
class Q_selectDesafio final : public platform::Object {
    VORLEN_OBJECT(Q_selectDesafio, platform::Object)
public:
    void onCreate() override;
    void onTap() override;
    bool setField(std::string_view name, const platform::Value& value) override;
    void describe(platform::FieldSink& sink) const override;

    double nivel = 1;
};

inline constexpr double kUnselectedOpacity = 0.6;

// Starts the highlighted challenge board with the challenge record as its target. The back
// key goes to the title.
class QbotonJugar final : public platform::Object {
    VORLEN_OBJECT(QbotonJugar, platform::Object)
public:
    void onCreate() override;
    void onTap() override;
    void onKey(platform::Key key) override;
    void onDraw(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;

    std::string destino;
    double record = 0;  // the challenge record, read at creation to be shown above the button
};

}  // namespace vorlen::menus
