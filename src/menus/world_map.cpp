#include "menus/world_map.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/catalogue.hpp"
#include "core/match_state.hpp"
#include "core/present/language_rule.hpp"
#include "core/present/sound.hpp"
#include "core/present/text.hpp"
#include "menus/menu_scenes.hpp"
#include "menus/popups.hpp"
#include "platform/canvas.hpp"
#include "platform/exact_math.hpp"
#include "platform/ini_file.hpp"
#include "platform/numbers.hpp"
#include "platform/runtime.hpp"
#include "platform/sprites.hpp"
#include "platform/type_registry.hpp"
#include "progress/save_file.hpp"

namespace vorlen::menus {

using platform::approxEqual;
using platform::Point;

namespace {

// The trail -----------------------------------------------------------------------------------
//
// Within each zone band the trail makes one full S: from the middle of the band's bottom edge
// out to one side, back across the middle, out to the other side and back to the middle of
// its top edge, so it runs on smoothly from band to band. The journey starts a little above
// the map's bottom (the camp) and ends a little below its top (the castle). The zone's boards
// stand at equal distances along its stretch.

constexpr double kTrailEndInset = 200;  // from the map's bottom and top edges to the trail's ends
// The footprints run on this far past the trail's ends, to the camp's gate and the castle's.
constexpr double kFootprintsPastEnds = 60;
// How far the S swings out from the middle. The two end bands are shorter (the camp and the
// castle take their outer part) and hold eight and nine boards, so their S swings less: a
// full swing in a short band folds so tightly that a board stands nearer the one three on
// than the next one, or covers its neighbour.
constexpr double kTrailAmplitude[kZoneCount] = {260, 320, 290, 330, 300, 320, 300, 330, 300, 270};
// The camp stands below the trail's start and the castle above its end, both wholly on the map.
constexpr double kCampBelowStart = 110, kCastleAboveEnd = 100;
constexpr double kFootprintSpacing = 24;
constexpr double kNodeClearance = 40;  // footprints keep this far from a disc's centre
constexpr int kSamplesPerZone = 600;

double bottomEdge(int zona) {
    return zona == 0 ? kMapHeight - kTrailEndInset : kMapHeight - kZoneHeight * zona;
}
double topEdge(int zona) {
    return zona == kZoneCount - 1 ? kTrailEndInset : kMapHeight - kZoneHeight * (zona + 1);
}

Point zonePoint(int zona, double u) {
    const double yb = bottomEdge(zona), yt = topEdge(zona);
    return {kMapWidth / 2 + kTrailAmplitude[zona] * platform::exactSin(2 * M_PI * u),
            yb - u * (yb - yt)};
}

// A zone's stretch sampled finely, with the distance along the trail at each sample.
struct PathStretch {
    std::vector<Point> puntos;
    std::vector<double> distancia;
    double length() const { return distancia.back(); }
    Point en(double d) const {
        const auto it = std::lower_bound(distancia.begin(), distancia.end(), d);
        if (it == distancia.begin()) return puntos.front();
        if (it == distancia.end()) return puntos.back();
        const size_t i = static_cast<size_t>(it - distancia.begin());
        const double t = (d - distancia[i - 1]) / (distancia[i] - distancia[i - 1]);
        return {puntos[i - 1].x + t * (puntos[i].x - puntos[i - 1].x),
                puntos[i - 1].y + t * (puntos[i].y - puntos[i - 1].y)};
    }
};

PathStretch stretchOf(int zona) {
    PathStretch t;
    for (int i = 0; i <= kSamplesPerZone; ++i) {
        const Point p = zonePoint(zona, static_cast<double>(i) / kSamplesPerZone);
        t.distancia.push_back(t.puntos.empty() ? 0
                                               : t.distancia.back() +
                                                     platform::exactHypot(p.x - t.puntos.back().x,
                                                                          p.y - t.puntos.back().y));
        t.puntos.push_back(p);
    }
    return t;
}

MapPath tracePath() {
    MapPath camino;
    std::vector<int> porZona(kZoneCount, 0);
    for (const content::Nivel& n : content::levels())
        if (n.zona >= 0 && n.zona < kZoneCount) ++porZona[static_cast<size_t>(n.zona)];
    std::vector<int> vistos(kZoneCount, 0);
    std::vector<PathStretch> tramos;
    for (int z = 0; z < kZoneCount; ++z) tramos.push_back(stretchOf(z));
    for (const content::Nivel& n : content::levels()) {
        const int z = std::clamp(n.zona, 0, kZoneCount - 1);
        const PathStretch& t = tramos[static_cast<size_t>(z)];
        const double fraccion =
            (vistos[static_cast<size_t>(z)]++ + 0.5) / std::max(1, porZona[static_cast<size_t>(z)]);
        camino.nodos.push_back(t.en(fraccion * t.length()));
    }
    camino.inicio = tramos.front().puntos.front();
    camino.fin = tramos.back().puntos.back();
    PathStretch entrada, salida;
    entrada.puntos = {{camino.inicio.x, camino.inicio.y + kFootprintsPastEnds}, camino.inicio};
    entrada.distancia = {0, kFootprintsPastEnds};
    salida.puntos = {camino.fin, {camino.fin.x, camino.fin.y - kFootprintsPastEnds}};
    salida.distancia = {0, kFootprintsPastEnds};
    tramos.insert(tramos.begin(), entrada);
    tramos.push_back(salida);
    for (const PathStretch& t : tramos) {
        for (double d = kFootprintSpacing / 2; d < t.length(); d += kFootprintSpacing) {
            const Point p = t.en(d);
            const bool libre =
                std::none_of(camino.nodos.begin(), camino.nodos.end(), [&](const Point& c) {
                    return platform::exactHypot(c.x - p.x, c.y - p.y) < kNodeClearance;
                });
            if (libre) camino.huellas.push_back(p);
        }
    }
    return camino;
}

// The eight decorations: where each stands, by the stretch of the trail near it.
struct MapDecoration {
    int frame;
    Point en;
};

std::vector<MapDecoration> decorations() {
    const MapPath& c = mapPath();
    auto stretchAt = [](int zona, double fraccion) {
        const PathStretch t = stretchOf(zona);
        return t.en(fraccion * t.length());
    };
    // Open ground inside the trail's loops: left of the first bend, right of the second.
    auto insideLeft = [](int zona) { return Point{230, zonePoint(zona, 0.25).y}; };
    auto insideRight = [](int zona) { return Point{730, zonePoint(zona, 0.75).y}; };
    return {
        {1, {c.inicio.x, c.inicio.y + kCampBelowStart}},  // the camp the journey sets out from
        {2, insideLeft(0)},              // windmill on the meadow
        {3, stretchAt(1, 0.2)},                 // wooden bridge over the forest river
        {4, insideRight(2)},                // pyramid in the desert
        {5, {860, zonePoint(3, 0.75).y}},     // lighthouse on the coast
        {6, stretchAt(5, 0.7)},                 // rope bridge over the canyon
        {7, insideLeft(7)},              // igloo on the snowfield
        {8, {c.fin.x, c.fin.y - kCastleAboveEnd}},  // the castle in the clouds at the journey's end
    };
}

// The wipes belong to the navigation code of the menus; they are asked for by name.
bool mapTransitionRunning(platform::Runtime& rt) {
    for (const char* name : {"QtransicionDerecha", "QtransicionIzquierda"}) {
        const platform::TypeInfo* info = rt.types().info(name);
        if (info != nullptr && rt.countOf(*info) > 0) return true;
    }
    return false;
}

bool asReal(const platform::Value& value, double& out) {
    if (!std::holds_alternative<double>(value)) return false;
    out = std::get<double>(value);
    return true;
}

void restorePosition(platform::Object& cursor) {
    platform::IniStore& saves = cursor.rt().devices().saves;
    saves.open(progress::kSaveFile);
    cursor.x = saves.readReal(progress::Mapa::kSection, progress::Mapa::kXx, cursor.x);
    cursor.y = saves.readReal(progress::Mapa::kSection, progress::Mapa::kYy, cursor.y);
    saves.close();
}

// The view of the given size with its top-left at the point minus half its size.
void centreView(platform::Runtime& rt, double cx, double cy, double ancho, double alto) {
    platform::Camera& camera = rt.camera();
    camera.viewWidth = ancho;
    camera.viewHeight = alto;
    camera.x = cx - ancho / 2;
    camera.y = cy - alto / 2;
}

double sceneWidth(platform::Runtime& rt) {
    const platform::SceneDefinition* d = rt.sceneDefinition();
    return d != nullptr ? d->width : platform::Runtime::kScreenWidth;
}
double sceneHeight(platform::Runtime& rt) {
    const platform::SceneDefinition* d = rt.sceneDefinition();
    return d != nullptr ? d->height : platform::Runtime::kScreenHeight;
}

}  // namespace

const MapPath& mapPath() {
    static const MapPath camino = tracePath();
    return camino;
}

Point nodePosition(int numero) {
    const MapPath& c = mapPath();
    if (numero < 1 || numero > static_cast<int>(c.nodos.size())) return {0, 0};
    const Point centro = c.nodos[static_cast<size_t>(numero - 1)];
    return {centro.x - kNodeCentreX, centro.y - kNodeCentreY};
}

// Level node ----------------------------------------------------------------------------------

void QnivelBola::onCreate() {
    setSprite("Qspr_nivelBola");
    showFrame(0);
}

bool QnivelBola::setField(std::string_view name, const platform::Value& value) {
    if (name == "numNivel") {
        numNivel = value;
        if (std::holds_alternative<double>(value)) numero_ = std::get<double>(value);
        return true;
    }
    if (name == "frame") {
        double f = 0;
        if (!asReal(value, f)) return false;
        showFrame(platform::wholeInt(f));
        return true;
    }
    double* const fields[] = {&objetivoPuntos, &tipoJuego, &numTipo,     &mision1,
                              &cantMision1,    &mision2,   &cantMision2, &mision3,
                              &cantMision3,    &estrellas, &desbloqueado};
    const char* const names[] = {"objetivoPuntos", "tipoJuego", "numTipo",     "mision1",
                                 "cantMision1",    "mision2",   "cantMision2", "mision3",
                                 "cantMision3",    "estrellas", "desbloqueado"};
    for (size_t i = 0; i < std::size(names); ++i)
        if (name == names[i]) return asReal(value, *fields[i]);
    return false;
}

// The first update runs after the scene's settings, so the save keys use the node's own
// board number.
void QnivelBola::onUpdate() {
    if (shake_ > 0) --shake_;
    if (!approxEqual(contador, 0)) return;
    contador = 1;
    platform::IniStore& saves = rt().devices().saves;
    saves.open(progress::kSaveFile);
    estrellas = saves.readReal(progress::Estrellas::kSection, progress::Estrellas::key(numero_), 0);
    desbloqueado =
        saves.readReal(progress::Desbloqueos::kSection, progress::Desbloqueos::key(numero_), 0);
    saves.close();
    if (approxEqual(numero_, 1)) desbloqueado = 1;
    if (approxEqual(desbloqueado, 0)) {
        const double zona = frame;
        setSprite("Qspr_sinNivel");
        showFrame(static_cast<int>(zona));
        numNivel = std::string("?");
    } else {
        core::matchState(rt()).estrellasConseguidas += platform::nearestInt(estrellas);
    }
}

double QnivelBola::shakeOffset() const {
    if (shake_ <= 0) return 0;
    // Two and a half swings a side, dying away evenly.
    const double left = shake_ / kShakeFrames;
    return kShakePixels * left * platform::exactSin(shake_ * 3.14159265358979 / 2.4);
}

void QnivelBola::onDraw(platform::Canvas& canvas) {
    const double dx = shakeOffset();
    if (std::optional<platform::SpriteDraw> self = selfDraw()) {
        self->x += dx;
        canvas.drawSprite(*self);
    }
    if (!approxEqual(desbloqueado, 0)) {
        platform::SpriteDraw stars;
        stars.sprite = rt().devices().sprites.find("Qspr_nivelEstrellas");
        stars.frame = platform::wholeInt(estrellas);
        stars.x = x;
        stars.y = y;
        if (stars.sprite >= 0) canvas.drawSprite(stars);
    }
    const std::string texto = locked() ? std::get<std::string>(numNivel)
                                          : platform::formatNumber(std::get<double>(numNivel));
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, x + dx + kNodeCentreX, y + 10, 1, texto, {255, 255, 255}, {0, 0, 0},
                     1);
    canvas.setHAlign(platform::HAlign::Left);
}

