#pragma once
// Every end of a match goes through one operation: open the end screen of the board's kind at
// (0, 300), unless an end screen already exists.

#include "platform/object.hpp"
#include "platform/runtime.hpp"

namespace vorlen::match {

enum class FinPartida { Campana = 1, Competicion = 2, Desafio = 3 };

// The kind by the scene's name: competition, else challenge, else campaign.
FinPartida finDeEscena(const platform::Runtime& rt);
// Opens the end screen of that kind at (0, 300); nothing while an end screen exists.
void abrirFinPartida(platform::Runtime& rt, FinPartida kind);
bool existeFinPartida(const platform::Runtime& rt);

// The family of the three end screens.
class QfinPartida : public platform::Object {
    VORLEN_OBJECT(QfinPartida, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
    void onDrawScreen(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;

    // Frames since it opened, up to the end of its fade-in.
    double contador = 0;

protected:
    static constexpr double kAparicion = 8;
    virtual FinPartida kind() const = 0;
};

// Campaign, competition and challenge end screens.
class QfinPartida1 final : public QfinPartida {
    VORLEN_OBJECT(QfinPartida1, QfinPartida)
protected:
    FinPartida kind() const override { return FinPartida::Campana; }
};
class QfinPartida2 final : public QfinPartida {
    VORLEN_OBJECT(QfinPartida2, QfinPartida)
protected:
    FinPartida kind() const override { return FinPartida::Competicion; }
};
class QfinPartida3 final : public QfinPartida {
    VORLEN_OBJECT(QfinPartida3, QfinPartida)
protected:
    FinPartida kind() const override { return FinPartida::Desafio; }
};

}  // namespace vorlen::match
