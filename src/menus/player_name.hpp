#pragma once
// The player's display name on the leaderboards, chosen on a pop-up with a keyboard the game
// draws itself, so that it works with a finger wherever the game runs (a browser on a phone
// has no text field to offer). It opens by itself once the player is signed in and has not
// chosen a name yet, and again from the name button of the ranking screen, which stands where
// the sign-in button stood: the name is what the leaderboards behind that screen show. OK
// sends the rename to the game services; on the desktop the keyboard types too; the answer shows on a slip. The name is kept by the
// services beside their token, never in the save files.

#include <string>
#include <string_view>
#include <vector>

#include "platform/object.hpp"
#include "platform/runtime.hpp"

namespace vorlen::menus {

// A key of the on-screen keyboard, in screen pixels; right and bottom exclusive.
struct NameKey {
    enum Kind { Character, Shift, Delete, Space, Cancel, Ok };
    Kind kind = Character;
    std::string upper, lower;  // what a character key types in each case
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Where the pop-up's panel stands on the screen.
inline constexpr double kNamePanelLeft = 24, kNamePanelTop = 176;
inline constexpr double kNamePanelRight = 616, kNamePanelBottom = 772;

// Every key: digits, Q to P, A to Ñ, shift Z to M delete, cancel space OK.
const std::vector<NameKey>& nameKeys();
// Where a key answers a tap: its pitch, up to the keys beside it, and kTouchBoxSize from row
// to row. Ten keys a row leave no room for a finger's width (navigation.hpp).
platform::Box nameKeyTouchBox(const NameKey& key);
// The key under a screen point, or nullptr.
const NameKey* nameKeyAt(double screenX, double screenY);

// The pop-up. Cue 3 as it opens and closes; while it is open the menu behind ignores taps and
// the back key, and the back key cancels it. It starts with the name the leaderboards show now.
class QmenuNombre final : public platform::Object {
    VORLEN_OBJECT(QmenuNombre, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
    void onPress(int touch) override;
    void onKey(platform::Key key) override;
    // Text typed on a keyboard, where the platform has one: characters, delete and Enter.
    void onText(std::string_view text) override;
    // The name's field takes the keyboard's typing while the pop-up is open.
    bool takesTyping() const override { return true; }
    void onServicesAnswer(const platform::ServicesAnswer& answer) override;
    void onDraw(platform::Canvas&) override {}
    void onDrawScreen(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;

    // What a key does; typing past the length bound does nothing but say so.
    void press(const NameKey& key);
    // Adds typed text: only the characters a name may hold, up to the bound.
    void type(std::string_view text);
    void erase();
    // Cleans the name and sends it; an empty name is refused here with a slip.
    void confirm();
    void close();
    std::string nombre() const;

    std::vector<std::string> letras;  // the name typed so far, one character each
    bool mayusculas = true;
    bool enviando = false;  // a rename waits for its answer
    // The line under the name: empty, "limite" at the length bound, "enviando".
    std::string aviso;

private:
    long openedOnFrame_ = -1;
    const NameKey* lit_ = nullptr;  // the key pressed last, lit for a few frames
    int litFrames_ = 0;
};

// The name button of the ranking screen: the name the leaderboards show, on a slip of the
// menu's palette; a tap opens the pop-up. It is made where the sign-in button would stand
// once the player is signed in, so the screen is as before for a player without services,
// and it opens the pop-up by itself once a scene while no name was chosen.
class QbotonNombre final : public platform::Object {
    VORLEN_OBJECT(QbotonNombre, platform::Object)
public:
    void onUpdate() override;
    void onPress(int touch) override;
    void onDraw(platform::Canvas&) override {}
    void onDrawScreen(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;

    std::string nombre;
    bool ofrecido = false;  // the pop-up opened by itself in this scene
};

// Its box, centred under the ranking button, where the sign-in button stands before sign-in.
inline constexpr double kNameButtonHalfWidth = 200, kNameButtonHeight = 60;
inline constexpr double kNameButtonX = 320, kNameButtonY = 750;
// Where the name button answers a press: its box, a finger's height about its middle.
platform::Box nameButtonTouchBox();

// A slip with the outcome of a choice: a headline and a line under it. It shows for a few
// seconds over everything and fades.
class QavisoNombre final : public platform::Object {
    VORLEN_OBJECT(QavisoNombre, platform::Object)
public:
    void onCreate() override;
    void onUpdate() override;
    void onDraw(platform::Canvas&) override {}
    void onDrawScreen(platform::Canvas& canvas) override;
    void describe(platform::FieldSink& sink) const override;

    std::string titulo, detalle;
    double vida = 0;
};

inline constexpr double kNameSlipFrames = 105;

// True while the name pop-up is open.
bool nameOpen(platform::Runtime& rt);
// Opens the pop-up unless it is open already.
void openNameChoice(platform::Runtime& rt);
// Opens it if the services can take a name and the player has not chosen one.
void offerNameChoice(platform::Runtime& rt);
// Creates the name button unless there is one.
void offerNameButton(platform::Runtime& rt);
// A reason the services gave, in the game's language.
std::string refusalForLanguage(platform::Runtime& rt, const std::string& reason);

}  // namespace vorlen::menus