void QnivelBola::onTap() {
    platform::Runtime& r = rt();
    if (mapTransitionRunning(r) || r.exists<QmenuNivel>()) return;
    QnivelVista* cursor = r.first<QnivelVista>();
    if (cursor == nullptr || platform::approxLess(cursor->contador, kFramesAfterDrag)) return;
    // A locked node opens nothing, but says so: a press that ends a drag stays silent, as it
    // would on an open node.
    if (approxEqual(desbloqueado, 0)) {
        if (shake_ == 0) core::sonido(r, core::kCueRefused);
        shake_ = static_cast<int>(kShakeFrames);
        return;
    }

    core::MatchState& s = core::matchState(r);
    s.destino = (core::isSpanish(r) ? "Nivel " : "Level ") + platform::formatNumber(numero_);
    s.tipoJuego = static_cast<core::GameMode>(platform::nearestInt(tipoJuego));
    s.numTipo = platform::nearestInt(numTipo);
    s.objetivoPuntos = objetivoPuntos;
    s.mission(1) = {platform::nearestInt(mision1), platform::nearestInt(cantMision1)};
    s.mission(2) = {platform::nearestInt(mision2), platform::nearestInt(cantMision2)};
    s.mission(3) = {platform::nearestInt(mision3), platform::nearestInt(cantMision3)};

    platform::IniStore& saves = r.devices().saves;
    saves.open(progress::kSaveFile);
    saves.writeReal(progress::Mapa::kSection, progress::Mapa::kXx, x);
    saves.writeReal(progress::Mapa::kSection, progress::Mapa::kYy, y);
    saves.close();

    // The view comes back to zoom 1 on the node; the cursor keeps its zoom factor, so the
    // next pinch starts where the player left off.
    const double w = sceneWidth(r), h = sceneHeight(r);
    cursor->x = x < kMarginX ? kMarginX : x > w - kMarginX ? w - kMarginX : x;
    cursor->y = y > h - kMarginY ? h - kMarginY : y < kMarginY ? kMarginY : y;
    r.camera().marginX = kMarginX;
    r.camera().marginY = kMarginY;
    centreView(r, cursor->x, cursor->y, cursor->initial_w, cursor->initial_h);

    r.create<QmenuNivel>(kPopupX, kPopupY);
}

