#include "platform/text/Font.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "platform/text/TextSystem.h"

namespace plat::text {
namespace {

// The face every host family we stand in for is drawn with, and what stands behind it when it is
// missing. Liberation Sans has the metrics of Helvetica and Arial.
constexpr const char* kStandInFaces = "Liberation Sans,DejaVu Sans";

constexpr int kRegular = 400;
constexpr int kBold = 700;

// Family names compare as fontconfig compares them: without case and without blanks.
std::string normalised(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == ' ') continue;
    out.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return out;
}

struct WeightName {
  int weight;
  std::string_view name;  // as written in face names
};

// The first name of each weight is the one face names are made with.
constexpr WeightName kWeightNames[] = {
    {100, "Thin"},   {200, "UltraLight"}, {200, "ExtraLight"}, {300, "Light"},
    {400, ""},       {400, "Regular"},    {400, "Roman"},      {400, "Book"},
    {400, "Normal"}, {500, "Medium"},     {600, "Semibold"},   {600, "DemiBold"},
    {700, "Bold"},   {800, "Heavy"},      {800, "ExtraBold"},  {900, "Black"},
};

// Weights snap to the nine named steps.
int snappedWeight(int weight) {
  return std::clamp((weight + 50) / 100 * 100, 100, 900);
}

std::string_view weightName(int weight) {
  for (const auto& w : kWeightNames)
    if (w.weight == weight) return w.name;
  return "";
}

struct Style {
  int weight = kRegular;
  bool italic = false;
};

// "Bold", "LightItalic", "Oblique", "" (regular), case-insensitive.
std::optional<Style> parseStyle(std::string_view style) {
  std::string s = normalised(style);
  Style out;
  for (std::string_view suffix : {"italic", "oblique"}) {
    if (s.size() >= suffix.size() &&
        s.compare(s.size() - suffix.size(), suffix.size(), suffix.data(), suffix.size()) == 0) {
      out.italic = true;
      s.resize(s.size() - suffix.size());
      break;
    }
  }
  for (const auto& w : kWeightNames) {
    if (normalised(w.name) == s) {
      out.weight = w.weight;
      return out;
    }
  }
  return std::nullopt;
}

struct Family {
  std::string name;           // canonical spelling, reported as the family name
  std::string facePrefix;     // what face names start with: "HelveticaNeue"
  std::string pangoFamilies;  // what Pango is asked for
};

struct Face {
  const Family* family;
  Style style;
};

// Every family and named face a lookup can answer, built once from a small table of host families
// and from what fontconfig lists.
class Catalogue {
 public:
  static const Catalogue& shared() {
    static const Catalogue instance;
    return instance;
  }

  const Family* family(std::string_view name) const {
    auto it = families_.find(normalised(name));
    return it == families_.end() ? nullptr : &it->second;
  }

  const Family& systemFamily() const { return *systemFamily_; }

  std::optional<Face> face(std::string_view name) const {
    if (const Family* f = family(name)) return Face{f, Style{}};
    std::string key = normalised(name);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    // "<family>-<style>" or "<family> <style>".
    size_t split = name.find_last_of("- ");
    if (split == std::string_view::npos || split == 0 || split + 1 == name.size())
      return std::nullopt;
    const Family* f = family(name.substr(0, split));
    if (!f) return std::nullopt;
    std::optional<Style> style = parseStyle(name.substr(split + 1));
    if (!style) return std::nullopt;
    return Face{f, *style};
  }

  // The face name of a style of a family: fontconfig's own name for an installed face, otherwise
  // made the way the host names faces ("HelveticaNeue", "HelveticaNeue-BoldItalic").
  std::string faceName(const Family& family, Style style) const {
    if (auto it = faceNames_.find({&family, style.weight, style.italic}); it != faceNames_.end())
      return it->second;
    std::string suffix(weightName(style.weight));
    if (style.italic) suffix += "Italic";
    return suffix.empty() ? family.facePrefix : family.facePrefix + "-" + suffix;
  }

 private:
  Catalogue() {
    ensureFontconfigLoaded();
    addFontconfigFaces();
    // The host families go in last so that they win over an installed font of the same name:
    // what they are drawn with does not depend on the machine.
    for (const char* name : {"Helvetica Neue", "Helvetica", "Arial"})
      addFamily(name, kStandInFaces);
    systemFamily_ = &addFamily(std::string(Font::kSystemFamilyName), kStandInFaces);
  }

  Family& addFamily(const std::string& name, const std::string& pangoFamilies) {
    std::string prefix;
    for (char c : name)
      if (c != ' ') prefix.push_back(c);
    Family& f = families_[normalised(name)];
    f = Family{name, std::move(prefix), pangoFamilies};
    return f;
  }

  void addFontconfigFaces() {
    const cg::Owned<FcPattern, FcPatternDestroy> pattern(FcPatternCreate());
    const cg::Owned<FcObjectSet, FcObjectSetDestroy> objects(
        FcObjectSetBuild(FC_FAMILY, FC_POSTSCRIPT_NAME, FC_WEIGHT, FC_SLANT, nullptr));
    const cg::Owned<FcFontSet, FcFontSetDestroy> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()));
    const FcFontSet* set = fonts.get();
    if (!set) return;

