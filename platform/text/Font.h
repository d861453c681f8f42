#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace plat::text {

class Font;

// Fonts are immutable and shared; code that compares fonts compares these pointers.
using FontRef = std::shared_ptr<const Font>;

// A font: a face of a family at a size, named as the host names its fonts ("HelveticaNeue-Bold"
// is the bold face of the family "Helvetica Neue") while fontconfig picks the installed face
// that is drawn. Every lookup is cached, so the same face at the same size is always the same
// object. Main thread only, like the rest of the text system.
//
// Known families are the host families we stand in for ("Helvetica Neue", "Helvetica" and "Arial",
// drawn with the metric-compatible "Liberation Sans"), the system family (named "System", also
// drawn with "Liberation Sans") and every family that fontconfig lists by exactly that name.
// Family names compare without regard to case or blanks ("Helvetica neue" is "Helvetica Neue");
// a font reports its family in the canonical spelling.
//
// Sizes: a size that is not a finite positive number means the default size (12 pt), as on the
// host; sizes above kMaxPointSize are clamped to it (Cairo caches glyphs as bitmaps, so a huge
// size would cost memory by the square of the size), and tiny sizes are raised to kMinPointSize.
class Font {
 public:
  static constexpr double kDefaultPointSize = 12;
  static constexpr double kMinPointSize = 0.01;
  static constexpr double kMaxPointSize = 1024;
  // The family name of the system font; its faces are "System", "System-Bold", ...
  static constexpr std::string_view kSystemFamilyName = "System";

  // The font named by a face name ("HelveticaNeue-Bold", "LiberationSans-Italic", "System-Bold")
  // or a family name ("Helvetica neue": the regular face); none when the name names no known
  // family or a style we do not know ("HelveticaNeue-Wobbly").
  static FontRef named(std::string_view name, double size);
  static FontRef systemFont(double size);
  static FontRef boldSystemFont(double size);
  // The face of a known family with the given traits; none for an unknown family.
  static FontRef withTraits(std::string_view family, double size, bool bold, bool italic);
  // What measuring and drawing use when given no font: the system font at the default size.
  static const FontRef& defaultFont();
  // Whether `family` names a known family (the lookups above answer a font for it).
  static bool isKnownFamily(std::string_view family);

  const std::string& fontName() const { return fontName_; }
  const std::string& familyName() const { return familyName_; }
  double pointSize() const { return pointSize_; }
  // Weight on the 100 (thin) to 900 (black) scale; 400 is regular, 700 bold.
  int weight() const { return weight_; }
  // The bold trait: a weight of 600 or more ("HelveticaNeue-Medium" is not bold).
  bool isBold() const { return weight_ >= 600; }
  bool isItalic() const { return italic_; }

  // Metrics of one line, in points: the distance from one baseline to the next, from the top of
  // the line box to the baseline, and from the baseline to the bottom (negative, as on the host).
  double lineHeight() const;
  double ascender() const;
  double descender() const;

  // The same face at another size.
  FontRef withSize(double size) const;
  // The same family with exactly these traits: bold gives the bold weight, not bold drops a bold
  // weight to regular and keeps lighter ones ("HelveticaNeue-Light" stays light).
  FontRef withSymbolicTraits(bool bold, bool italic) const;

  // What the text system keeps per font (Pango description, metrics, measuring cache). Opaque
  // outside platform/text.
  struct Backend;
  Backend& backend() const { return *backend_; }

  // Only the font cache makes fonts; the key keeps the constructor out of other hands.
  class Key {
    friend class FontCache;
    Key() = default;
  };
  Font(Key, std::string fontName, std::string familyName, double pointSize, int weight, bool italic,
       std::unique_ptr<Backend> backend);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  std::string fontName_;
  std::string familyName_;
  double pointSize_;
  int weight_;
  bool italic_;
  std::unique_ptr<Backend> backend_;
};

}  // namespace plat::text
