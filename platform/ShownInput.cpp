#include "platform/ShownInput.h"

#include <cstdint>

namespace pomelo::platform {

namespace {

const char kHex[] = "0123456789abcdef";

void appendByteEscape(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

void appendCodePointEscape(std::string& out, std::uint32_t code) {
    out += "\\u{";
    bool started = false;
    for (int shift = 20; shift >= 0; shift -= 4) {
        const std::uint32_t digit = (code >> shift) & 15;
        if (digit != 0 || started || shift == 0) {
            out += kHex[digit];
            started = true;
        }
    }
    out += '}';
}

// The length of the valid UTF-8 sequence at the start of `text` and its code point, or 0 when
// it is not one (a stray continuation byte, an overlong form, a surrogate, a cut sequence).
std::size_t decodeUtf8(std::string_view text, std::uint32_t& code) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, code = lead & 0x1fu, lowest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, code = lead & 0x0fu, lowest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, code = lead & 0x07u, lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xc0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3fu);
    }
    if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

// Code points that a terminal acts on, or that turn the text around it backwards.
bool isActive(std::uint32_t code) {
    return (code >= 0x80 && code <= 0x9f) || (code >= 0x202a && code <= 0x202e) ||
           (code >= 0x2066 && code <= 0x2069) || code == 0x2028 || code == 0x2029 ||
           code == 0x200e || code == 0x200f || code == 0x061c;
}

}  // namespace

namespace {

// How the character at the start of `text` is shown, and how many bytes of `text` it takes.
std::size_t showOne(std::string_view text, std::string& piece) {
    piece.clear();
    const auto byte = static_cast<unsigned char>(text[0]);
    if (byte < 0x80) {
        switch (byte) {
            case '\n':
                piece = "\\n";
                break;
            case '\r':
                piece = "\\r";
                break;
            case '\t':
                piece = "\\t";
                break;
            case '\0':
                piece = "\\0";
                break;
            case '\\':
                piece = "\\\\";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    appendByteEscape(piece, byte);
                } else {
                    piece += static_cast<char>(byte);
                }
        }
        return 1;
    }
    std::uint32_t code = 0;
    const std::size_t length = decodeUtf8(text, code);
    if (length == 0) {
        appendByteEscape(piece, byte);
        return 1;
    }
    if (isActive(code)) {
        appendCodePointEscape(piece, code);
    } else {
        piece.append(text.substr(0, length));
    }
    return length;
}

// Appends the shown text, at most `longest` bytes of it, and returns whether all of it fitted.
bool appendEscaped(std::string& out, std::string_view text, std::size_t longest) {
    std::string piece;
    std::size_t used = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t taken = showOne(text.substr(at), piece);
        if (used + piece.size() > longest) return false;
        out += piece;
        used += piece.size();
        at += taken;
    }
    return true;
}

}  // namespace

std::string shownInput(std::string_view text, std::size_t longest) {
    std::string out = "'";
    const bool whole = appendEscaped(out, text, longest);
    out += '\'';
    if (!whole) out += "...";
    return out;
}

std::string escapedInput(std::string_view text, std::size_t longest) {
    std::string out;
    if (!appendEscaped(out, text, longest)) out += "...";
    return out;
}

std::string_view withoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kMark = "\xef\xbb\xbf";
    if (text.substr(0, kMark.size()) == kMark) text.remove_prefix(kMark.size());
    return text;
}

}  // namespace pomelo::platform
