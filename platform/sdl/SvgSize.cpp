/*
 * Finds a drawing's size by plain text search in its opening svg tag, without an XML parser.
 * svgSize cuts that tag out and has lengthAttribute look in it for each of the two lengths; a size
 * comes back only when both are found and positive.
 */
#include "platform/sdl/SvgSize.h"

#include <charconv>

namespace pomelo::platform::sdl {

namespace {

// The number in attribute `name` of the tag `tag`, which must be plain or in px.
std::optional<float> lengthAttribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos;
         at = tag.find(name, at + 1)) {
        // A whole attribute name: "width", not "stroke-width".
        const char before = at == 0 ? ' ' : tag[at - 1];
        // In stroke-width="2" width="320px" the first hit follows '-' and is passed over; the
        // second follows a space and is taken.
        if (before != ' ' && before != '\n' && before != '\t' && before != '\r') continue;
        std::size_t i = at + name.size();
        while (i < tag.size() && tag[i] == ' ') ++i;
        // A longer name that merely starts with `name` has no '=' here, so the search goes on.
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && tag[i] == ' ') ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        const char quote = tag[i++];
        const std::size_t end = tag.find(quote, i);
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view value = tag.substr(i, end - i);
        if (value.size() > 2 && value.substr(value.size() - 2) == "px") value.remove_suffix(2);
        float number = 0;
        const auto [rest, error] =
            std::from_chars(value.data(), value.data() + value.size(), number);
        // from_chars stops at the first character it cannot use, so "100%" leaves "%" over and is
        // refused, while "320px", cut to "320" above, is read whole.
        if (error != std::errc() || rest != value.data() + value.size() || number <= 0)
            return std::nullopt;
        return number;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Size> svgSize(std::string_view svg) {
    const std::size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = svg.substr(open, close - open);
    const std::optional<float> width = lengthAttribute(tag, "width");
    const std::optional<float> height = lengthAttribute(tag, "height");
    if (!width || !height) return std::nullopt;
    return Size{*width, *height};
}

}  // namespace pomelo::platform::sdl
