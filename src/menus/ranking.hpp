#pragma once
// The ranking screen RoomPuntos and its leaderboards: the player's scores worked out from the
// save file and posted as the screen opens, the rank display, the button that opens the
// platform's own leaderboards, and the load of the challenge leaderboard into players.tyl.
// Every post, load and display goes through the game services only while they are available;
// otherwise it is skipped without a word.

#include <string>
#include <string_view>
#include <vector>

#include "platform/colour.hpp"
#include "platform/object.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/type_registry.hpp"

namespace vorlen::menus {

// Boards and competitions whose records count for the ranking: "Nivel0" .. "Nivel49" and
// "Competicion0" .. "Competicion49". Campaign boards from 50 on count for nothing.
inline constexpr int kRankedKeyCount = 50;
// Scores above this are shown in thousands: "123 K".
inline constexpr double kThousandsThreshold = 100000;
// The loader asks for these ranks of the challenge leaderboard.
inline constexpr int kFirstPlace = 1, kLastPlace = 50;

// A score of the ranking screen: worked out and posted at creation, drawn centred at its
// position in its colour with a 2-pixel black outline, font 1.
class RankingScore : public platform::Object {
    VORLEN_OBJECT(RankingScore, platform::Object)
public:
    void onDraw(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;
    // What is drawn: the score itself unless a type shortens it.
    virtual std::string texto() const;

    double puntos = 0;

protected:
    explicit RankingScore(platform::Colour colour) : colour_(colour) {}
    // Posts the score to a leaderboard while the services are available.
    void post(const std::string& leaderboard) const;

private:
    platform::Colour colour_;
};

// The campaign score: the stars of boards 0 to 49 times the player level; green.
class QtextoCampa final : public RankingScore {
    VORLEN_OBJECT(QtextoCampa, RankingScore)
public:
    QtextoCampa() : RankingScore({0, 255, 0}) {}
    void onCreate() override;
};

// The competition score: the records of competitions 0 to 49 times the player level; yellow,
// in thousands above 100000.
class QtextoCompeti final : public RankingScore {
    VORLEN_OBJECT(QtextoCompeti, RankingScore)
public:
    QtextoCompeti() : RankingScore({255, 255, 0}) {}
    void onCreate() override;
    std::string texto() const override;
};

// The challenge record; magenta.
class QtextoRango final : public RankingScore {
    VORLEN_OBJECT(QtextoRango, RankingScore)
public:
    QtextoRango() : RankingScore({255, 0, 255}) {}
    void onCreate() override;
};

// The player's rank: the insignia of the level, the rank name and the level, drawn on the
// screen. Posts the level at creation; the back key leads to the title.
class Qrangos final : public platform::Object {
    VORLEN_OBJECT(Qrangos, platform::Object)
public:
    void onCreate() override;
    void onDraw(platform::Canvas&) override {}
    void onDrawScreen(platform::Canvas& canvas) override;
    void onKey(platform::Key key) override;
    void describe(platform::FieldSink& sink) const override;

    double nivel = 1;
    std::string rango;
};

// Opens the platform's own leaderboards. It swings a quarter of a degree a frame between -10
// and 10 degrees; `fase` 1 swings it up, anything else down.
class Qranking final : public platform::Object {
    VORLEN_OBJECT(Qranking, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
    void onTap() override;
    void describe(platform::FieldSink& sink) const override;

    double fase = 0;
};

// Loads the top of the challenge leaderboard into the match state's `playername`,
// `playerid` and `playerscore`, then caches the names in players.tyl. `conexion` tells how
// far the load has come: -1 nothing (or an answer of another kind), 1 a leaderboard answer,
// 2 the challenge leaderboard's, 3 + i entry i read, -5 cached.
class comprobarLeaderBoards final : public platform::Object {
    VORLEN_OBJECT(comprobarLeaderBoards, platform::Object)
public:
    void onCreate() override;
    void onServicesAnswer(const platform::ServicesAnswer& answer) override;
    void onUpdate() override;
};

// A diagnostic: `conexion` and the cached names, read once at creation.
class mostrarDatosLeaderboards final : public platform::Object {
    VORLEN_OBJECT(mostrarDatosLeaderboards, platform::Object)
public:
    void onCreate() override;
    void onDraw(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;

    std::vector<std::string> nombres;
};

// The number a competition score is drawn as.
std::string competitionText(double puntos);
// The rank name of a level in the device language.
std::string_view rankForLanguage(platform::Runtime& rt, double nivel);

void defineRanking(platform::SceneDefinition& scene);

}  // namespace vorlen::menus
