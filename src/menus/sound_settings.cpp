/*
 * Opens, draws and runs the sound settings pop-up. A tap on the gear creates the pop-up object,
 * and that object's existence is itself the open flag, so no separate state has to be kept in
 * step. A press is turned into a SettingsPress by settingsPressAt, then either closes the pop-up
 * or is applied to the audio device's player sound. Drawing reads that same player sound afresh
 * every time, so a change shows at the next draw. Hit test and drawing share the layout constants
 * and kRows.
 */
#include "menus/sound_settings.hpp"

#include <string>

#include "core/present/language_rule.hpp"
#include "core/present/sound.hpp"
#include "core/present/text.hpp"
#include "menus/navigation.hpp"
#include "platform/audio.hpp"

namespace vorlen::menus {

using platform::SoundCommand;

namespace {

// The pop-up covers the title's words and buttons in the menus' palette (navigation.hpp), with
// a dim purple of its own.
constexpr platform::Colour kDimPurple{59, 42, 122};
// The screen layer of the pop-up: over the title's buttons and its wipe.
constexpr int kSettingsLayer = 20;

struct Row {
    double top;
    SoundCommand toggle, quieter, louder;
};
// The order matters: onDrawScreen pairs kRows[i] with its own shown[i], music first and effects
// second. Swapping the rows here alone would put each label and volume beside the other sound's
// buttons.
constexpr Row kRows[] = {
    {kRowMusicY, SoundCommand::ToggleMusic, SoundCommand::MusicQuieter, SoundCommand::MusicLouder},
    {kRowEffectsY, SoundCommand::ToggleEffects, SoundCommand::EffectsQuieter,
     SoundCommand::EffectsLouder},
};

// The gold rectangle is filled first and the face over it, inset by 3, which leaves a gold border
// 3 wide. The font stays at 1 and the colour at the label's afterwards, so callers set their own
// before drawing more.
void drawButton(platform::Canvas& canvas, double left, double top, double right, double bottom,
                platform::Colour face, std::string_view label, platform::Colour text) {
    canvas.setColour(kMenuGold);
    canvas.fillRect(left, top, right, bottom);
    canvas.setColour(face);
    canvas.fillRect(left + 3, top + 3, right - 3, bottom - 3);
    canvas.setFont(1);
    canvas.setHAlign(platform::HAlign::Centre);
    canvas.setColour(text);
    canvas.drawText((left + right) / 2, top + (bottom - top) / 2 - 14, label);
    canvas.setHAlign(platform::HAlign::Left);
}

}  // namespace

bool settingsOpen(platform::Runtime& rt) {
    return rt.exists<QmenuAjustes>();
}

SettingsPress settingsPressAt(double screenX, double screenY) {
    // The panel's fixed place is subtracted here, while drawing starts from the object's x and y.
    // The two agree because the gear creates the pop-up at exactly (kPanelX, kPanelY); moving the
    // object would part the buttons from their touch boxes.
    const double x = screenX - kPanelX, y = screenY - kPanelY;
    // A press at screen (500, 580) is (420, 330) on the panel. The effects row starts at 230, so
    // its volume buttons span 308 to 356, and the louder one spans 392 to 440 across: the result
    // is EffectsLouder.
    for (const Row& row : kRows) {
        if (insideTouchBox(x, y, kSwitchLeft, row.top, kSwitchRight, row.top + kSwitchHeight))
            return {SettingsPress::Command, row.toggle};
        const double top = row.top + kVolumeTop, bottom = top + kVolumeHeight;
        if (insideTouchBox(x, y, kQuieterLeft, top, kQuieterLeft + kStepButtonWidth, bottom))
            return {SettingsPress::Command, row.quieter};
        if (insideTouchBox(x, y, kLouderLeft, top, kLouderLeft + kStepButtonWidth, bottom))
            return {SettingsPress::Command, row.louder};
    }
    if (insideTouchBox(x, y, kCloseLeft, kCloseTop, kCloseRight, kCloseBottom))
        return {SettingsPress::Close};
    // The kind is Nothing here, yet command still holds its default, ToggleMusic, so a caller must
    // check kind before reading command.
    return {};
}

void QbotonAjustes::onCreate() {
    setSprite("Qspr_botonAjustes");
    frameSpeed = 0;
}

void QbotonAjustes::onTap() {
    if (wipeRunning(rt()) || menuHeld(rt())) return;
    rt().create<QmenuAjustes>(kPanelX, kPanelY);
}

void QmenuAjustes::onCreate() {
    screenSpace = true;
    screenLayer = kSettingsLayer;
    setSprite("Qspr_panelAjustes");
    openedOnFrame_ = rt().frameNumber();
    core::sonido(rt(), core::kCuePanel);
}

void QmenuAjustes::close() {
    core::sonido(rt(), core::kCuePanel);
    remove();
}

void QmenuAjustes::onPress(int touch) {
    // The press that opened the pop-up is the gear's, not one of the pop-up's buttons.
    if (touch != 0 || rt().frameNumber() == openedOnFrame_) return;
    const platform::TouchState& t = rt().touch(0);
    const SettingsPress press = settingsPressAt(t.screenX, t.screenY);
    if (press.kind == SettingsPress::Close) {
        close();
        return;
    }
    if (press.kind != SettingsPress::Command) return;
    platform::Audio& audio = rt().devices().audio;
    audio.changePlayerSound(platform::applySoundCommand(audio.playerSound(), press.command));
    // The effects answer at their new level, so the player hears what they chose.
    if (press.command != SoundCommand::ToggleMusic && press.command != SoundCommand::MusicQuieter &&
        press.command != SoundCommand::MusicLouder)
        core::sonido(rt(), core::kCueStart);
}

void QmenuAjustes::onKey(platform::Key key) {
    if (key == platform::Key::Back) close();
}

void QmenuAjustes::onDrawScreen(platform::Canvas& canvas) {
    // Kept because the dimming and the volume steps both change the canvas opacity; it is put back
    // before the panel is drawn, or the panel would be as faint as the dimming.
    const double opacity = canvas.opacity();
    canvas.setColour({0, 0, 0});
    canvas.setOpacity(kMenuDimOpacity);
    canvas.fillRect(0, 0, platform::Runtime::kScreenWidth, platform::Runtime::kScreenHeight);
    canvas.setOpacity(opacity);
    drawSelf(canvas);

    platform::Runtime& r = rt();
    const platform::PlayerSound& sound = r.devices().audio.playerSound();
    canvas.setHAlign(platform::HAlign::Centre);
    canvas.setFont(2);
    core::textoColor(canvas, x + 240, y + 14, 2, core::byLanguage(r, "Sonido", "Sound"), kMenuGold,
                     kMenuInk, 2);
    struct Shown {
        const char* es;
        const char* en;
        bool on;
        int volume;
    };
    const Shown shown[] = {{"Música", "Music", sound.musicOn, sound.musicVolume},
                           {"Efectos", "Sound effects", sound.effectsOn, sound.effectsVolume}};
    for (int i = 0; i < 2; ++i) {
        const double top = y + kRows[i].top;
        canvas.setHAlign(platform::HAlign::Left);
        core::textoColor(canvas, x + 40, top + 8, 1, core::byLanguage(r, shown[i].es, shown[i].en),
                         kMenuPaleGold, kMenuInk, 1);
        drawButton(canvas, x + kSwitchLeft, top, x + kSwitchRight, top + kSwitchHeight,
                   shown[i].on ? kMenuGold : kDimPurple,
                   shown[i].on ? core::byLanguage(r, "SÍ", "ON") : core::byLanguage(r, "NO", "OFF"),
                   shown[i].on ? kMenuInk : kMenuPaleGold);
        const double vTop = top + kVolumeTop, vBottom = vTop + kVolumeHeight;
        drawButton(canvas, x + kQuieterLeft, vTop, x + kQuieterLeft + kStepButtonWidth, vBottom,
                   kDimPurple, "−", kMenuPaleGold);
        drawButton(canvas, x + kLouderLeft, vTop, x + kLouderLeft + kStepButtonWidth, vBottom,
                   kDimPurple, "+", kMenuPaleGold);
        // Ten steps that rise left to right; the lit ones are the volume, dimmed while off.
        const double step = (kStepsRight - kStepsLeft) / platform::PlayerSound::kSteps;
        for (int s = 0; s < platform::PlayerSound::kSteps; ++s) {
            const double left = x + kStepsLeft + s * step + 2, right = left + step - 4;
            // With ten steps and a height of 48, the first bar is 12 + 36 / 10 = 15.6 high and the
            // last is the full 48. All stand on vBottom, so they grow upwards.
            const double height = 12 + (kVolumeHeight - 12) * (s + 1) / platform::PlayerSound::kSteps;
            // Steps count from 0, so a volume of 3 lights steps 0, 1 and 2, and a volume of 0
            // lights none.
            const bool lit = s < shown[i].volume;
            canvas.setColour(lit ? kMenuGold : kDimPurple);
            canvas.setOpacity(lit && !shown[i].on ? opacity * 0.45 : opacity);
            canvas.fillRect(left, vBottom - height, right, vBottom);
            canvas.setOpacity(opacity);
        }
    }
    drawButton(canvas, x + kCloseLeft, y + kCloseTop, x + kCloseRight, y + kCloseBottom, kMenuGold,
               core::byLanguage(r, "Cerrar", "Close"), kMenuInk);
    canvas.setColour(platform::kWhite);
}

}  // namespace vorlen::menus
