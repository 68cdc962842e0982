#include <memory>

#include "glyphs/FontCatalog.h"
#include "glyphs/FontFace.h"
#include "glyphs/FontconfigCatalog.h"

namespace velquo {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

struct CharSetDeleter {
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

// Only fonts FreeType draws as outlines, in a format HarfBuzz shapes.
bool IsOutlineFont(FcPattern* font) {
    FcBool outline = FcFalse;
    FcChar8* format = nullptr;
    if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) return false;
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
    const std::string_view name(reinterpret_cast<const char*>(format));
    return name == "TrueType" || name == "CFF";
}

std::optional<FontFile> FileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return FontFile{reinterpret_cast<const char*>(file), index & 0xFFFF};
}

class FontconfigCatalog final : public FontCatalog {
public:
    explicit FontconfigCatalog(FcConfig* config) : config_(config) {}

    std::optional<FontFile> FontNamed(std::string_view family) override {
        if (!config_) return std::nullopt;
        Pattern pattern(FcPatternCreate());
        const std::string name(family);
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
        FcConfigSubstitute(config_.get(), pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        // The best match may be a stand-in of another family: take it only when it bears the name.
        const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
            FcFontSort(config_.get(), pattern.get(), FcFalse, nullptr, &result));
        if (!fonts) return std::nullopt;
        for (int i = 0; i < fonts->nfont; ++i) {
            FcPattern* font = fonts->fonts[i];
            if (!IsOutlineFont(font) || !BearsName(font, name)) continue;
            return FileOf(font);
        }
        return std::nullopt;
    }

    std::vector<FontFile> FontsFor(char32_t c) override {
        std::vector<FontFile> files;
        if (!config_) return files;
        Pattern pattern(FcPatternCreate());
        const std::unique_ptr<FcCharSet, CharSetDeleter> wanted(FcCharSetCreate());
        FcCharSetAddChar(wanted.get(), c);
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
        FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
        FcConfigSubstitute(config_.get(), pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
            FcFontSort(config_.get(), pattern.get(), FcFalse, nullptr, &result));
        if (!fonts) return files;
        for (int i = 0; i < fonts->nfont && files.size() < MaxCandidates; ++i) {
            FcPattern* font = fonts->fonts[i];
            FcCharSet* held = nullptr;
            FcBool colour = FcFalse;
            FcPatternGetBool(font, FC_COLOR, 0, &colour);
            if (!IsOutlineFont(font) || colour) continue;
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &held) != FcResultMatch ||
                !FcCharSetHasChar(held, c))
                continue;
            if (auto file = FileOf(font)) files.push_back(*file);
        }
        return files;
    }

    std::vector<std::string> DefaultFamilies() const override {
        // Debian's fonts-wqy-zenhei, which the package depends on; then the other common CJK fonts.
        return {"WenQuanYi Zen Hei", "Noto Sans CJK SC", "Source Han Sans SC", "AR PL UMing CN"};
    }

private:
    static bool BearsName(FcPattern* font, const std::string& name) {
        FcChar8* family = nullptr;
        for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i)
            if (SameFontName(reinterpret_cast<const char*>(family), name)) return true;
        return false;
    }

    static constexpr size_t MaxCandidates = 16;
    // Null when fontconfig could not start: then nothing is destroyed (FcConfigDestroy takes no null).
    std::unique_ptr<FcConfig, ConfigDeleter> config_;
};

}  // namespace

std::unique_ptr<FontCatalog> FontconfigCatalogOver(FcConfig* config) {
    return std::make_unique<FontconfigCatalog>(config);
}

std::unique_ptr<FontCatalog> SystemFontCatalog() {
    return FontconfigCatalogOver(FcInitLoadConfigAndFonts());
}

std::string FontLookupLibrary() {
    const int version = FcGetVersion();
    return "fontconfig " + std::to_string(version / 10000) + "." + std::to_string(version / 100 % 100) + "." +
           std::to_string(version % 100);
}

}  // namespace velquo
