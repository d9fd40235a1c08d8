#include "platform/graphics/text/FontSystem.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace vitrel {

namespace {

// Only the system's font folders and cache: a user's fontconfig rules (forced
// hinting, aliases, substitutions) must not change what a skin looks like.
// VITREL_FONT_DIRS (colon-separated) replaces the folders, e.g. for bundled fonts.
std::string ConfigText() {
  std::string dirs;
  const char* env = std::getenv("VITREL_FONT_DIRS");
  std::string_view list = env && *env ? env : "/usr/share/fonts:/usr/local/share/fonts";
  while (!list.empty()) {
    const size_t colon = list.find(':');
    const std::string_view dir = list.substr(0, colon);
    if (!dir.empty()) {
      dirs += "<dir>";
      for (char c : dir) {
        // The folder goes into XML: escape what would end the element.
        if (c == '<')
          dirs += "&lt;";
        else if (c == '>')
          dirs += "&gt;";
        else if (c == '&')
          dirs += "&amp;";
        else
          dirs += c;
      }
      dirs += "</dir>";
    }
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return "<?xml version=\"1.0\"?><fontconfig>" + dirs +
         "<cachedir>/var/cache/fontconfig</cachedir></fontconfig>";
}

struct TFontCollection {
  FcConfig* Config = nullptr;
  std::vector<std::string> Families;  // sorted, unique
  PangoFontMap* Map = nullptr;

  TFontCollection() {
    Config = FcConfigCreate();
    // A null configuration would mean fontconfig's default one.
    if (!Config) return;
    const std::string text = ConfigText();
    // Folders that cannot be read leave the collection empty; the generic
    // families then resolve to whatever Pango finds.
    if (FcConfigParseAndLoadFromMemory(Config, reinterpret_cast<const FcChar8*>(text.c_str()),
                                       FcFalse))
      FcConfigBuildFonts(Config);
    if (FcFontSet* set = FcConfigGetFonts(Config, FcSetSystem)) {
      for (int i = 0; i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch;
             ++n)
          Families.emplace_back(reinterpret_cast<const char*>(family));
      }
    }
    std::sort(Families.begin(), Families.end());
    Families.erase(std::unique(Families.begin(), Families.end()), Families.end());
    Map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (Map && PANGO_IS_FC_FONT_MAP(Map))
      pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(Map), Config);
  }

  // Released at exit so leak checkers see a clean process; contexts still
  // alive hold their own references.
  ~TFontCollection() {
    if (Map) g_object_unref(Map);
    if (Config) FcConfigDestroy(Config);
  }
  TFontCollection(const TFontCollection&) = delete;
  TFontCollection& operator=(const TFontCollection&) = delete;

  const std::string* Find(std::string_view name) const {
    for (const std::string& f : Families) {
      if (f.size() == name.size() &&
          std::equal(f.begin(), f.end(), name.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
          }))
        return &f;
    }
    return nullptr;
  }

  std::string Generic(std::string_view kind) const {
    static constexpr std::array<std::string_view, 5> kSans = {"DejaVu Sans", "Liberation Sans",
                                                              "Noto Sans", "FreeSans", "Arial"};
    static constexpr std::array<std::string_view, 5> kSerif = {
        "DejaVu Serif", "Liberation Serif", "Noto Serif", "FreeSerif", "Times New Roman"};
    static constexpr std::array<std::string_view, 5> kMono = {
        "DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", "FreeMono", "Courier New"};
    const auto& list = kind == "serif" ? kSerif : kind == "monospace" ? kMono : kSans;
    for (std::string_view candidate : list)
      if (const std::string* f = Find(candidate)) return *f;
    if (!Families.empty()) return Families.front();
    return std::string(kind);
  }
};

TFontCollection& Collection() {
  static TFontCollection collection;
  return collection;
}

std::string_view GenericKind(std::string_view name) {
  auto is = [&](std::string_view s) {
    return name.size() == s.size() &&
           std::equal(s.begin(), s.end(), name.begin(), [](char a, char b) {
             return a == std::tolower(static_cast<unsigned char>(b));
           });
  };
  if (is("serif")) return "serif";
  if (is("monospace") || is("mono")) return "monospace";
  if (is("sans-serif") || is("sans")) return "sans-serif";
  return {};
}

}  // namespace

std::string ResolveFontFamily(const std::string& name, bool& exact) {
  const TFontCollection& c = Collection();
  const std::string_view kind = GenericKind(name);
  if (!kind.empty()) {
    exact = true;
    return c.Generic(kind);
  }
  if (const std::string* f = c.Find(name)) {
    exact = true;
    return *f;
  }
  exact = false;
  return c.Generic("sans-serif");
}

_PangoFontMap* SharedFontMap() {
  return Collection().Map;
}

}  // namespace vitrel

#if defined(__SANITIZE_ADDRESS__)
// Pango loads fontconfig's default configuration on a thread of its own and
// keeps it for the life of the process; that is not a leak of ours. Without
// frame pointers in fontconfig only its module shows in the allocation stack.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif
