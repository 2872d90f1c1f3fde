#pragma once
// The world map `mapaMundi1`: one level node per campaign board along a trail that climbs
// through the ten zones, from the meadow at the bottom of the map to the sky at its top; the
// map cursor the camera follows, dragged with one finger and zoomed with two; the star
// counter, the destination marker and the decorations.

#include <vector>

#include "platform/object.hpp"
#include "platform/value.hpp"

namespace vorlen::menus {

// The map's size: as wide as the view at its widest zoom, ten zone bands of 640 pixels.
inline constexpr double kMapWidth = 960;
inline constexpr double kZoneHeight = 640;
inline constexpr int kZoneCount = 10;
inline constexpr double kMapHeight = kZoneHeight * kZoneCount;
// The view at zoom 1 and its follow margins (half the view: the cursor sits at its centre).
inline constexpr double kViewWidth = 640, kViewHeight = 960;
inline constexpr double kMarginX = 320, kMarginY = 480;
// Pinch zoom stops at these factors of the initial view size.
inline constexpr double kMinZoom = 0.5, kMaxZoom = 1.5;
// Frames a lifted drag keeps node taps away: a tap needs the cursor's `contador` at this.
inline constexpr double kFramesAfterDrag = 5;

// What stands fixed on the screen over the map: the star counter centred at the top and the
// MENU button, the way back to the title, in the bottom-left corner. The trail keeps every
// node clear of both, and of the screen's edges, in the view the map gives that node.
inline constexpr platform::Point kStarCounter{320, 34};
inline constexpr platform::Point kMenuButton{16, 872};

// A level node's picture: the disc centre lies this far right of and below its position,
// where the board number is drawn.
inline constexpr double kNodeCentreX = 40, kNodeCentreY = 26;

// The trail of the map, worked out once from the catalogue's zones: the centre of each
// board's disc (board n at index n - 1), the footprints between them, and the two ends of
// the journey.
struct MapPath {
    std::vector<platform::Point> nodos;
    std::vector<platform::Point> huellas;
    platform::Point inicio, fin;
};
const MapPath& mapPath();

// The placed position of board n's node (its picture's top-left corner).
platform::Point nodePosition(int numero);

class QnivelBola final : public platform::Object {
    VORLEN_OBJECT(QnivelBola, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
    void onDraw(platform::Canvas& canvas) override;
    void onTap() override;
    bool setField(std::string_view name, const platform::Value& value) override;
    void describe(platform::FieldSink& sink) const override;

    bool locked() const { return std::holds_alternative<std::string>(numNivel); }
    // The board number, whatever the node shows.
    double numero() const { return numero_; }

    // The board number; the text "?" once the node is found locked.
    platform::Value numNivel = 1.0;
    double objetivoPuntos = 500;
    double tipoJuego = 0;
    double numTipo = 10;
    double mision1 = 0, cantMision1 = 0;
    double mision2 = 0, cantMision2 = 0;
    double mision3 = 0, cantMision3 = 0;
    double estrellas = 0;
    double desbloqueado = 0;
    double contador = 0;

    // A tap on a locked node answers with a shake and a cue: the node swings sideways this
    // far at first, dying away over this many frames.
    static constexpr double kShakeFrames = 12;
    static constexpr double kShakePixels = 7;
    // How far the node stands from its place this frame while it shakes; 0 otherwise.
    double shakeOffset() const;

private:
    double numero_ = 1;
    // Frames of shaking left. Only the picture moves: the node's position and fields stay.
    int shake_ = 0;
};

// The map cursor: the point the camera keeps at the centre of the view.
class QnivelVista final : public platform::Object {
    VORLEN_OBJECT(QnivelVista, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
    void describe(platform::FieldSink& sink) const override;

    double contador = 0;
    double tapped = 0;
    double cambio = 0;
    double posXini = 0, posYini = 0;
    double initial_w = kViewWidth, initial_h = kViewHeight;
    double v_scale = 1;
    double v_dist = 0;

private:
    void zoom();
    void drag();
};

// A map cursor that travels to the touch point instead of dragging. The map scene holds
// QnivelVista, whose `contador` the nodes read; this one is kept for maps that want it.
class QnivelVistaCopia final : public platform::Object {
    VORLEN_OBJECT(QnivelVistaCopia, platform::Object)
public:
    static constexpr double kPixelsPerFrame = 20;
    void onCreate() override;
    void onUpdate() override;

private:
    platform::Handle destino_;
};

// The sum of the stars of the unlocked nodes over twice the number of nodes, on the screen.
class QestrellaMapaMundi final : public platform::Object {
    VORLEN_OBJECT(QestrellaMapaMundi, platform::Object)
public:
    void onCreate() override;
    void onDraw(platform::Canvas&) override {}
    void onDrawScreen(platform::Canvas& canvas) override;
};

// The destination marker: spins and fades whenever something shows it.
class Qdestino final : public platform::Object {
    VORLEN_OBJECT(Qdestino, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
};

// A map decoration; the scene gives it its frame, 1 to 8.
class QcaminoPuente final : public platform::Object {
    VORLEN_OBJECT(QcaminoPuente, platform::Object)
public:
    void onCreate() override;
    bool setField(std::string_view name, const platform::Value& value) override;
};

// The landscape under the map: the ten zone pictures and the footprints of the trail, drawn
// only where the view reaches.
class QfondoMapa final : public platform::Object {
    VORLEN_OBJECT(QfondoMapa, platform::Object)
public:
    void onDraw(platform::Canvas& canvas) override;
};

}  // namespace vorlen::menus
