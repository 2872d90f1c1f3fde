// What every board scene holds once built, whatever built it (its file or the standard
// layout): the set-up order the runtime relies on, the HUD in its places, a panel for every
// mission of the record and none more, supply exits clear of the buttons under the board, a
// tutorial page on every board that brings in a new piece, on the first board of every mode a
// page that says in both languages what the mode asks, and on every supply board one supply
// pipe that covers neither the HUD, nor a button, nor a piece.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/catalogue.hpp"
#include "core/gema.hpp"
#include "match/hud_layout.hpp"
#include "menus/game_setup.hpp"
#include "match/tutorial.hpp"
#include "pieces/explota_contador.hpp"
#include "pieces/tuberia_suministros.hpp"
#include "platform/numbers.hpp"
#include "platform/runtime.hpp"
#include "platform/sprites.hpp"
#include "test_game.hpp"

namespace vorlen::testing {
namespace {

bool overlaps(const platform::Box& a, const platform::Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every board scene, built and settled for a frame, handed to `check` with its objects in
// creation order.
template <class Check>
void forEveryBoard(Check check) {
    TestGame game;
    menus::registerTypes(game.types);
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(menus::buildScenes(game.scenes, game.types, VORLEN_TEST_ASSET_DIR, warnings, error));
    game.start("Inicio");
    for (const std::string& name : game.scenes.names()) {
        if (!content::settingsRow(name)) continue;
        game.rt->gotoScene(name);
        game.frames(1);
        check(name, game.rt->objectsInOrder());
    }
}

TEST(BoardContent, TheControllerComesFirstAndTheHudStandsInItsPlaces) {
    const char* const modePanels[] = {"QpanelExplosiones", "Qtiempo", "QpanelPorcentaje",
                                      "QpanelSuministros", "QexplosionesSurvivor",
                                      "QtiempoSurvivor"};
    forEveryBoard([&](const std::string& name, const std::vector<const platform::Object*>& objects) {
        ASSERT_FALSE(objects.empty()) << name;
        EXPECT_STREQ(objects.front()->type().name, "QparametrosIniciales") << name;
        // Challenge boards have no mode: they play until the challenge ends, with no panel.
        const auto mode = content::tipoJuegoOfScene(name);
        int panels = 0, otherPanels = 0, points = 0, bars = 0;
        for (const platform::Object* o : objects) {
            const std::string type = o->type().name;
            if (type == "QpanelPuntos") {
                ++points;
                EXPECT_EQ(o->x, match::kPanelPuntos.x) << name;
                EXPECT_EQ(o->y, match::kPanelPuntos.y) << name;
            } else if (type == "QbarraPuntos") {
                ++bars;
                EXPECT_EQ(o->x, match::kBarraPuntos.x) << name;
                EXPECT_EQ(o->y, match::kBarraPuntos.y) << name;
            } else if (mode && type == modePanels[*mode]) {
                ++panels;
                EXPECT_EQ(o->x, match::kModePanel.x) << name;
                EXPECT_EQ(o->y, match::kModePanel.y) << name;
            } else if (std::find(std::begin(modePanels), std::end(modePanels), type) !=
                       std::end(modePanels)) {
                ++otherPanels;
            }
        }
        EXPECT_EQ(points, 1) << name;
        EXPECT_EQ(bars, 1) << name;
        EXPECT_EQ(panels, mode ? 1 : 0) << name;
        EXPECT_EQ(otherPanels, 0) << name << " holds the panel of another mode";
    });
}

TEST(BoardContent, EveryMissionHasItsPanelAndNoPanelLacksAMission) {
    const char* const missionPanels[3] = {"QmisionColor", "QmisionColor2", "QmisionColor3"};
    forEveryBoard([&](const std::string& name, const std::vector<const platform::Object*>& objects) {
        const auto missions = content::missionsOfScene(name);
        for (int k = 0; k < 3; ++k) {
            int found = 0;
            for (const platform::Object* o : objects) {
                if (std::string(o->type().name) != missionPanels[k]) continue;
                ++found;
                // The mission cards stand in a row in the strip under the board, left of the
                // restart button, on every board alike.
                EXPECT_EQ(o->y, 852) << name << ": " << missionPanels[k];
                EXPECT_TRUE(o->x == 16 || o->x == 166 || o->x == 316)
                    << name << ": " << missionPanels[k] << " at x " << o->x;
            }
            const bool wanted = missions && (*missions)[static_cast<size_t>(k)].has_value();
            EXPECT_EQ(found, wanted ? 1 : 0) << name << ": " << missionPanels[k];
        }
    });
}

TEST(BoardContent, SupplyExitsStayClearOfEveryButton) {
    const std::string buttons[] = {"Qrestart", "QScimitar", "QexitDesafio", "QmisionColor",
                                   "QmisionColor2", "QmisionColor3"};
    forEveryBoard([&](const std::string& name, const std::vector<const platform::Object*>& objects) {
        for (const platform::Object* exit : objects) {
            if (std::string(exit->type().name) != "object76") continue;
            platform::Box e;
            ASSERT_TRUE(exit->box(e)) << name;
            for (const platform::Object* b : objects) {
                if (std::find(std::begin(buttons), std::end(buttons), b->type().name) ==
                    std::end(buttons))
                    continue;
                platform::Box box;
                if (!b->box(box)) continue;
                EXPECT_FALSE(overlaps(e, box))
                    << name << ": the supply exit at (" << exit->x << ", " << exit->y
                    << ") covers " << b->type().name;
            }
        }
    });
}

// Every box the supply pipe ever covers: its picture where it stands, and its crate at every
// pixel of the path.
std::vector<platform::Box> pipeBoxes(const pieces::QtuberiaSuministros& pipe) {
    std::vector<platform::Box> boxes(1);
    if (!pipe.pipeBox(boxes.front())) boxes.clear();
    platform::Box crate;
    if (!pipe.box(crate)) return boxes;
    const std::vector<platform::Point>& path = pieces::pathTuberiaSuministros();
    for (size_t i = 1; i < path.size(); ++i) {
        const platform::Point a = path[i - 1], b = path[i];
        const int steps = static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y)));
        for (int k = 0; k <= steps; ++k) {
            const double at = steps > 0 ? double(k) / steps : 0;
            const double dx = pipe.start().x + a.x + (b.x - a.x) * at - pipe.x;
            const double dy = pipe.start().y + a.y + (b.y - a.y) * at - pipe.y;
            boxes.push_back({crate.left + dx, crate.top + dy, crate.right + dx, crate.bottom + dy});
        }
    }
    return boxes;
}

