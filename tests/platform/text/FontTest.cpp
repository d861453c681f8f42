/*
 * Checks how a name, traits and a size become a font object, and what that object reports about
 * itself. Lookups enter through a face or family name, through a family with bold and italic
 * flags, through the system font calls, or from an existing font by changing its size or traits.
 * The tests tie these routes together by comparing the returned references, since equal requests
 * are expected to yield one shared object. The remaining checks cover names that give null, sizes
 * that are replaced or clamped, and the metrics that follow from a size.
 */
#include "platform/text/Font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace plat::text {
namespace {

// One lookup and the answers expected of its font. Boldness has no column because the loop derives
// it from the weight.
struct LookupCase {
  const char* name;
  const char* fontName;
  const char* familyName;
  int weight;
  bool italic;
};

TEST(FontTest, NamesResolveToFaceAndFamily) {
  // Case and spaces in the request do not matter, but the answer uses the face's own spelling:
  // "Helvetica Neue Bold" comes back as "HelveticaNeue-Bold", and an "Oblique" request is answered
  // with an "Italic" name.
  const LookupCase cases[] = {
      {"Helvetica neue", "HelveticaNeue", "Helvetica Neue", 400, false},
      {"HelveticaNeue", "HelveticaNeue", "Helvetica Neue", 400, false},
      {"HelveticaNeue-Bold", "HelveticaNeue-Bold", "Helvetica Neue", 700, false},
      {"HelveticaNeue-Italic", "HelveticaNeue-Italic", "Helvetica Neue", 400, true},
      {"HelveticaNeue-Light", "HelveticaNeue-Light", "Helvetica Neue", 300, false},
      {"HelveticaNeue-Medium", "HelveticaNeue-Medium", "Helvetica Neue", 500, false},
      {"helveticaneue-bolditalic", "HelveticaNeue-BoldItalic", "Helvetica Neue", 700, true},
      {"Helvetica Neue Bold", "HelveticaNeue-Bold", "Helvetica Neue", 700, false},
      {"Helvetica-Oblique", "Helvetica-Italic", "Helvetica", 400, true},
      {"ARIAL", "Arial", "Arial", 400, false},
      {"System-Bold", "System-Bold", "System", 700, false},
      // Families fontconfig lists by that name, with their installed faces' own names.
      {"Liberation Sans", "LiberationSans", "Liberation Sans", 400, false},
      {"LiberationSans-BoldItalic", "LiberationSans-BoldItalic", "Liberation Sans", 700, true},
      {"liberation serif", "LiberationSerif", "Liberation Serif", 400, false},
      {"DejaVu Sans", "DejaVuSans", "DejaVu Sans", 400, false},
      {"DejaVuSans-ExtraLight", "DejaVuSans-ExtraLight", "DejaVu Sans", 200, false},
      {"DejaVuSansCondensed-Bold", "DejaVuSansCondensed-Bold", "DejaVu Sans Condensed", 700, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FontRef f = Font::named(c.name, 9);
    // The lines below dereference the font, so a null one has to end the test here.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->fontName(), c.fontName);
    EXPECT_EQ(f->familyName(), c.familyName);
    EXPECT_EQ(f->weight(), c.weight);
    // Bold starts at 600: the Medium face at 500 is not bold, the Bold face at 700 is.
    EXPECT_EQ(f->isBold(), c.weight >= 600);
    EXPECT_EQ(f->isItalic(), c.italic);
    EXPECT_EQ(f->pointSize(), 9);
  }
}

TEST(FontTest, NamesOfNoKnownFamilyAnswerNoFont) {
  // Times is not visible through the test fonts; generic aliases and lists are not families.
  for (const char* name :
       {"", " ", "-", "-Bold", "NoSuchFamily", "Times New Roman", "HelveticaNeue-Wobbly",
        "HelveticaNeue-", "sans-serif", "Sans", "Helvetica Neue,Arial"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Font::named(name, 12), nullptr);
    EXPECT_EQ(Font::withTraits(name, 12, true, false), nullptr);
  }
  // The explicit lengths keep the NUL inside the name (5 + 1 = 6 and 9 + 1 + 4 = 14 bytes). Passed
  // as a plain C string, the first name would end at the NUL and find Arial.
  EXPECT_EQ(Font::named(std::string_view("Arial\0", 6), 12), nullptr);
  EXPECT_EQ(Font::named(std::string_view("Helvetica\0Neue", 14), 12), nullptr);
  // A size that is not a number falls back to the default for a known family, but it does not make
  // an unknown name resolve.
  EXPECT_EQ(Font::named("NoSuchFamily", std::nan("")), nullptr);
  EXPECT_FALSE(Font::isKnownFamily("NoSuchFamily"));
  EXPECT_TRUE(Font::isKnownFamily("helvetica NEUE"));
  EXPECT_TRUE(Font::isKnownFamily("System"));
}

TEST(FontTest, SameFaceAndSizeIsSameObject) {
  FontRef a = Font::named("Helvetica neue", 9);
  EXPECT_EQ(a, Font::named("HelveticaNeue", 9));
  EXPECT_EQ(a, Font::named("HELVETICA NEUE", 9));
  EXPECT_EQ(a, Font::withTraits("Helvetica Neue", 9, false, false));
  EXPECT_EQ(a, a->withSize(9));
  // The size is part of a font's identity, down to fractions of a point.
  EXPECT_NE(a, Font::named("Helvetica neue", 9.5));
  EXPECT_NE(a, Font::named("Helvetica", 9));  // another family drawn with the same face
  EXPECT_EQ(Font::named("HelveticaNeue-Bold", 11),
            Font::withTraits("helvetica neue", 11, true, false));
  EXPECT_EQ(Font::systemFont(11), Font::named("System", 11));
  EXPECT_EQ(Font::boldSystemFont(11), Font::systemFont(11)->withSymbolicTraits(true, false));
  EXPECT_EQ(Font::defaultFont(), Font::systemFont(12));
}

TEST(FontTest, SystemFontsHaveTheirOwnFamily) {
  FontRef regular = Font::systemFont(11);
  EXPECT_EQ(regular->familyName(), Font::kSystemFamilyName);
  EXPECT_EQ(regular->fontName(), "System");
  EXPECT_FALSE(regular->isBold());
  FontRef bold = Font::boldSystemFont(11);
  EXPECT_EQ(bold->familyName(), "System");
  EXPECT_EQ(bold->fontName(), "System-Bold");
  EXPECT_TRUE(bold->isBold());
  FontRef both = Font::withTraits("", 12, true, true);
  EXPECT_EQ(both, nullptr);  // an empty family is not the system family: callers decide that
  both = Font::systemFont(12)->withSymbolicTraits(true, true);
  EXPECT_EQ(both->fontName(), "System-BoldItalic");
  EXPECT_TRUE(both->isBold());
  EXPECT_TRUE(both->isItalic());
  EXPECT_EQ(both->pointSize(), 12);
}

TEST(FontTest, SymbolicTraitsReplaceTheFacesTraits) {
  FontRef light = Font::named("HelveticaNeue-Light", 10);
  // Light (300) is already not bold, so asking for no bold keeps it instead of moving to the
  // regular weight.
  EXPECT_EQ(light->withSymbolicTraits(false, false), light);
  EXPECT_EQ(light->withSymbolicTraits(true, false)->fontName(), "HelveticaNeue-Bold");
  // Adding italic alone keeps the light weight; only the request for bold above replaces it.
  EXPECT_EQ(light->withSymbolicTraits(false, true)->fontName(), "HelveticaNeue-LightItalic");
  FontRef boldItalic = Font::named("HelveticaNeue-BoldItalic", 10);
  // Taking bold away from a bold face leads to the regular face of the same family and size.
  EXPECT_EQ(boldItalic->withSymbolicTraits(false, false), Font::named("HelveticaNeue", 10));
  EXPECT_EQ(boldItalic->withSymbolicTraits(true, false), Font::named("HelveticaNeue-Bold", 10));
  FontRef black = Font::named("HelveticaNeue-Black", 10);
  // Black already counts as bold, so it is kept and not brought down to the Bold face.
  EXPECT_EQ(black->withSymbolicTraits(true, false), black);
}

TEST(FontTest, SizesOutsideTheUsableRangeAreDefinedNotRejected) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // None of these is a positive finite number, so each is replaced by the default of 12 points and
  // gives the same object as asking for 12.
  for (double bad : {0.0, -0.0, -3.0, std::nan(""), inf, -inf}) {
    SCOPED_TRACE(bad);
    FontRef f = Font::named("Helvetica neue", bad);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pointSize(), Font::kDefaultPointSize);
    EXPECT_EQ(f, Font::named("Helvetica neue", 12));
    EXPECT_EQ(Font::systemFont(bad), Font::defaultFont());
  }
  // Positive finite sizes are clamped to the nearer limit instead of being replaced by the
  // default, and the line heights below stay usable at both limits.
  EXPECT_EQ(Font::named("Arial", 1e300)->pointSize(), Font::kMaxPointSize);
  EXPECT_EQ(Font::named("Arial", 1e-300)->pointSize(), Font::kMinPointSize);
  EXPECT_GT(Font::named("Arial", 1e300)->lineHeight(), 1000);
  EXPECT_GT(Font::named("Arial", 1e-300)->lineHeight(), 0);
}

TEST(FontTest, LineMetricsAreFractionalAndScaleWithSize) {
  // Liberation Sans: ascent 0.905 em, descent 0.212 em.
  FontRef f = Font::named("Liberation Sans", 12);
  // 0.905 * 12 = 10.86 above the baseline and 0.212 * 12 = 2.544 below it. The descender is
  // negative, so subtracting it gives a line height of about 13.4.
  EXPECT_NEAR(f->ascender(), 10.86, 0.05);
  EXPECT_NEAR(f->descender(), -2.544, 0.05);
  EXPECT_NEAR(f->lineHeight(), f->ascender() - f->descender(), 1e-9);
  FontRef big = f->withSize(24);
  EXPECT_NEAR(big->lineHeight(), 2 * f->lineHeight(), 0.01);
  // The Helvetica stand-in is drawn with the same face.
  EXPECT_NEAR(Font::named("Helvetica neue", 12)->lineHeight(), f->lineHeight(), 1e-9);
}

}  // namespace
}  // namespace plat::text
