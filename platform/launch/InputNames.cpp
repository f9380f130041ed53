/*
 * Translates keys and gamepad buttons to names and back by linear search through one table for
 * each kind. Both directions read the same table, so a listed value's name leads back to that
 * value. The kinds need separate tables because they share names, such as "a" and "left".
 */
#include "platform/launch/InputNames.h"

#include <utility>

namespace pomelo::platform {

namespace {

constexpr std::pair<Key, std::string_view> kKeys[] = {
    {Key::left, "left"},   {Key::right, "right"},   {Key::up, "up"},   {Key::down, "down"},
    {Key::a, "a"},         {Key::d, "d"},           {Key::tab, "tab"}, {Key::enter, "enter"},
    {Key::space, "space"}, {Key::escape, "escape"}, {Key::p, "p"},     {Key::q, "q"},
    {Key::f11, "f11"},     {Key::other, "other"},
};

constexpr std::pair<PadButton, std::string_view> kPadButtons[] = {
    {PadButton::up, "up"},       {PadButton::down, "down"}, {PadButton::left, "left"},
    {PadButton::right, "right"}, {PadButton::a, "a"},       {PadButton::b, "b"},
    {PadButton::start, "start"},
};

template <typename Value, std::size_t N>
std::string_view nameIn(const std::pair<Value, std::string_view> (&table)[N], Value value) {
    for (const auto& [v, name] : table) {
        if (v == value) return name;
    }
    // A value without a row gives an empty name, so a new key or button needs a row here to be
    // written and read back.
    return {};
}

template <typename Value, std::size_t N>
std::optional<Value> valueIn(const std::pair<Value, std::string_view> (&table)[N],
                             std::string_view name) {
    for (const auto& [v, n] : table) {
        // The match is exact and case-sensitive: "tab" is found, "Tab" is not.
        if (n == name) return v;
    }
    return std::nullopt;
}

}  // namespace

std::string_view keyName(Key key) {
    return nameIn(kKeys, key);
}

std::optional<Key> keyNamed(std::string_view name) {
    return valueIn(kKeys, name);
}

std::string_view padButtonName(PadButton button) {
    return nameIn(kPadButtons, button);
}

std::optional<PadButton> padButtonNamed(std::string_view name) {
    return valueIn(kPadButtons, name);
}

}  // namespace pomelo::platform