TEST(BoardContent, EverySupplyBoardHasAPipeClearOfTheHudTheButtonsAndThePieces) {
    const std::string covered[] = {"QpanelPuntos",  "QpanelSuministros", "Qrestart",
                                   "QScimitar",     "QexitDesafio",      "QmisionColor",
                                   "QmisionColor2", "QmisionColor3",     "object76"};
    int supplyBoards = 0;
    forEveryBoard([&](const std::string& name, const std::vector<const platform::Object*>& objects) {
        const bool supplies = content::tipoJuegoOfScene(name) == std::optional<int>(3);
        supplyBoards += supplies ? 1 : 0;
        std::vector<const pieces::QtuberiaSuministros*> pipes;
        for (const platform::Object* o : objects)
            if (const auto* t = dynamic_cast<const pieces::QtuberiaSuministros*>(o)) pipes.push_back(t);
        EXPECT_EQ(pipes.size(), supplies ? 1u : 0u) << name;
        for (const pieces::QtuberiaSuministros* pipe : pipes) {
            const std::vector<platform::Box> boxes = pipeBoxes(*pipe);
            ASSERT_GT(boxes.size(), 2u) << name << ": the pipe has no pictures";
            // The target bar's box is its track, the whole bar, whatever the score.
            const platform::SpriteCatalogue& sprites = pipe->rt().devices().sprites;
            const int track = sprites.find("Qspr_barraPuntosFondo");
            ASSERT_GE(track, 0);
            const platform::SpriteInfo& t = sprites.at(track);
            std::vector<std::pair<std::string, platform::Box>> keepClear{
                {"the target bar",
                 {match::kBarraPuntos.x - t.originX, match::kBarraPuntos.y - t.originY,
                  match::kBarraPuntos.x - t.originX + t.width,
                  match::kBarraPuntos.y - t.originY + t.height}}};
            for (const platform::Object* o : objects) {
                const std::string type = o->type().name;
                platform::Box box;
                const bool listed = std::find(std::begin(covered), std::end(covered), type) !=
                                    std::end(covered);
                if ((listed || o->type().isA(core::Qgema::typeInfo())) && o->box(box))
                    keepClear.push_back({type + " at (" + platform::formatNumber(o->x) + ", " +
                                             platform::formatNumber(o->y) + ")",
                                         box});
            }
            for (const auto& [what, box] : keepClear)
                for (const platform::Box& b : boxes)
                    if (overlaps(b, box)) {
                        ADD_FAILURE() << name << ": the supply pipe covers " << what;
                        break;
                    }
        }
    });
    EXPECT_EQ(supplyBoards, 16);  // fifteen campaign boards and the fourth competition
}

