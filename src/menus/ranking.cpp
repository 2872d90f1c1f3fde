/*
 * Works out the three scores and the rank from the save file as the ranking scene is created, and
 * posts them to the game services while those are available. A separate pair of objects handles
 * the challenge leaderboard. The loader asks for its entries, copies the answer into the match
 * state, and on a later update writes the names to a cache that the listing reads when it is
 * created. The match state's `conexion` links those steps: the answer raises it as entries are
 * read, and the update acts on it once. The scene definition at the end places the objects and
 * sets the start music.
 */
#include "menus/ranking.hpp"

#include <cmath>

#include "core/match_state.hpp"
#include "core/present/language_rule.hpp"
#include "core/present/sound.hpp"
#include "core/present/text.hpp"
#include "menus/navigation.hpp"
#include "platform/canvas.hpp"
#include "platform/config.hpp"
#include "platform/debug_log.hpp"
#include "platform/game_services.hpp"
#include "platform/numbers.hpp"
#include "platform/runtime.hpp"
#include "progress/ranks.hpp"
#include "progress/save_file.hpp"

namespace vorlen::menus {

namespace {

constexpr int kRankNameFont = 0;

using platform::Colour;

constexpr Colour kOrange{255, 160, 64};

// The sum of a word's composed keys 0 .. 49 in a section of the save file.
double sumOfKeys(platform::IniStore& saves, std::string_view section, std::string_view word) {
    // A key absent from the save file reads as 0, so boards never played add nothing. The file is
    // opened and closed here, so callers must not hold it open around the call.
    double suma = 0;
    saves.open(progress::kSaveFile);
    for (int i = 0; i < kRankedKeyCount; ++i)
        suma += saves.readReal(section, progress::composedKey(word, i), 0);
    saves.close();
    return suma;
}

// The level is asked for first: it opens the save file itself.
double scoreByLevel(platform::IniStore& saves, std::string_view section,
                          std::string_view word) {
    const double nivel = progress::QdevolverNivel(saves);
    // With 3 stars on one board, 2 on another and level 4, the score is (3 + 2) * 4 = 20. With no
    // records the product is 0 whatever the level.
    return sumOfKeys(saves, section, word) * nivel;
}

// Asked again before each call to the services instead of being stored, so a change while the
// scene is open is noticed.
bool servicesAvailable(platform::Runtime& rt) {
    return rt.devices().services.available();
}

// The number is the entry's index from 0, so the first entry is logged as JUGADOR0.
void playerLine(platform::Runtime& rt, int i, const std::string& nombre) {
    rt.devices().debug.line("JUGADOR" + std::to_string(i) + ": " + nombre);
}

}  // namespace

std::string_view rankForLanguage(platform::Runtime& rt, double nivel) {
    return core::isSpanish(rt) ? progress::QdevolverRango(nivel)
                               : progress::QdevolverRangoIngles(nivel);
}

std::string competitionText(double puntos) {
    // The threshold itself is still written in full: 100000 stays as it is, while 123456 becomes
    // 123.456, rounds to 123 and gives "123 K". Halves round up, so 100500 gives "101 K".
    if (platform::approxGreater(puntos, kThousandsThreshold))
        return platform::formatNumber(std::round(puntos / 1000)) + " K";
    return platform::formatNumber(puntos);
}

// Scores ---------------------------------------------------------------------------------

void RankingScore::onDraw(platform::Canvas& canvas) {
    // Centring applies to this text alone. The alignment goes back to left afterwards so that it
    // does not carry over to what is drawn next.
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, x, y, 2, texto(), colour_, platform::kBlack, 1);
    canvas.setHAlign(platform::HAlign::Left);
}

std::string RankingScore::texto() const {
    return platform::formatNumber(puntos);
}

// Reports the full score, even for a type whose `texto` draws it shortened.
void RankingScore::describe(platform::FieldSink& sink) const {
    sink.field("puntos", puntos);
}

// Sends `puntos` as it stands, so each `onCreate` must work out the score before calling this.
// Shortening to thousands affects only the drawn text, not the posted value.
void RankingScore::post(const std::string& leaderboard) const {
    if (servicesAvailable(rt())) rt().devices().services.postScore(leaderboard, puntos);
}

void QtextoCampa::onCreate() {
    puntos = scoreByLevel(rt().devices().saves, progress::Estrellas::kSection,
                                progress::Estrellas::kWord);
    post(rt().devices().config.lbCampaign);
}