void QnivelBola::describe(platform::FieldSink& sink) const {
    if (locked())
        sink.field("numNivel", std::get<std::string>(numNivel));
    else
        sink.field("numNivel", std::get<double>(numNivel));
    sink.field("objetivoPuntos", objetivoPuntos);
    sink.field("tipoJuego", tipoJuego);
    sink.field("numTipo", numTipo);
    sink.field("mision1", mision1);
    sink.field("cantMision1", cantMision1);
    sink.field("mision2", mision2);
    sink.field("cantMision2", cantMision2);
    sink.field("mision3", mision3);
    sink.field("cantMision3", cantMision3);
    sink.field("estrellas", estrellas);
    sink.field("desbloqueado", desbloqueado);
    sink.field("contador", contador);
}

// Map cursor ----------------------------------------------------------------------------------

void QnivelVista::onCreate() {
    rt().create<Qdestino>(x, y).opacity = 0;
    contador = 0;
    restorePosition(*this);
    core::matchState(rt()).estrellasConseguidas = 0;
    tapped = 0;
    cambio = 0;
    posXini = x;
    posYini = y;
    initial_w = rt().camera().viewWidth;
    initial_h = rt().camera().viewHeight;
    v_scale = 1;
    v_dist = 0;
    // The first picture already shows the map where the cursor stands; the camera's follow
    // would only get there at the end of the first frame.
    if (rt().camera().enabled) {
        centreView(rt(), x, y, initial_w, initial_h);
        platform::Camera& camera = rt().camera();
        camera.x = std::clamp(camera.x, 0.0, std::max(0.0, sceneWidth(rt()) - camera.viewWidth));
        camera.y = std::clamp(camera.y, 0.0, std::max(0.0, sceneHeight(rt()) - camera.viewHeight));
    }
}