TEST(BoardContent, NoTwoBoardScenesShareALayout) {
    // A layout is where each piece of the family and each supply exit stands, by type: the
    // gems' colours are drawn at random and do not count.
    std::map<std::string, std::string> firstWithLayout;
    forEveryBoard([&](const std::string& name, const std::vector<const platform::Object*>& objects) {
        std::vector<std::string> cells;
        for (const platform::Object* o : objects)
            if (o->type().isA(core::Qgema::typeInfo()) || std::string(o->type().name) == "object76")
                cells.push_back(std::string(o->type().name) + "@" + platform::formatNumber(o->x) +
                                "," + platform::formatNumber(o->y));
        std::sort(cells.begin(), cells.end());
        std::string layout;
        for (const std::string& c : cells) layout += c + " ";
        const auto [it, fresh] = firstWithLayout.emplace(layout, name);
        EXPECT_TRUE(fresh) << name << " has the layout of " << it->second;
    });
}

// What the campaign boards show: for each board number, the types of the objects it places and
// the image of its tutorial, if it has one.
struct CampaignBoard {
    std::set<std::string> types;
    // A copy: the game that built the board is gone once the board has been looked at.
    std::optional<platform::SpriteInfo> tutorial;
};

std::map<int, CampaignBoard> campaignBoards() {
    std::map<int, CampaignBoard> boards;
    forEveryBoard([&](const std::string& name, const std::vector<const platform::Object*>& objects) {
        const content::Nivel* nivel = nullptr;
        for (const content::Nivel& n : content::levels())
            if (name == "Nivel" + std::to_string(n.numero)) nivel = &n;
        if (nivel == nullptr) return;
        CampaignBoard& board = boards[nivel->numero];
        for (const platform::Object* o : objects) {
            board.types.insert(o->type().name);
            if (o->type().isA(match::TutorialPages::typeInfo()) && o->spriteInfo() != nullptr)
                board.tutorial = *o->spriteInfo();
        }
    });
    return boards;
}

TEST(BoardContent, EveryNewPieceHasATutorialPageThatExplainsIt) {
    // The board that first places each piece, and the board whose tutorial explains it with
    // its image. The timed launcher first stands on board 35; the page of board 33 explains
    // both launchers.
    const struct {
        const char* piece;
        int firstPlacedOn;
        int explainedOn;
        const char* image;
    } pieces[] = {
        {"Qpiedra", 31, 31, "Qspr_Tutorial31"},
        {"QlanzaRayosExplo", 33, 33, "Qspr_Tutorial9"},
        {"QlanzaRayos", 35, 33, "Qspr_Tutorial9"},
        {"QexplotaContador", 41, 41, "Qspr_Tutorial41"},
        {"QestrellaBloque", 51, 51, "Qspr_Tutorial50"},
        {"QestrellaBloque2", 61, 61, "Qspr_Tutorial61"},
    };
    const std::map<int, CampaignBoard> boards = campaignBoards();
    ASSERT_EQ(boards.size(), content::levels().size());
    for (const auto& p : pieces) {
        SCOPED_TRACE(p.piece);
        int first = 0;
        for (const auto& [numero, board] : boards)
            if (board.types.count(p.piece)) {
                first = numero;
                break;
            }
        EXPECT_EQ(first, p.firstPlacedOn);
        const CampaignBoard& explaining = boards.at(p.explainedOn);
        ASSERT_TRUE(explaining.tutorial.has_value()) << "Nivel" << p.explainedOn << " has no tutorial";
        EXPECT_EQ(explaining.tutorial->name, p.image) << "Nivel" << p.explainedOn;
    }
}

TEST(BoardContent, EveryTutorialShowsItsOwnPagesInBothLanguages) {
    // A one-page tutorial needs a Spanish and an English frame; board 1's four pages come in
    // one image per language. A tutorial image the catalogue gives a board is the one its
    // scene shows.
    for (const auto& [numero, board] : campaignBoards()) {
        SCOPED_TRACE("Nivel" + std::to_string(numero));
        const content::Nivel& nivel = *std::find_if(
            content::levels().begin(), content::levels().end(),
            [numero = numero](const content::Nivel& n) { return n.numero == numero; });
        if (!nivel.tutorialImagen.empty()) {
            ASSERT_TRUE(board.tutorial.has_value());
            EXPECT_EQ(board.tutorial->name, nivel.tutorialImagen);
        }
        if (!board.tutorial) continue;
        EXPECT_EQ(board.tutorial->frames, board.types.count("Qtutorial1") ? 4 : 2);
        // Pages of their own: the timed board's default page only on a timed board.
        if (board.tutorial->name == "Qspr_Tutorial2") {
            EXPECT_EQ(nivel.tipoJuego, 1);
        }
    }
}

