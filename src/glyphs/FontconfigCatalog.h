#pragma once
// Linux's catalog over a fontconfig configuration of its own.

#include <fontconfig/fontconfig.h>

#include <memory>

#include "glyphs/FontCatalog.h"

namespace velquo {

// The catalog over config, which it owns and destroys. A null config (fontconfig could not
// start) gives a catalog that finds no font, so that a text mark fails with a clear reason.
std::unique_ptr<FontCatalog> FontconfigCatalogOver(FcConfig* config);

}  // namespace velquo