// While a level pop-up is open the map stands still, `contador` included.
void QnivelVista::onUpdate() {
    if (rt().exists<QmenuNivel>()) return;
    if (rt().touch(1).held)
        zoom();
    else
        drag();
    if (platform::approxLess(contador, kFramesAfterDrag)) contador += 1;
}

// Spreading the fingers shrinks the view (zooms in); each pinch starts from the zoom reached.
void QnivelVista::zoom() {
    const platform::TouchState& a = rt().touch(0);
    const platform::TouchState& b = rt().touch(1);
    const double distancia = platform::exactHypot(a.screenX - b.screenX, a.screenY - b.screenY);
    if (b.pressed) v_dist = distancia * v_scale;
    v_scale = std::clamp(v_dist / std::max(1.0, distancia), kMinZoom, kMaxZoom);
    centreView(rt(), x, y, initial_w * v_scale, initial_h * v_scale);
    rt().camera().marginX = kMarginX * v_scale;
    rt().camera().marginY = kMarginY * v_scale;
}

// The cursor moves against the finger by twice its travel since the anchor; the frame after
// a move re-anchors, so the map moves on every other frame while the finger keeps moving.
void QnivelVista::drag() {
    const platform::TouchState& t = rt().touch(0);
    if (t.pressed) {
        if (approxEqual(tapped, 0)) {
            tapped = 1;
            posXini = t.x;
            posYini = t.y;
        }
    } else if (t.held) {
        if (!approxEqual(tapped, 1)) return;
        if (approxEqual(cambio, 1)) {
            posXini = t.x;
            posYini = t.y;
            cambio = 0;
            return;
        }
        const platform::Camera& camera = rt().camera();
        const double w = sceneWidth(rt()), h = sceneHeight(rt());
        const double d = posYini - t.y;
        const double dx = posXini - t.x;
        if (std::abs(d) > 5) {
            y += 2 * d;
            if (y > h - camera.marginY) y = h - camera.marginY;
            if (y < camera.marginY) y = camera.marginY;
            cambio = 1;
        }
        if (std::abs(dx) > 5) {
            x += 2 * dx;
            if (x > w - camera.marginX) x = w - camera.marginX;
            if (x < camera.marginX) x = camera.marginX;
            cambio = 1;
        }
    } else {
        if (approxEqual(tapped, 1)) contador = 0;
        tapped = 0;
        cambio = 0;
    }
}