// The words of a tutorial image, page by page in frame order: the art writes each page's title
// and body beside their outlines, as plain text the renderers do not draw.
std::vector<std::string> pageWords(const platform::SpriteInfo& image) {
    std::ifstream in(std::string(VORLEN_TEST_ASSET_DIR) + "/sprites/" + image.file);
    std::stringstream svg;
    svg << in.rdbuf();
    const std::string text = svg.str();
    static const std::regex kPage(R"re(<title>([^<]*)</title><desc>([^<]*)</desc>)re");
    std::vector<std::string> pages;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kPage);
         it != std::sregex_iterator(); ++it)
        pages.push_back((*it)[1].str() + ". " + (*it)[2].str());
    return pages;
}

// What a player reads before a board plays: the pages of every tutorial it places, from the
// frame each starts on, in the game's language.
std::string wordsBeforePlay(TestGame& game, const std::string& scene) {
    game.rt->gotoScene(scene);
    game.frames(1);
    std::string words;
    for (const platform::Object* o : game.rt->objectsInOrder()) {
        if (!o->type().isA(match::TutorialPages::typeInfo()) || o->spriteInfo() == nullptr) continue;
        const auto& tutorial = static_cast<const match::TutorialPages&>(*o);
        const std::vector<std::string> pages = pageWords(*o->spriteInfo());
        const int first = static_cast<int>(o->frame);
        EXPECT_GE(static_cast<int>(pages.size()), first + tutorial.pages())
            << scene << ": " << o->spriteInfo()->name << " has pages without words";
        for (int page = first; page < first + tutorial.pages() && page < static_cast<int>(pages.size());
             ++page)
            words += pages[static_cast<size_t>(page)] + "\n";
    }
    return words;
}

TEST(BoardContent, TheFirstBoardOfEveryModeSaysWhatTheModeAsks) {
    // A mode's limit, how its match ends and its goal, as its first campaign board's pages
    // word them. A mode that ends before it is understood (six seconds on a time survivor
    // board) loses a player who was never told.
    const struct {
        int tipoJuego;
        int firstBoard;
        std::vector<std::string> es, en;
    } modes[] = {
        {0, 1, {"un movimiento", "quedarte sin movimientos", "objetivo"},
         {"one move", "run out of moves", "target"}},
        {1, 3, {"segundos", "tiempo que queda", "cero", "objetivo"},
         {"seconds", "time left", "zero", "target"}},
        {2, 5, {"piezas limitadas", "porcentaje", "sin grupos", "objetivo"},
         {"limited stock", "percentage", "out of groups", "target"}},
        {3, 15, {"suelta una caja", "salida", "última caja termina la partida", "objetivo"},
         {"drops a crate", "exit", "last crate ends the match", "target"}},
        {4, 26, {"pocos movimientos", "jugadas grandes te dan más", "objetivo"},
         {"few moves", "big moves earn you more", "target"}},
        {5, 28, {"reloj", "suma segundos", "se acabe el tiempo", "objetivo"},
         {"clock", "adds seconds", "time runs out", "target"}},
    };
    for (const char* lang : {"es", "en"}) {
        TestGame game;
        game.language.setOverride(lang);
        menus::registerTypes(game.types);
        std::vector<std::string> warnings;
        std::string error;
        ASSERT_TRUE(menus::buildScenes(game.scenes, game.types, VORLEN_TEST_ASSET_DIR, warnings, error));
        game.start("Inicio");
        for (const auto& mode : modes) {
            SCOPED_TRACE(std::string(lang) + ", mode " + std::to_string(mode.tipoJuego));
            int first = 0;
            for (const content::Nivel& n : content::levels())
                if (n.tipoJuego == mode.tipoJuego && (first == 0 || n.numero < first)) first = n.numero;
            EXPECT_EQ(first, mode.firstBoard);
            const std::string scene = "Nivel" + std::to_string(first);
            const std::string words = wordsBeforePlay(game, scene);
            for (const std::string& phrase : std::string(lang) == "es" ? mode.es : mode.en)
                EXPECT_NE(words.find(phrase), std::string::npos)
                    << scene << " never says \"" << phrase << "\"; its pages say:\n" << words;
        }
    }
}

TEST(BoardContent, BoardFortyOnePlacesItsCounterBombsInTheCataloguesOrder) {
    std::vector<double> wanted;
    for (const content::Nivel& n : content::levels())
        if (n.numero == 41)
            for (const auto& t : n.contadorTurnos)
                for (int i = 0; i < t.cantidad; ++i) wanted.push_back(t.turnos);
    ASSERT_EQ(wanted.size(), 16u);
    std::vector<double> placed;
    forEveryBoard([&](const std::string& name, const std::vector<const platform::Object*>& objects) {
        if (name != "Nivel41") return;
        for (const platform::Object* o : objects)
            if (const auto* bomb = dynamic_cast<const pieces::QexplotaContador*>(o))
                placed.push_back(bomb->contadorExplosion);
    });
    EXPECT_EQ(placed, wanted);
}

}  // namespace
}  // namespace vorlen::testing
