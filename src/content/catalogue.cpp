/*
 * Answers questions about a board from its scene name alone. The name is parsed into a kind and a
 * number, the number becomes a position in that kind's table, and each lookup picks fields out of
 * the entry found there. The number is not compared with the entry's own, so each table must hold
 * entry n at position n - 1. The three name prefixes exclude each other, so the order in which a
 * lookup tries them does not matter.
 */
#include "content/catalogue.hpp"

#include <cmath>

namespace vorlen::content {

namespace {

// The number n of a scene named `word` followed by n, 1 to `last`, written exactly as the
// scene list writes it: "Nivel12", never "Nivel012", "Nivel 12" or "nivel12".
std::optional<int> sceneNumber(std::string_view escena, std::string_view word, int last) {
    // The name must be strictly longer than the word so that digits[0] below exists: a bare
    // "Nivel" ends here.
    if (escena.size() <= word.size() || escena.substr(0, word.size()) != word) return std::nullopt;
    const std::string_view digits = escena.substr(word.size());
    // Three digits keep n at 999 or less, so the sum cannot overflow. The zero test rejects
    // "Nivel0" as well as "Nivel07".
    if (digits.size() > 3 || digits[0] == '0') return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > last) return std::nullopt;
    return n;
}

const Nivel* levelOfScene(std::string_view escena) {
    const auto n = sceneNumber(escena, "Nivel", static_cast<int>(levels().size()));
    return n ? nivel(*n) : nullptr;
}

const Competicion* competitionOfScene(std::string_view escena) {
    const auto n = sceneNumber(escena, "Competicion", static_cast<int>(competitions().size()));
    return n ? &competitions()[static_cast<size_t>(*n - 1)] : nullptr;
}

const Desafio* challengeOfScene(std::string_view escena) {
    const auto n = sceneNumber(escena, "Desafio", static_cast<int>(challenges().size()));
    return n ? &challenges()[static_cast<size_t>(*n - 1)] : nullptr;
}

}  // namespace

std::optional<Mision> Nivel::mision(int tipo) const {
    for (const Mision& m : misiones)
        if (m.tipo == tipo) return m;
    return std::nullopt;
}

const Nivel* nivel(int numero) {
    const std::vector<Nivel>& all = levels();
    if (numero < 1 || numero > static_cast<int>(all.size())) return nullptr;
    return &all[static_cast<size_t>(numero - 1)];
}

// Draws from 1 up to 1.5 give board 1, and draws from 1.5 up to 2.5 give board 2, a range twice as
// wide.
int surpriseBoard(double sorteo) {
    return static_cast<int>(std::lround(sorteo));
}

std::optional<SettingsRow> settingsRow(std::string_view escena) {
    // `quitarPausa` is the inverse of `pausado`: board 1 is marked paused, so its row says false.
    if (const Nivel* n = levelOfScene(escena))
        return SettingsRow{n->numero,      n->maxColores,     !n->pausado,    n->musica,
                           n->caenPiedras, n->divisorPiedras, n->chancePiedra};
    // Competition n plays as board -n, apart from every campaign board number.
    if (const Competicion* c = competitionOfScene(escena))
        return SettingsRow{-c->numero,     c->maxColores,     true,           c->musica,
                           c->caenPiedras, c->divisorPiedras, c->chancePiedra};
    // A challenge board keeps the numNivel the selection screen chose.
    if (const Desafio* d = challengeOfScene(escena))
        return SettingsRow{std::nullopt, d->maxColores, true, d->musica, false, 2, 2};
    return std::nullopt;
}

// A campaign board without a sentinel returns its empty field, so the caller gets the same nullopt
// as for a name that is no board.
std::optional<int> movesSentinel(std::string_view escena) {
    if (const Nivel* n = levelOfScene(escena)) return n->explosiones;
    if (const Competicion* c = competitionOfScene(escena)) return c->explosiones;
    if (const Desafio* d = challengeOfScene(escena)) return d->explosiones;
    return std::nullopt;
}

std::optional<int> tipoJuegoOfScene(std::string_view escena) {
    if (const Nivel* n = levelOfScene(escena)) return n->tipoJuego;
    if (const Competicion* c = competitionOfScene(escena)) return c->tipoJuego;
    return std::nullopt;
}

std::optional<int> numTipoOfScene(std::string_view escena) {
    if (const Nivel* n = levelOfScene(escena)) return n->numTipo;
    if (const Competicion* c = competitionOfScene(escena)) return c->numTipo;
    return std::nullopt;
}

// A campaign board without missions still returns an array, with three empty slots.
std::optional<std::array<std::optional<Mision>, 3>> missionsOfScene(std::string_view escena) {
    const Nivel* n = levelOfScene(escena);
    if (n == nullptr) return std::nullopt;
    return std::array<std::optional<Mision>, 3>{n->mision(1), n->mision(2), n->mision(3)};
}

}  // namespace vorlen::content