void QnivelVista::describe(platform::FieldSink& sink) const {
    sink.field("contador", contador);
    sink.field("tapped", tapped);
    sink.field("cambio", cambio);
    sink.field("posXini", posXini);
    sink.field("posYini", posYini);
    sink.field("initial_w", initial_w);
    sink.field("initial_h", initial_h);
    sink.field("v_scale", v_scale);
    sink.field("v_dist", v_dist);
}

void QnivelVistaCopia::onCreate() {
    Qdestino& marca = rt().create<Qdestino>(x, y);
    marca.opacity = 0;
    destino_ = marca.handle();
    restorePosition(*this);
    core::matchState(rt()).estrellasConseguidas = 0;
}

void QnivelVistaCopia::onUpdate() {
    const platform::TouchState& t = rt().touch(0);
    if (!t.held || rt().exists<QmenuNivel>()) {
        stopPath();
        return;
    }
    followPath({{x, y}, {t.x, t.y}}, kPixelsPerFrame, false);
    if (Qdestino* marca = rt().get<Qdestino>(destino_)) {
        marca->x = t.x;
        marca->y = t.y;
        marca->opacity = 1;
    }
}

// Star counter, marker, decorations, landscape ------------------------------------------------

void QestrellaMapaMundi::onCreate() {
    setSprite("Qspr_estrellaMapaMundi");
    showFrame(0);
    screenSpace = true;
}

// Locked nodes count in the second number: it is what the whole campaign can give.
void QestrellaMapaMundi::onDrawScreen(platform::Canvas& canvas) {
    drawSelf(canvas);
    const std::string texto = platform::formatNumber(core::matchState(rt()).estrellasConseguidas) +
                              " / " + platform::formatNumber(2.0 * rt().count<QnivelBola>());
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, x, y, 2, texto, {255, 255, 0}, {0, 0, 0}, 1);
    canvas.setHAlign(platform::HAlign::Left);
}

void Qdestino::onCreate() {
    setSprite("Qspr_destino");
    showFrame(0);
}

void Qdestino::onUpdate() {
    if (!platform::approxGreater(opacity, 0)) return;
    opacity -= 0.05;
    rotation += 15;
}

