/*
 * Makes and checks what identifies a player: random tokens, hashes and the display name. randomHex
 * and sha256Hex both turn raw bytes into lowercase hex through one helper, and sameSecret compares
 * two such texts. cleanName decodes the chosen name to code points first, since its control
 * character test and its length limit work on characters and not on bytes.
 */
#include "server/accounts.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace vorlen::server {

namespace {

std::string hex(const unsigned char* bytes, size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// The code points of `text`, or false when it is no valid UTF-8 (overlong forms, surrogates
// and values past U+10FFFF included).
bool decodeUtf8(const std::string& text, std::vector<char32_t>& out) {
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation byte
        // such as 0x80 fits no pattern, gives 0 and is refused.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > text.size()) return false;
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
        for (int k = 1; k < len; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont >> 6) != 2) return false;
            c = (c << 6) | (cont & 0x3f);
        }
        static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // A sequence longer than its value needs is refused: C0 80 decodes to 0, under the
        // two-byte minimum of 0x80.
        if (c < kLeast[len] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return false;
        out.push_back(c);
        i += len;
    }
    return true;
}

bool isControl(char32_t c) {
    // C0, DEL and C1, and the invisible marks that turn text around or hide it.
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || (c >= 0x200b && c <= 0x200f) ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0xfeff;
}

}  // namespace

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    // A failed generator throws, so no token is made from the zeroed buffer.
    if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random bytes for a token");
    return hex(buffer.data(), bytes);
}

std::string sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    return hex(digest, length);
}

bool sameSecret(const std::string& a, const std::string& b) {
    // Hashes of one length are compared; the lengths themselves are no secret.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool cleanName(const std::string& chosen, std::string& name, std::string& reason) {
    std::vector<char32_t> points;
    if (!decodeUtf8(chosen, points)) {
        reason = "the name is not valid UTF-8";
        return false;
    }
    for (char32_t c : points)
        if (isControl(c)) {
            reason = "the name holds a control character";
            return false;
        }
    size_t first = chosen.find_first_not_of(' ');
    size_t last = chosen.find_last_not_of(' ');
    name = first == std::string::npos ? "" : chosen.substr(first, last - first + 1);
    // Only spaces at the ends are gone, one byte and one code point each, so this byte difference
    // can be taken from the code point count: " Zoë " has 6 bytes and 5 code points, loses 2, and
    // counts as 3 characters.
    size_t spaces = chosen.size() - name.size();
    if (name.empty()) {
        reason = "the name is empty";
        return false;
    }
    if (points.size() - spaces > kNameMaxChars) {
        reason = "the name is longer than " + std::to_string(kNameMaxChars) + " characters";
        return false;
    }
    return true;
}

}  // namespace vorlen::server
