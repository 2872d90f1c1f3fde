/*
 * Builds one JSON document for a frame by appending text piece by piece: the frame header and
 * view, the shared state, each object, then sounds and music. The state and the objects list their
 * own fields through describe(), which writes into a JsonFields sink. Strings and real numbers go
 * through jsonString and jsonNumber, so escaping and number form are the same everywhere.
 */
#include "platform/dump.hpp"

#include <cmath>
#include <cstdio>

#include "platform/audio.hpp"
#include "platform/numbers.hpp"
#include "platform/runtime.hpp"
#include "platform/sprites.hpp"

namespace vorlen::platform {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    // Unsigned, because as a signed char the bytes of non-ASCII text would be negative and be
    // escaped as control characters; they are copied unchanged instead.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string jsonNumber(double value) {
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(value)) return "null";
    // Negative zero equals 0 too, so both zeros give the same text.
    return formatRealExact(value == 0 ? 0.0 : value);
}

namespace {

// Writes fields as the members of one JSON object, in the order given.
class JsonFields final : public FieldSink {
public:
    // Holds the members without the braces; the caller adds those, so an empty text still gives a
    // valid {}.
    std::string text;
    void field(std::string_view name, double value) override {
        separator();
        text += jsonString(std::string(name)) + ":" + jsonNumber(value);
    }
    void field(std::string_view name, std::string_view value) override {
        separator();
        text += jsonString(std::string(name)) + ":" + jsonString(std::string(value));
    }

private:
    void separator() {
        if (!text.empty()) text += ",";
    }
};

std::string numberList(std::initializer_list<double> values) {
    std::string out = "[";
    bool firstValue = true;
    for (double v : values) {
        if (!firstValue) out += ",";
        out += jsonNumber(v);
        firstValue = false;
    }
    return out + "]";
}

}  // namespace

std::string dumpState(const Runtime& runtime) {
    // state() and devices() are reached through a non-const reference; the dump only reads from
    // them.
    Runtime& rt = const_cast<Runtime&>(runtime);
    std::string out = "{\"frame\":" + std::to_string(runtime.frameNumber());
    out += ",\"scene\":" + jsonString(runtime.sceneName());
    const Box view = runtime.view();
    // The view is written as left, top, width, height, unlike the bbox below, which is left, top,
    // right, bottom. A view from (100, 50) to (740, 1010) gives [100,50,640,960].
    out += ",\"view\":" + numberList({view.left, view.top, view.right - view.left, view.bottom - view.top});
    JsonFields state;
    rt.state().describe(state);
    out += ",\"state\":{" + state.text + "}";
    out += ",\"objects\":[";
    bool firstObject = true;
    const SpriteCatalogue& sprites = rt.devices().sprites;
    for (const Object* o : runtime.objectsInOrder()) {
        if (!firstObject) out += ",";
        firstObject = false;
        out += "{\"id\":" + std::to_string(o->id());
        out += ",\"type\":" + jsonString(o->type().name);
        out += ",\"x\":" + jsonNumber(o->x) + ",\"y\":" + jsonNumber(o->y);
        Box box;
        out += ",\"bbox\":" + (o->box(box) ? numberList({box.left, box.top, box.right, box.bottom})
                                           : std::string("null"));
        // The index is checked at both ends before the catalogue lookup; an object without a valid
        // sprite gets null.
        out += ",\"sprite\":" + (o->sprite() >= 0 && o->sprite() < sprites.size()
                                     ? jsonString(sprites.at(o->sprite()).name)
                                     : std::string("null"));
        out += ",\"frame\":" + jsonNumber(o->frame);
        out += ",\"opacity\":" + jsonNumber(o->opacity);
        out += ",\"rotation\":" + jsonNumber(o->rotation);
        JsonFields fields;
        o->describe(fields);
        out += ",\"fields\":{" + fields.text + "}}";
    }
    out += "],\"sounds\":[";
    bool firstSound = true;
    for (int id : rt.devices().audio.startedThisFrame()) {
        if (!firstSound) out += ",";
        firstSound = false;
        out += std::to_string(id);
    }
    // A negative id means no music and is written as null.
    const int music = rt.devices().audio.music();
    out += "],\"music\":" + (music >= 0 ? std::to_string(music) : std::string("null"));
    // Line breaks inside strings are escaped, so the closing newline ends the document's single
    // line.
    return out + "}\n";
}

}  // namespace vorlen::platform