void QtextoCompeti::onCreate() {
    puntos = scoreByLevel(rt().devices().saves, progress::Puntos::kSection,
                                progress::Puntos::kWord);
    post(rt().devices().config.lbCompetition);
}

std::string QtextoCompeti::texto() const {
    return competitionText(puntos);
}

// Unlike the other two scores, this one is a single stored record and is not multiplied by the
// player level. Without a record it is 0, and that 0 is posted too.
void QtextoRango::onCreate() {
    platform::IniStore& saves = rt().devices().saves;
    saves.open(progress::kSaveFile);
    puntos = saves.readReal(progress::Desafio::kSection, progress::Desafio::kPuntos, 0);
    saves.close();
    post(rt().devices().config.lbChallenge);
}

// Rank ------------------------------------------------------------------------------------

void Qrangos::onCreate() {
    setSprite("Qspr_rangos");
    screenSpace = true;
    // The level comes first because the rank name, the insignia frame and the posted value all
    // derive from it. It is read once, so the display keeps this level for as long as the object
    // lives.
    nivel = progress::QdevolverNivel(rt().devices().saves);
    rango = std::string(rankForLanguage(rt(), nivel));
    showFrame(progress::insigniaForLevel(nivel));
    if (servicesAvailable(rt()))
        rt().devices().services.postScore(rt().devices().config.lbRank, nivel);
}

void Qrangos::onDrawScreen(platform::Canvas& canvas) {
    // The insignia is drawn here because `onDraw` is empty for this type.
    drawSelf(canvas);
    canvas.setHAlign(platform::HAlign::Left);
    // The rank name in the labels' font: Lobster's descenders reached into the level line
    // thirty pixels below it.
    core::textoColor(canvas, 170, 30, 2, rango, kOrange, platform::kBlack, kRankNameFont);
    const std::string label(core::byLanguage(rt(), "Nivel - ", "Level - "));
    core::textoColor(canvas, 170, 60, 2, label + platform::formatNumber(nivel), platform::kWhite,
                     platform::kBlack, 2);
}

void Qrangos::onKey(platform::Key key) {
    if (key == platform::Key::Back && !menuHeld(rt())) rt().gotoScene("Inicio");
}

void Qrangos::describe(platform::FieldSink& sink) const {
    sink.field("nivel", nivel);
    sink.field("rango", rango);
}

// Ranking button ---------------------------------------------------------------------------

void Qranking::onCreate() {
    setSprite("Qspr_ranking");
}

void Qranking::onUpdate() {
    // The turn comes on the first step past the limit. At 10 the test is still false, so the
    // rotation reaches 10.25 before `fase` becomes 2, and likewise -10.25 on the way down. As
    // `fase` starts at 0, the first swing goes down.
    if (platform::approxEqual(fase, 1)) {
        rotation += 0.25;
        if (platform::approxGreater(rotation, 10)) fase = 2;
    } else {
        rotation -= 0.25;
        if (platform::approxLess(rotation, -10)) fase = 1;
    }
}

void Qranking::onTap() {
    if (wipeRunning(rt()) || menuHeld(rt())) return;
    // Tested after the wipe and menu checks, so an ignored tap shows no message. The start cue
    // plays only when the leaderboards are really going to open.
    if (!servicesAvailable(rt())) {
        showNotAvailable(*this);
        return;
    }
    core::sonido(rt(), core::kCueStart);
    rt().devices().services.showLeaderboards();
}

void Qranking::describe(platform::FieldSink& sink) const {
    sink.field("fase", fase);
}

// Leaderboard load -------------------------------------------------------------------------

void comprobarLeaderBoards::onCreate() {
    // The leaderboard group is reset before the request, so that an answer is counted from a fresh
    // state.
    core::matchState(rt()).reset<core::LeaderboardGroup>();
    if (servicesAvailable(rt()))
        rt().devices().services.loadEntries(rt().devices().config.lbChallenge, kFirstPlace,
                                            kLastPlace);
}

