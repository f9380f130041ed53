#include "platform/sdl/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace pomelo::platform::sdl {

namespace {

constexpr const char* kFamily = "DejaVu Sans";

// Returns the path of the closest match, which may belong to another family, or nothing if there
// is no match or its file is not on disk.
std::optional<std::string> matchFile(FcConfig* config, int weight) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // The text is drawn at any pixel size: outlines (TrueType, OpenType), not bitmap fonts.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The configuration's rules go first; the defaults then fill in what is still unset.
    // FcFontMatch expects both to have been applied.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    std::optional<std::string> found;
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            std::error_code ignored;
            // file points into match, so the path is copied before match is destroyed.
            const std::string path = reinterpret_cast<const char*>(file);
            if (std::filesystem::is_regular_file(path, ignored)) found = path;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// Where fonts-dejavu-core puts the family, which fontconfig finds there on a system that has
// it. Looked at first: fontconfig reads its whole configuration to say so, a tenth of the
// window's launch.
constexpr const char* kPackagedRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kPackagedBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace

LocatedFonts locateFonts() {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(kPackagedRegular, ignored) &&
        std::filesystem::is_regular_file(kPackagedBold, ignored)) {
        return {FontFiles{kPackagedRegular, kPackagedBold}, {}};
    }
    return locateFontsThroughFontconfig();
}

LocatedFonts locateFontsThroughFontconfig() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {std::nullopt, "fontconfig could not load its configuration"};
    const std::optional<std::string> regular = matchFile(config, FC_WEIGHT_REGULAR);
    const std::optional<std::string> bold = matchFile(config, FC_WEIGHT_BOLD);
    FcConfigDestroy(config);
    if (!regular) {
        return {std::nullopt,
                "no font found for the game's text: install fonts-dejavu-core (DejaVu Sans)"};
    }
    // A family without a bold face still draws bold text, in its regular face.
    return {FontFiles{*regular, bold.value_or(*regular)}, {}};
}

}  // namespace pomelo::platform::sdl