    // Families first, so that faces can point at them.
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* value = nullptr;
      for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &value) == FcResultMatch;
           ++n) {
        std::string name(reinterpret_cast<const char*>(value));
        if (name.empty() || name.find(',') != std::string::npos) continue;
        if (!families_.contains(normalised(name))) addFamily(name, name);
      }
    }
    for (int i = 0; i < set->nfont; ++i)
      addFontconfigFace(set->fonts[i]);
  }

  void addFontconfigFace(FcPattern* font) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(font, FC_POSTSCRIPT_NAME, 0, &value) != FcResultMatch) return;
    std::string psName(reinterpret_cast<const char*>(value));
    if (psName.empty()) return;
    int fcWeight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &fcWeight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    Style style{snappedWeight(FcWeightToOpenType(fcWeight)), slant != FC_SLANT_ROMAN};

    // Of the families a face lists ("DejaVu Sans", "DejaVu Sans Condensed"), the one its
    // PostScript name spells is the one that finds this face again.
    std::string prefix = normalised(psName.substr(0, psName.find('-')));
    const Family* chosen = nullptr;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &value) == FcResultMatch; ++n) {
      const Family* f = family(reinterpret_cast<const char*>(value));
      if (!f) continue;
      if (!chosen) chosen = f;
      if (normalised(f->name) == prefix) {
        chosen = f;
        break;
      }
    }
    if (!chosen) return;
    faces_.try_emplace(normalised(psName), Face{chosen, style});
    faceNames_.try_emplace({chosen, style.weight, style.italic}, psName);
  }

  std::unordered_map<std::string, Family> families_;  // by normalised name; nodes never move
  std::unordered_map<std::string, Face> faces_;       // by normalised PostScript name
  std::map<std::tuple<const Family*, int, bool>, std::string> faceNames_;
  const Family* systemFamily_ = nullptr;
};

double usableSize(double size) {
  if (!(size > 0) || !std::isfinite(size)) return Font::kDefaultPointSize;
  return std::clamp(size, Font::kMinPointSize, Font::kMaxPointSize);
}

}  // namespace

// Owns every font ever made: a font lives as long as the process, so that the same face and
// size is always the same object (and a pointer to a font is a valid cache key).
class FontCache {
 public:
  static FontCache& shared() {
    static FontCache instance;
    return instance;
  }

  FontRef font(const Family& family, Style style, double size) {
    size = usableSize(size);
    style.weight = snappedWeight(style.weight);
    auto key = std::make_tuple(&family, style.weight, style.italic, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;

    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, family.pangoFamilies.c_str());
    pango_font_description_set_weight(d, static_cast<PangoWeight>(style.weight));
    pango_font_description_set_style(d, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);

    auto font = std::make_shared<const Font>(
        Font::Key(), Catalogue::shared().faceName(family, style), family.name, size, style.weight,
        style.italic, std::make_unique<Font::Backend>(d));
    fonts_.emplace(key, font);
    return font;
  }

  FontRef font(std::string_view familyName, Style style, double size) {
    const Family* f = Catalogue::shared().family(familyName);
    return f ? font(*f, style, size) : nullptr;
  }

 private:
  std::map<std::tuple<const Family*, int, bool, double>, FontRef> fonts_;
};

Font::Font(Key, std::string fontName, std::string familyName, double pointSize, int weight,
           bool italic, std::unique_ptr<Backend> backend)
    : fontName_(std::move(fontName)),
      familyName_(std::move(familyName)),
      pointSize_(pointSize),
      weight_(weight),
      italic_(italic),
      backend_(std::move(backend)) {}

Font::~Font() = default;

FontRef Font::named(std::string_view name, double size) {
  std::optional<Face> face = Catalogue::shared().face(name);
  if (!face) return nullptr;
  return FontCache::shared().font(*face->family, face->style, size);
}

FontRef Font::systemFont(double size) {
  return FontCache::shared().font(Catalogue::shared().systemFamily(), Style{}, size);
}

FontRef Font::boldSystemFont(double size) {
  return FontCache::shared().font(Catalogue::shared().systemFamily(), Style{kBold, false}, size);
}

FontRef Font::withTraits(std::string_view family, double size, bool bold, bool italic) {
  return FontCache::shared().font(family, Style{bold ? kBold : kRegular, italic}, size);
}

const FontRef& Font::defaultFont() {
  static const FontRef font = systemFont(kDefaultPointSize);
  return font;
}

bool Font::isKnownFamily(std::string_view family) {
  return Catalogue::shared().family(family) != nullptr;
}

FontRef Font::withSize(double size) const {
  return FontCache::shared().font(familyName_, Style{weight_, italic_}, size);
}

FontRef Font::withSymbolicTraits(bool bold, bool italic) const {
  int weight = bold ? std::max(weight_, kBold) : (isBold() ? kRegular : weight_);
  return FontCache::shared().font(familyName_, Style{weight, italic}, pointSize_);
}

namespace {

void ensureMetrics(const Font& font) {
  Font::Backend& b = font.backend();
  if (b.hasMetrics) return;
  // The empty line of a layout has the height every line in this font has.
  PangoLayout* layout = TextSystem::shared().measuringLayout("", font);
  b.lineHeight = layoutExtent(layout).height;
  b.ascender = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  b.hasMetrics = true;
}

}  // namespace

double Font::lineHeight() const {
  ensureMetrics(*this);
  return backend_->lineHeight;
}

double Font::ascender() const {
  ensureMetrics(*this);
  return backend_->ascender;
}

double Font::descender() const {
  ensureMetrics(*this);
  return backend_->ascender - backend_->lineHeight;
}

}  // namespace plat::text
