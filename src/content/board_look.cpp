/*
 * Turns the words of two board file lines into values for drawing a board: picture indices for its
 * gem colours and a background tint. Both parsers work alike: they write the result only once
 * every word has passed, and otherwise return false with a message and leave the caller's value
 * untouched.
 */
#include "content/board_look.hpp"

#include <algorithm>
#include <cmath>

#include "platform/numbers.hpp"

namespace vorlen::content {

namespace {

std::string pictureList() {
    std::string list;
    for (std::string_view name : kGemPictureNames) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    return list;
}

}  // namespace

bool parseGemPictures(const std::vector<std::string>& names, std::vector<int>& pictures,
                      std::string& error) {
    if (names.empty() || names.size() > kGemPictureNames.size()) {
        error = "'gems' names one picture per gem colour, 1 to " +
                std::to_string(kGemPictureNames.size()) + ": gems PICTURE ...";
        return false;
    }
    // Filled apart from `pictures`, so a bad word late in the line leaves the caller's list as it
    // was. The position is the colour and the value the picture: "red green" reads as {3, 0}, so
    // colour 0 shows picture 3.
    std::vector<int> read;
    for (const std::string& name : names) {
        const auto it = std::find(kGemPictureNames.begin(), kGemPictureNames.end(), name);
        if (it == kGemPictureNames.end()) {
            error = "unknown gem picture '" + name + "' (the pictures: " + pictureList() + ")";
            return false;
        }
        const int picture = static_cast<int>(it - kGemPictureNames.begin());
        if (std::find(read.begin(), read.end(), picture) != read.end()) {
            error = "the gem picture '" + name + "' stands twice: each colour needs its own";
            return false;
        }
        read.push_back(picture);
    }
    pictures = std::move(read);
    return true;
}

bool parseTint(const std::vector<std::string>& words, platform::Colour& tint, std::string& error) {
    const std::string usage = "'tint' needs red, green and blue from 0 to 255: tint R G B";
    if (words.size() != 3) {
        error = usage;
        return false;
    }
    int channel[3] = {0, 0, 0};
    for (size_t i = 0; i < 3; ++i) {
        double value = 0;
        // The floor test turns away 12.5 and also NaN, which equals nothing; the range test turns
        // away infinity and keeps the narrowing to 8 bits below lossless.
        if (!platform::parseReal(words[i], value) || value != std::floor(value) || value < 0 ||
            value > 255) {
            error = usage + ", found '" + words[i] + "'";
            return false;
        }
        channel[i] = static_cast<int>(value);
    }
    tint = {static_cast<std::uint8_t>(channel[0]), static_cast<std::uint8_t>(channel[1]),
            static_cast<std::uint8_t>(channel[2])};
    return true;
}

}  // namespace vorlen::content