void comprobarLeaderBoards::onServicesAnswer(const platform::ServicesAnswer& answer) {
    core::MatchState& st = core::matchState(rt());
    // Each answer starts again from no connection, and the value then rises with each check
    // passed. An early return therefore leaves in `conexion` the point at which the answer was
    // turned down.
    st.conexion = core::kNoConnection;
    if (!platform::approxEqual(answer.real("id", -1), platform::kAnswerLeaderboardLoaded)) return;
    st.conexion = 1;
    if (answer.text("leaderboardid") != rt().devices().config.lbChallenge) return;
    st.conexion = 2;
    // The answer comes from outside the game: never take more entries than the 50 asked for,
    // nor a count that is not a number.
    const double pedidas = 50;
    const double numentries = answer.real("numentries", 0);
    // The finite test comes before the conversion because turning NaN or infinity into an int is
    // undefined. A count of 12.9 gives 12, -3 gives 0 and 80 gives 50.
    st.numentries = std::isfinite(numentries)
                        ? static_cast<int>(std::clamp(std::floor(numentries), 0.0, pedidas))
                        : 0;
    // The lists only grow: a shorter load leaves the entries of a longer one behind it.
    for (int i = 0; i < st.numentries; ++i) {
        // After three entries the value is 5. With no entries it stays at 2, below what `onUpdate`
        // waits for, so the cached names are left alone.
        st.conexion = 3 + i;
        const std::string n = std::to_string(i);
        const size_t at = static_cast<size_t>(i);
        // The three lists grow together, so the length of `playername` stands for all of them. An
        // index added to one must be added to the others.
        if (st.playername.size() <= at) {
            st.playername.resize(at + 1);
            st.playerid.resize(at + 1);
            st.playerscore.resize(at + 1);
        }
        st.playername[at] = answer.text("Player" + n);
        st.playerid[at] = answer.real("Playerid" + n, 0);
        st.playerscore[at] = answer.real("Score" + n, 0);
        playerLine(rt(), i, st.playername[at]);
    }
}

void comprobarLeaderBoards::onUpdate() {
    core::MatchState& st = core::matchState(rt());
    // A value of 3 or more means at least one entry has been read. The switch to -5 then makes the
    // caching run once per answer instead of every frame.
    if (st.conexion < 3) return;
    st.conexion = -5;
    std::vector<std::string> nombres;
    // Counts by `numentries`, not by the length of the list: after a load of 50 and then one of
    // 10, only the first 10 names belong to the latest answer.
    for (int i = 0; i < st.numentries; ++i)
        nombres.push_back(st.playername[static_cast<size_t>(i)]);
    progress::writeLeaderboardCache(rt().devices().saves, nombres);
    for (size_t i = 0; i < nombres.size(); ++i) playerLine(rt(), static_cast<int>(i), nombres[i]);
}

// Listing ------------------------------------------------------------------------------------

void mostrarDatosLeaderboards::onCreate() {
    core::matchState(rt()).conexion = core::kNoConnection;
    nombres = progress::readLeaderboardCache(rt().devices().saves);
}

void mostrarDatosLeaderboards::onDraw(platform::Canvas& canvas) {
    canvas.setHAlign(platform::HAlign::Left);
    core::textoColor(canvas, 150, 10, 1, core::matchState(rt()).conexion, platform::kBlack,
                     platform::kWhite, 2);
    // The names follow 20 pixels apart below the `conexion` line, so the fourth, at index 3,
    // stands at y = 90.
    for (size_t i = 0; i < nombres.size(); ++i)
        core::textoColor(canvas, 10, 30 + 20 * static_cast<double>(i), 1, nombres[i],
                         platform::kBlack, platform::kWhite, 2);
}

void mostrarDatosLeaderboards::describe(platform::FieldSink& sink) const {
    for (size_t i = 0; i < nombres.size(); ++i)
        sink.field("nombre" + std::to_string(i), nombres[i]);
}

// Scene --------------------------------------------------------------------------------------

void defineRanking(platform::SceneDefinition& scene) {
    const char* const e = "RoomPuntos";
    scene.background = "Qspr_fondoRanking";
    // Places an object with no settings and no setup function, tagged with this scene's name.
    auto add = [&](const char* type, double px, double py) {
        scene.objects.push_back({type, px, py, {}, {}, e});
    };
    // The insignia at the left of the top banner; the rank display writes its rank beside it.
    add("Qrangos", 12, 4);
    // Each score centred on the value well of its panel in the background.
    add("QtextoCampa", 364, 280);
    add("QtextoCompeti", 364, 388);
    add("QtextoRango", 364, 496);
    add("Qranking", 320, 624);
    add("comprobarLeaderBoards", 0, 0);
    // The back button offers the sign-in at (220, 753), between it and the ranking button, or
    // once signed in the player's name there (menus/player_name.hpp).
    add("QvolverMenu", 210, 862);
    add("QtransicionDerecha", 0, 0);
    scene.onStart = menuStart(core::kMusicaElegir, "Qspr_fondoRankingEn");
}

}  // namespace vorlen::menus