void QcaminoPuente::onCreate() {
    setSprite("Qspr_caminoPuente");
    frameSpeed = 0;
}

bool QcaminoPuente::setField(std::string_view name, const platform::Value& value) {
    double f = 0;
    if (name != "frame" || !asReal(value, f)) return false;
    showFrame(platform::wholeInt(f));
    return true;
}

void QfondoMapa::onDraw(platform::Canvas& canvas) {
    const platform::Box view = rt().view();
    const platform::SpriteCatalogue& sprites = rt().devices().sprites;
    // Bottom zone first: each band's fringe reaches down over the top of the band below it.
    for (int z = 0; z < kZoneCount; ++z) {
        const double top = kMapHeight - kZoneHeight * (z + 1);
        platform::SpriteDraw band;
        band.sprite = sprites.find("Qspr_mapaZona" + std::to_string(z));
        if (band.sprite < 0) continue;
        if (top > view.bottom || top + sprites.at(band.sprite).height < view.top) continue;
        band.x = 0;
        band.y = top;
        canvas.drawSprite(band);
    }
    platform::SpriteDraw huella;
    huella.sprite = sprites.find("Qspr_huella");
    if (huella.sprite < 0) return;
    for (const Point& p : mapPath().huellas) {
        if (p.y < view.top - 16 || p.y > view.bottom + 16 || p.x < view.left - 16 ||
            p.x > view.right + 16)
            continue;
        huella.x = p.x;
        huella.y = p.y;
        canvas.drawSprite(huella);
    }
}

// Registration and the scene ------------------------------------------------------------------

void defineWorldMap(platform::SceneDefinition& scene) {
    scene.width = kMapWidth;
    scene.height = kMapHeight;
    scene.backgroundColour = platform::Colour{40, 96, 52};

    const Point primero = mapPath().nodos.front();
    const Point cursor{std::clamp(primero.x, kMarginX, kMapWidth - kMarginX),
                       std::clamp(primero.y, kMarginY, kMapHeight - kMarginY)};
    platform::CameraSetup camera;
    camera.x = cursor.x - kViewWidth / 2;
    camera.y = cursor.y - kViewHeight / 2;
    camera.viewWidth = kViewWidth;
    camera.viewHeight = kViewHeight;
    camera.follow = "QnivelVista";
    camera.marginX = kMarginX;
    camera.marginY = kMarginY;
    scene.camera = camera;

    scene.objects.push_back({"QfondoMapa", 0, 0, {}, {}, "mapaMundi1"});
    for (const MapDecoration& d : decorations())
        scene.objects.push_back(
            {"QcaminoPuente", d.en.x, d.en.y, {{"frame", double(d.frame)}}, {}, "mapaMundi1"});
    for (const content::Nivel& n : content::levels()) {
        const Point p = nodePosition(n.numero);
        platform::PlacedObject nodo{
            "QnivelBola", p.x, p.y, {}, {}, "mapaMundi1 node " + std::to_string(n.numero)};
        nodo.settings = {{"numNivel", double(n.numero)},
                         {"objetivoPuntos", n.objetivoPuntos},
                         {"tipoJuego", double(n.tipoJuego)},
                         {"numTipo", double(n.numTipo)},
                         {"frame", double(n.zona)}};
        for (int k = 1; k <= 3; ++k) {
            const auto m = n.mision(k);
            if (!m) continue;
            const std::string i = std::to_string(k);
            nodo.settings.push_back({"mision" + i, double(m->valor)});
            nodo.settings.push_back({"cantMision" + i, double(m->cantidad)});
        }
        scene.objects.push_back(std::move(nodo));
    }
    scene.objects.push_back({"QnivelVista", cursor.x, cursor.y, {}, {}, "mapaMundi1"});
    scene.objects.push_back(
        {"QestrellaMapaMundi", kStarCounter.x, kStarCounter.y, {}, {}, "mapaMundi1"});
    // The way back to the title, fixed on the screen while the map scrolls under it.
    scene.objects.push_back(
        {"QvolverMenu", kMenuButton.x, kMenuButton.y, {{"pantalla", 1.0}}, {}, "mapaMundi1"});
    scene.objects.push_back({"QtransicionDerecha", 0, 0, {}, {}, "mapaMundi1"});
    scene.onStart = menuMusic(core::kMusicaElegir);
}

}  // namespace vorlen::menus
