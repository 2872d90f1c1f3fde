// The level and competition pop-ups: the hand-off through PARTIDA, the slide in and out,
// the play buttons' scene lookup and what the level pop-up shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "content/catalogue.hpp"
#include "core/present/sound.hpp"
#include "map_game.hpp"
#include "match/missions.hpp"

namespace vorlen::testing {
namespace {

using platform::RecordingCanvas;
using progress::Partida;

// Matches whole lines, so a longer line that merely contains the text is not counted. The cast
// gives a plain int to compare with the literals in the tests.
int countOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// The map with board `board` unlocked and left on its node, its level pop-up just opened.
void openLevel(MapGame& game, int board, const std::string& language = "es") {
    game.unlock(board);
    // The node's position goes into the save before startMap runs, so that the map finds it there
    // when it opens. Written afterwards, it would come too late for the opening.
    const platform::Point at = menus::nodePosition(board);
    game.save(progress::Mapa::kSection, std::string(progress::Mapa::kXx), at.x);
    game.save(progress::Mapa::kSection, std::string(progress::Mapa::kYy), at.y);
    game.startMap(language);
    game.frames(5);
    game.tapNode(board);
    // A failed ASSERT returns from this helper and not from the test that called it, so the caller
    // would run on and look for a pop-up that is not there. It also means the helper has to return
    // void.
    ASSERT_TRUE(game.rt->exists<menus::QmenuNivel>());
}

// Runs a fixed twenty frames and does not itself check that anything has come to rest. It serves
// for the slide in as well as the slide out, so a slide made longer than this shows up as a wrong
// y or a pop-up that still exists.
void runUntilResting(MapGame& game) {
    for (int i = 0; i < 20; ++i) game.frame();
}

TEST(LevelPopup, ThePlayButtonWritesTheHandOffAsThePopupOpens) {
    MapGame game;
    // Left over from another board: every key is written again.
    game.save(Partida::kSection, std::string(Partida::kCantMision3), 7);
    game.save(Partida::kSection, std::string(Partida::kMision3), 4);
    openLevel(game, 20);
    // Nothing has been tapped in the pop-up yet, so these values come from its opening alone. The
    // last two rows prove the overwriting: the 7 and the 4 saved above must read 0, because this
    // board has no third mission.
    const struct {
        std::string_view key;
        double value;
    } expected[] = {{Partida::kNumTipo, 30},     {Partida::kObjetivoPuntos, 12000},
                    {Partida::kCantMision1, 40}, {Partida::kMision1, 1},
                    {Partida::kCantMision2, 6},  {Partida::kMision2, 0},
                    {Partida::kCantMision3, 0},  {Partida::kMision3, 0}};
    for (const auto& e : expected)
        EXPECT_DOUBLE_EQ(game.saved(Partida::kSection, e.key), e.value) << e.key;

    // Closed without playing, the hand-off stays.
    runUntilResting(game);
    game.tapObject(*game.rt->first<menus::QmenuCerrar>(), 0, 30);
    // The closing tap only starts the slide out; the pop-up object lives on until it has left, so
    // its absence can be checked only after this wait.
    runUntilResting(game);
    EXPECT_FALSE(game.rt->exists<menus::QmenuNivel>());
    EXPECT_EQ(game.rt->sceneName(), "mapaMundi1");
    for (const auto& e : expected)
        EXPECT_DOUBLE_EQ(game.saved(Partida::kSection, e.key), e.value) << e.key;
}

TEST(LevelPopup, SlidesDownOverTheViewAndOutAgainWithItsCue) {
    MapGame game;
    openLevel(game, 20);
    // Copied by value at the opening, and the positions below are measured from it. They therefore
    // hold wherever the map has scrolled to for this board, as long as the view does not move
    // meanwhile.
    const platform::Box view = game.rt->view();
    const menus::QmenuNivel& popup = *game.rt->first<menus::QmenuNivel>();
    EXPECT_DOUBLE_EQ(popup.x, view.left);
    EXPECT_DOUBLE_EQ(popup.yDestino, view.top + 300);
    EXPECT_EQ(countOf(game.soundOut.calls, "sound 3 10"), 1);
    runUntilResting(game);
    EXPECT_DOUBLE_EQ(popup.y, view.top + 300);
    const auto* jugar = game.rt->first<menus::QmenuJugar>();
    const auto* cerrar = game.rt->first<menus::QmenuCerrar>();
    // Once the pop-up rests, both buttons sit 360 below its y, at 200 and 400 from its x.
    // Comparing with popup.x and popup.y instead of fixed numbers checks that they came down with
    // it.
    EXPECT_DOUBLE_EQ(jugar->x, popup.x + 200);
    EXPECT_DOUBLE_EQ(jugar->y, popup.y + 360);
    EXPECT_DOUBLE_EQ(cerrar->x, popup.x + 400);
    EXPECT_DOUBLE_EQ(cerrar->y, popup.y + 360);

    // The tap removes both buttons, so cerrar and jugar must not be used after this line. The
    // pop-up itself is still there, already above its resting place, and is looked up again for
    // the check.
    game.tapObject(*cerrar, 0, 30);
    EXPECT_FALSE(game.rt->exists<menus::QmenuCerrar>());
    EXPECT_FALSE(game.rt->exists<menus::QmenuJugar>());
    // One cue from the opening plus one from the closing.
    EXPECT_EQ(countOf(game.soundOut.calls, "sound 3 10"), 2);
    ASSERT_TRUE(game.rt->exists<menus::QmenuNivel>());
    EXPECT_LT(game.rt->first<menus::QmenuNivel>()->y, view.top + 300);
    runUntilResting(game);
    EXPECT_FALSE(game.rt->exists<menus::QmenuNivel>());
    // The level pop-up leaves this debug line exactly once when it goes; the competition pop-up,
    // tested further down, leaves none.
    EXPECT_EQ(countOf(game.debug.kept(), "me destruyen"), 1);
}

TEST(LevelPopup, PlayStartsTheBoardInEitherLanguageEvenWhileSlidingIn) {
    // The title the button works from differs by language, but the scene is called "Nivel12" in
    // both, so the English run also covers the change of "Level 12" into the scene's name.
    for (const char* language : {"es", "en"}) {
        MapGame game;
        openLevel(game, 12, language);
        // One frame after the opening tap's release the pop-up is still on its way down.
        ASSERT_LT(game.rt->first<menus::QmenuNivel>()->y,
                  game.rt->first<menus::QmenuNivel>()->yDestino);
        game.tapObject(*game.rt->first<menus::QmenuJugar>(), 0, 30);
        EXPECT_EQ(game.rt->sceneName(), "Nivel12") << language;
    }
}

TEST(LevelPopup, TheBoardSceneNameComesFromTheTitle) {
    // The word of the current language and the space after it become "Nivel": "Level 12" in
    // English gives "Nivel12". A title in the other language comes back unchanged, space included.
    struct Case {
        const char* destino;
        bool espanol;
        const char* escena;
    } cases[] = {
        {"Nivel 12", true, "Nivel12"},
        {"Level 12", false, "Nivel12"},
        {"Level 7", true, "Level 7"},  // each language changes only its own word
        {"Nivel 7", false, "Nivel 7"},
        {"Level 1 Level 2", false, "Nivel1 Level 2"},  // only the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(menus::destinationScene(c.destino, c.espanol), c.escena) << c.destino;
}

TEST(LevelPopup, ALookupPastItsLimitOrForAMissingNameDoesNothing) {
    MapGame game;
    // Scenes up to index 150, each "Nivel" followed by its own index.
    for (int n = menus::kCampaignBoards + 1; n <= 150; ++n) game.scene(menus::campaignSceneName(n));
    // The limit is on the scene's index while the titles carry the board's number, so the cases
    // below mean something only if the two agree. This stops the test if scenes are ever
    // registered in another order.
    ASSERT_EQ(game.scenes.find("Nivel150"), 150);
    openLevel(game, 3);
    runUntilResting(game);
    // "Nivel 150" names a scene that exists but lies past the last index searched. "Level 3" keeps
    // its English word because the game runs in Spanish, and no scene has that name.
    for (const char* destino : {"Nivel 150", "Nivel 0", "Level 3"}) {
        // Changing the title after the pop-up has opened is enough, since the button reads it when
        // it is tapped.
        game.state.destino = destino;
        game.tapObject(*game.rt->first<menus::QmenuJugar>(), 0, 30);
        EXPECT_EQ(game.rt->sceneName(), "mapaMundi1") << destino;
        EXPECT_TRUE(game.rt->exists<menus::QmenuNivel>());
    }
    // The button stays usable; the last scene below the limit is found.
    game.state.destino = "Nivel 149";
    game.tapObject(*game.rt->first<menus::QmenuJugar>(), 0, 30);
    EXPECT_EQ(game.rt->sceneName(), "Nivel149");
}

TEST(LevelPopup, EachMissionCardSaysWhatItAsksInEitherLanguage) {
    struct Case {
        int mision, valor;
        const char *es1, *es2, *en1, *en2;
    };
    // The meaning of valor depends on mision. For kind 1, 0 is green, 1 is blue and 10 is stones;
    // for kind 2, 0 asks for moves of 8 and 1 for moves of 10; for kind 3, 2 is yellow and 3 is
    // red. So 10 has words under kind 1 but none under kind 3.
    const Case cases[] = {
        {1, 0, "Recoge", "verdes", "Collect", "green gems"},
        {1, 1, "Recoge", "azules", "Collect", "blue gems"},
        {1, 10, "Rompe", "piedras", "Break", "stones"},
        {2, 0, "Jugadas", "de 8 o más", "Moves of", "8 or more"},
        {2, 1, "Jugadas", "de 10 o más", "Moves of", "10 or more"},
        {3, 2, "Ahorra", "amarillas", "Spare", "yellow gems"},
        {3, 3, "Ahorra", "rojas", "Spare", "red gems"},
        // Values no board uses say nothing rather than something wrong.
        {1, 7, "", "", "", ""},
        {2, 2, "", "", "", ""},
        {3, 10, "", "", "", ""},
        {4, 0, "", "", "", ""},
    };
    for (const Case& c : cases) {
        const match::MissionWords es = match::missionWords(c.mision, c.valor, true);
        const match::MissionWords en = match::missionWords(c.mision, c.valor, false);
        EXPECT_EQ(es.first, c.es1) << c.mision << "/" << c.valor;
        EXPECT_EQ(es.second, c.es2) << c.mision << "/" << c.valor;
        EXPECT_EQ(en.first, c.en1) << c.mision << "/" << c.valor;
        EXPECT_EQ(en.second, c.en2) << c.mision << "/" << c.valor;
    }
    // Every mission of the campaign has its words.
    for (const content::Nivel& nivel : content::levels())
        for (const content::Mision& m : nivel.misiones)
            for (bool espanol : {true, false})
                EXPECT_FALSE(match::missionWords(m.tipo, m.valor, espanol).first.empty())
                    << m.tipo << "/" << m.valor;
}

TEST(LevelPopup, DimsTheWholeMapBehindItButNotItself) {
    MapGame game;
    openLevel(game, 3);
    runUntilResting(game);
    // The entries are in drawing order, so a later one covers an earlier one and comparing two
    // iterators compares depth.
    const auto entries = game.picture();
    const platform::SpriteCatalogue& sprites = game.rt->devices().sprites;
    auto named = [&](const RecordingCanvas::Entry& e, std::string_view name) {
        return e.kind == RecordingCanvas::Entry::Sprite && e.sprite.sprite == sprites.find(name);
    };
    // For a rectangle the entry keeps its second pair of numbers in sprite.x and sprite.y.
    // Starting from 0, 0, the pair 640 and 960 covers the whole screen.
    const auto dim = std::find_if(entries.begin(), entries.end(), [](const auto& e) {
        return e.kind == RecordingCanvas::Entry::Rect && e.x == 0 && e.y == 0 &&
               e.sprite.x == 640 && e.sprite.y == 960 && e.colour == platform::kBlack;
    });
    ASSERT_NE(dim, entries.end());
    // The nodes, the star counter and the MENU button lie under it; the pop-up and its
    // buttons over it.
    for (const char* under : {"Qspr_nivelBola", "Qspr_estrellaMapaMundi"}) {
        // The last drawing of the image is the one that matters: if that comes before the dimming,
        // so do the earlier ones.
        const auto last = std::find_if(entries.rbegin(), entries.rend(),
                                       [&](const auto& e) { return named(e, under); });
        // Must come before base() - 1 below, which turns the reverse iterator into a forward one
        // at the same entry. With nothing found, that would step back past the beginning.
        ASSERT_NE(last, entries.rend()) << under;
        EXPECT_LT(last.base() - 1, dim) << under;
    }
    for (const char* over : {"Qspr_menuNivel", "Qspr_menuJugar", "Qspr_menuCerrar"}) {
        // Here the first drawing is the one to test: if it comes after the dimming, the later ones
        // do too.
        const auto first = std::find_if(entries.begin(), entries.end(),
                                        [&](const auto& e) { return named(e, over); });
        ASSERT_NE(first, entries.end()) << over;
        EXPECT_GT(first, dim) << over;
    }
}

TEST(LevelPopup, ShowsHalfTheTargetAndOnlyTheMissionsTheBoardHas) {
    for (const char* language : {"es", "en"}) {
        MapGame game;
        game.scene("Prueba");
        game.language.setOverride(language);
        game.start("Prueba");
        // Stays "Nivel 4" in the English run as well, and the title is expected to be drawn just
        // as it stands here.
        game.state.destino = "Nivel 4";
        game.state.tipoJuego = core::GameMode::Timed;
        game.state.numTipo = 45;
        game.state.objetivoPuntos = 2250;
        // A count of 0 means the board lacks that mission, so slots one and three must stay
        // without a card.
        game.state.mission(1).cantMision = 0;
        // The value comes first and the count second: value 1 selects the card's frame 1 and the
        // words for moves of 10 or more, and 5 is the number written on the card.
        game.state.mission(2) = {1, 5};
        game.state.mission(3).cantMision = 0;
        menus::QmenuNivel& popup = game.rt->create<menus::QmenuNivel>(0, 300);
        runUntilResting(game);
        // The absolute positions below include this 300, so a pop-up at rest elsewhere would make
        // them all fail for the wrong reason.
        ASSERT_DOUBLE_EQ(popup.y, 300);
        EXPECT_EQ(popup.frame, language == std::string("es") ? 0 : 1);

        const platform::SpriteCatalogue& sprites = game.rt->devices().sprites;
        std::vector<std::string> images;
        std::map<std::string, RecordingCanvas::Entry> texts;
        for (const RecordingCanvas::Entry& e : game.picture()) {
            if (e.kind == RecordingCanvas::Entry::Sprite) {
                const std::string name = sprites.at(e.sprite.sprite).name;
                images.push_back(name);
                if (name == "Qspr_panelTiempo") {
                    EXPECT_EQ(e.sprite.frame, language == std::string("es") ? 0 : 1);
                    EXPECT_DOUBLE_EQ(e.sprite.x, 60);
                    EXPECT_DOUBLE_EQ(e.sprite.y, 400);
                }
                if (name == "Qspr_misionColor2") {
                    // Smaller than the board's panel, so that three fit side by side.
                    EXPECT_EQ(e.sprite.frame, 1);
                    // The card is 140 wide before scaling and is placed by its left edge, so half
                    // its scaled width is taken from 416, the centre of the middle slot. At a
                    // scale of 0.5, for example, that would be 416 - 35 = 381.
                    EXPECT_DOUBLE_EQ(e.sprite.x, 416 - 140 * menus::kMissionCardScale / 2);
                    EXPECT_DOUBLE_EQ(e.sprite.y, 300 + menus::kMissionCardTop);
                    // Inside its slot, with room under it for the two lines of words.
                    EXPECT_GE(e.sprite.x, menus::kMissionSlotLeft[1]);
                    EXPECT_LE(e.sprite.x + 140 * e.sprite.scaleX,
                              menus::kMissionSlotLeft[1] + menus::kMissionSlotWidth);
                    EXPECT_GE(e.sprite.y, 300 + menus::kMissionSlotTop);
                }
            } else if (e.kind == RecordingCanvas::Entry::OutlinedText) {
                // Keyed by the whole text, so "5" and "45" stay apart; if the same text is drawn
                // twice, the later entry replaces the earlier.
                texts[e.text] = e;
            }
        }
        EXPECT_EQ(std::count(images.begin(), images.end(), "Qspr_misionColor2"), 1);
        EXPECT_EQ(std::count(images.begin(), images.end(), "Qspr_misionColor"), 0);
        EXPECT_EQ(std::count(images.begin(), images.end(), "Qspr_misionColor3"), 0);

        // Here y is measured with the pop-up at 300: the title at 280 is 20 above that and the
        // scores at 458 are 158 below. The 1125 is half of the 2250 target.
        const struct {
            const char* text;
            double x, y;
            platform::Colour main;
            int font;
        } expected[] = {{"Nivel 4", 320, 280, {255, 255, 255}, 0},
                        {"2250", 485, 458, {255, 160, 64}, 1},
                        {"1125", 343, 458, {192, 192, 192}, 1},
                        // The count on the smaller card, centred on its slot's box.
                        {"5", 416, 300 + menus::kMissionCardTop + 36, {255, 255, 0}, 3},
                        {"45", 175, 462, {255, 255, 0}, 1}};
        // The words of the card, under it.
        const bool es = language == std::string("es");
        for (const char* words : {es ? "Jugadas" : "Moves of", es ? "de 10 o más" : "10 or more"}) {
            // Asked with count first, because operator[] on a missing text would quietly add an
            // empty entry and the position checks would then report misleading numbers.
            ASSERT_TRUE(texts.count(words)) << words;
            EXPECT_DOUBLE_EQ(texts[words].x, 416) << words;
            EXPECT_GT(texts[words].y, 300 + menus::kMissionCardTop + 96 * menus::kMissionCardScale)
                << words;
            // A line of small print is about 20 px high: it ends inside the slot.
            EXPECT_LT(texts[words].y + 20,
                      300 + menus::kMissionSlotTop + menus::kMissionSlotHeight)
                << words;
        }
        for (const auto& t : expected) {
            ASSERT_TRUE(texts.count(t.text)) << t.text;
            const RecordingCanvas::Entry& e = texts[t.text];
            EXPECT_DOUBLE_EQ(e.x, t.x) << t.text;
            EXPECT_DOUBLE_EQ(e.y, t.y) << t.text;
            EXPECT_EQ(e.main, t.main) << t.text;
            EXPECT_EQ(e.font, t.font) << t.text;
        }
    }
}

TEST(CompetitionPopup, OpensWithTheBestScoreAsTargetAndStartsTheCompetition) {
    MapGame game;
    game.scene("RoomCompeticion");
    game.scene("Competicion3");
    // Planted to show that opening a competition leaves the mission keys alone: the 9 must still
    // be there afterwards.
    game.save(Partida::kSection, std::string(Partida::kCantMision1), 9);
    game.start("RoomCompeticion");
    core::gestionSonido(*game.rt);
    // The 3 picks the scene "Competicion3", the 5 the time survivor mode, the 6 becomes numTipo
    // and 48250 the target.
    ASSERT_TRUE(menus::openCompetitionPopup(*game.rt, 3, 5, 6, 48250));
    EXPECT_EQ(game.state.destino, "Competicion3");
    EXPECT_EQ(game.state.tipoJuego, core::GameMode::TimeSurvivor);
    EXPECT_EQ(game.state.numTipo, 6);
    EXPECT_DOUBLE_EQ(game.state.objetivoPuntos, 48250);
    EXPECT_DOUBLE_EQ(game.saved(Partida::kSection, Partida::kNumTipo), 6);
    EXPECT_DOUBLE_EQ(game.saved(Partida::kSection, Partida::kObjetivoPuntos), 48250);
    EXPECT_DOUBLE_EQ(game.saved(Partida::kSection, Partida::kCantMision1), 9)
        << "competitions hand over no missions";
    EXPECT_EQ(countOf(game.soundOut.calls, "sound 3 10"), 1);

    // A second opener finds the pop-up there and changes nothing.
    EXPECT_FALSE(menus::openCompetitionPopup(*game.rt, 4, 1, 90, 100));
    // The refused call asked for competition 4 with other numbers; the title still naming 3 shows
    // that it returned before touching the state.
    EXPECT_EQ(game.state.destino, "Competicion3");
    EXPECT_EQ(game.rt->count<menus::QmenuCompeticion>(), 1);

    const menus::QmenuCompeticion& popup = *game.rt->first<menus::QmenuCompeticion>();
    // No frame has run since the opening, so this is the starting height, 768 above the resting
    // 300.
    EXPECT_DOUBLE_EQ(popup.y, -468);
    runUntilResting(game);
    EXPECT_DOUBLE_EQ(popup.y, 300);
    // The same offsets as on the level pop-up, with this one resting at 0, 300: 300 + 360 = 660,
    // and 0 + 400 = 400.
    EXPECT_DOUBLE_EQ(game.rt->first<menus::QmenuJugar2>()->y, 660);
    EXPECT_DOUBLE_EQ(game.rt->first<menus::QmenuCerrar2>()->x, 400);
    EXPECT_TRUE(game.drewText("48250"));
    game.tapObject(*game.rt->first<menus::QmenuJugar2>(), 0, 30);
    EXPECT_EQ(game.rt->sceneName(), "Competicion3");
}

TEST(CompetitionPopup, ClosesWithItsCueAndNoDebugLine) {
    MapGame game;
    game.scene("RoomCompeticion");
    game.start("RoomCompeticion");
    core::gestionSonido(*game.rt);
    // A target of 0, with no score to beat, opens the pop-up too.
    menus::openCompetitionPopup(*game.rt, 1, 1, 90, 0);
    runUntilResting(game);
    game.tapObject(*game.rt->first<menus::QmenuCerrar2>(), 0, 30);
    EXPECT_FALSE(game.rt->exists<menus::QmenuCerrar2>());
    EXPECT_FALSE(game.rt->exists<menus::QmenuJugar2>());
    // The wait is also needed for the last check: the opener refuses while a pop-up exists, even
    // one on its way out.
    runUntilResting(game);
    EXPECT_FALSE(game.rt->exists<menus::QmenuCompeticion>());
    EXPECT_EQ(countOf(game.soundOut.calls, "sound 3 10"), 2);
    EXPECT_EQ(countOf(game.debug.kept(), "me destruyen"), 0);
    // Gone, it can be opened again.
    EXPECT_TRUE(menus::openCompetitionPopup(*game.rt, 2, 1, 90, 0));
}

}  // namespace
}  // namespace vorlen::testing
