// xl/theme/theme1.xml: the fixed Office theme every package carries (colour,
// font and format schemes in DrawingML).
#include <initializer_list>
#include <utility>

#include "xlsx/package_names.h"
#include "xlsx/workbook.h"
#include "xlsx/xml_writer.h"

namespace {

using Modifiers = std::initializer_list<std::pair<const char*, std::int32_t>>;

// The placeholder colour with its modifiers (tint, shade, satMod, alpha).
void PlaceholderColour(XmlWriter& x, Modifiers modifiers) {
  // phClr stands for the colour of the shape that uses the style, so one format scheme serves all
  // theme colours.
  x.Open("a:schemeClr").Attribute("val", "phClr");
  // The modifiers are applied in list order, so reordering them changes the colour. Values are
  // thousandths of a percent: 50000 is 50%. An empty list leaves the colour as it is.
  for (const auto& [name, value] : modifiers) x.Open(name).Attribute("val", value).Close();
  x.Close();
}

// The position is also in thousandths of a percent along the gradient, so 35000 is 35%. Stops are
// passed in rising order inside an open gsLst.
void GradientStop(XmlWriter& x, std::int32_t position, Modifiers modifiers) {
  x.Open("a:gs").Attribute("pos", position);
  PlaceholderColour(x, modifiers);
  x.Close();
}

// `rgb` is six hex digits without a leading sign. The two system colours of the scheme have
// another child element and are written in WriteTheme itself.
void ColourSchemeEntry(XmlWriter& x, const char* element, const char* rgb) {
  x.Open(element).EndStart().Open("a:srgbClr").Attribute("val", rgb).Close().Close();
}

void FontSet(XmlWriter& x, const char* element) {
  static const std::pair<const char*, const char*> kScripts[] = {
      {"Arab", "Times New Roman"}, {"Herb", "Times New Roman"}, {"Thai", "Tahoma"},
      {"Ethi", "Nyala"},           {"Beng", "Vrinda"},          {"Gujr", "Shruti"},
      {"Khmr", "MoolBoran"},       {"Knda", "Tunga"},           {"Guru", "Raavi"},
      {"Cans", "Euphemia"},        {"Cher", "Plantagenet Cherokee"}, {"Yiii", "Microsoft Yi Baiti"},
      {"Tibt", "Microsoft Himalaya"}, {"Thaa", "MV Boli"},      {"Deva", "Mangal"},
      {"Telu", "Gautami"},         {"Taml", "Latha"},           {"Syrc", "Estrangelo Edessa"},
      {"Orya", "Kalinga"},         {"Mlym", "Kartika"},         {"Laoo", "DokChampa"},
      {"Sinh", "Iskoola Pota"},    {"Mong", "Mongolian Baiti"}, {"Viet", "Times New Roman"},
      {"Uigh", "Microsoft Uighur"}, {"Geor", "Sylfaen"}};
  // The schema wants latin, ea and cs in this order before the per-script fonts. An empty typeface
  // names no font for that group, which leaves the choice to the script entries.
  x.Open(element).EndStart();
  x.Open("a:latin").Attribute("typeface", "Cambria").Close();
  x.Open("a:ea").Attribute("typeface", "").Close();
  x.Open("a:cs").Attribute("typeface", "").Close();
  for (const auto& [script, typeface] : kScripts)
    x.Open("a:font").Attribute("script", script).Attribute("typeface", typeface).Close();
  x.Close();
}

// Writes one effectStyle. `distance` is in EMU, 12700 to the point, so 20000 is about 1.6 points;
// `alpha` is the opacity, 38000 being 38%.
void OuterShadowStyle(XmlWriter& x, std::int32_t distance, std::int32_t alpha, bool threeD) {
  x.Open("a:effectStyle").EndStart().Open("a:effectLst").EndStart();
  // Angles are in 60000ths of a degree: 5400000 is 90 degrees, a shadow straight down. With
  // rotWithShape 0 it keeps that direction when the shape is turned.
  x.Open("a:outerShdw").Attribute("blurRad", 40000).Attribute("dist", distance).Attribute("dir", 5400000)
      .Attribute("rotWithShape", 0).EndStart();
  x.Open("a:srgbClr").Attribute("val", "000000").EndStart().Open("a:alpha").Attribute("val", alpha).Close().Close();
  x.Close().Close();  // outerShdw, effectLst
  // The scene and the bevel must follow effectLst, which is already closed here. The light is
  // turned by 1200000 / 60000 = 20 degrees, and the bevel is 5 points wide and 2 high (63500 and
  // 25400 EMU).
  if (threeD) {
    x.Open("a:scene3d").EndStart();
    x.Open("a:camera").Attribute("prst", "orthographicFront").EndStart();
    x.Open("a:rot").Attribute("lat", 0).Attribute("lon", 0).Attribute("rev", 0).Close().Close();
    x.Open("a:lightRig").Attribute("rig", "threePt").Attribute("dir", "t").EndStart();
    x.Open("a:rot").Attribute("lat", 0).Attribute("lon", 0).Attribute("rev", 1200000).Close().Close();
    x.Close();
    x.Open("a:sp3d").EndStart().Open("a:bevelT").Attribute("w", 63500).Attribute("h", 25400).Close().Close();
  }
  x.Close();
}

// Shapes pick a fill, line or effect by its position in these lists, and the schema asks for at
// least three entries in each. Adding or moving an entry changes what existing positions mean.
void FormatScheme(XmlWriter& x) {
  x.Open("a:fmtScheme").Attribute("name", "Office").EndStart();
  x.Open("a:fillStyleLst").EndStart();
  x.Open("a:solidFill").EndStart();
  PlaceholderColour(x, {});
  x.Close();
  x.Open("a:gradFill").Attribute("rotWithShape", 1).EndStart().Open("a:gsLst").EndStart();
  GradientStop(x, 0, {{"a:tint", 50000}, {"a:satMod", 300000}});
  GradientStop(x, 35000, {{"a:tint", 37000}, {"a:satMod", 300000}});
  GradientStop(x, 100000, {{"a:tint", 15000}, {"a:satMod", 350000}});
  x.Close();
  // The angle is 16200000 / 60000 = 270 degrees, so the gradient runs from bottom to top. The
  // second Close ends gradFill; gsLst was closed just before, since lin is its sibling.
  x.Open("a:lin").Attribute("ang", 16200000).Attribute("scaled", 1).Close().Close();
  x.Open("a:gradFill").Attribute("rotWithShape", 1).EndStart().Open("a:gsLst").EndStart();
  GradientStop(x, 0, {{"a:tint", 51000}, {"a:satMod", 130000}});
  GradientStop(x, 80000, {{"a:tint", 93000}, {"a:satMod", 130000}});
  GradientStop(x, 100000, {{"a:tint", 94000}, {"a:satMod", 135000}});
  x.Close();
  x.Open("a:lin").Attribute("ang", 16200000).Attribute("scaled", 0).Close().Close();
  x.Close();  // fillStyleLst

  x.Open("a:lnStyleLst").EndStart();
  // Widths in EMU: 9525 is 0.75 points, 25400 is 2 and 38100 is 3. Only the thinnest line gets a
  // modified colour; the others take the placeholder as it is.
  for (const std::int32_t width : {9525, 25400, 38100}) {
    x.Open("a:ln").Attribute("w", width).Attribute("cap", "flat").Attribute("cmpd", "sng").Attribute("algn", "ctr")
        .EndStart();
    x.Open("a:solidFill").EndStart();
    if (width == 9525) PlaceholderColour(x, {{"a:shade", 95000}, {"a:satMod", 105000}});
    else PlaceholderColour(x, {});
    x.Close();
    x.Open("a:prstDash").Attribute("val", "solid").Close().Close();
  }
  x.Close();

  x.Open("a:effectStyleLst").EndStart();
  OuterShadowStyle(x, 20000, 38000, false);
  OuterShadowStyle(x, 23000, 35000, false);
  // Same shadow as the entry before; only the scene and bevel set it apart.
  OuterShadowStyle(x, 23000, 35000, true);
  x.Close();

  // Background fills are a list of their own, which a reference reaches with numbers from 1001
  // instead of 1.
  x.Open("a:bgFillStyleLst").EndStart();
  x.Open("a:solidFill").EndStart();
  PlaceholderColour(x, {});
  x.Close();
  x.Open("a:gradFill").Attribute("rotWithShape", 1).EndStart().Open("a:gsLst").EndStart();
  GradientStop(x, 0, {{"a:tint", 40000}, {"a:satMod", 350000}});
  GradientStop(x, 40000, {{"a:tint", 45000}, {"a:shade", 99000}, {"a:satMod", 350000}});
  GradientStop(x, 100000, {{"a:shade", 20000}, {"a:satMod", 255000}});
  x.Close();
  x.Open("a:path").Attribute("path", "circle").EndStart();
  // The values are insets from the four edges. Left and right at 50% meet in the middle; top -80%
  // and bottom 180% meet 80% of the height above the shape. The circles therefore spread from a
  // point over the top edge.
  x.Open("a:fillToRect").Attribute("l", 50000).Attribute("t", -80000).Attribute("r", 50000).Attribute("b", 180000)
      .Close().Close().Close();
  x.Open("a:gradFill").Attribute("rotWithShape", 1).EndStart().Open("a:gsLst").EndStart();
  GradientStop(x, 0, {{"a:tint", 80000}, {"a:satMod", 300000}});
  GradientStop(x, 100000, {{"a:shade", 30000}, {"a:satMod", 200000}});
  x.Close();
  x.Open("a:path").Attribute("path", "circle").EndStart();
  // Insets of 50% on all sides meet in the centre, so this gradient spreads from the middle of the
  // shape.
  x.Open("a:fillToRect").Attribute("l", 50000).Attribute("t", 50000).Attribute("r", 50000).Attribute("b", 50000)
      .Close().Close().Close();
  x.Close();  // bgFillStyleLst
  x.Close();  // fmtScheme
}

}  // namespace

// The body uses nothing of the workbook, so the lambda captures nothing and the content is the
// same for each package.
bool CWorkbook::WriteTheme() {
  return WritePart(kFixedPartNames[part::kTheme], [](XmlWriter& x) {
    x.Write(XmlItem::InitDeclaration());
    x.Open("a:theme").Attribute("xmlns:a", ns::kDrawingMain).Attribute("name", "Office Theme").EndStart();
    x.Open("a:themeElements").EndStart();
    x.Open("a:clrScheme").Attribute("name", "Office").EndStart();
    // lastClr is the fallback for a reader that cannot ask the system for its window colours.
    x.Open("a:dk1").EndStart().Open("a:sysClr").Attribute("val", "windowText").Attribute("lastClr", "000000").Close().Close();
    x.Open("a:lt1").EndStart().Open("a:sysClr").Attribute("val", "window").Attribute("lastClr", "FFFFFF").Close().Close();
    // The schema fixes the order of the colour slots, starting with the dk1 and lt1 written above.
    // The first entry spells out std::pair so that the type of the braced list can be deduced.
    for (const auto& [element, rgb] : {std::pair{"a:dk2", "1F497D"}, {"a:lt2", "EEECE1"}, {"a:accent1", "4F81BD"},
                                       {"a:accent2", "C0504D"}, {"a:accent3", "9BBB59"}, {"a:accent4", "8064A2"},
                                       {"a:accent5", "4BACC6"}, {"a:accent6", "F79646"}, {"a:hlink", "0000FF"},
                                       {"a:folHlink", "800080"}})
      ColourSchemeEntry(x, element, rgb);
    x.Close();
    x.Open("a:fontScheme").Attribute("name", "Office").EndStart();
    FontSet(x, "a:majorFont");
    FontSet(x, "a:minorFont");
    x.Close();
    FormatScheme(x);
    x.Close();  // themeElements
    // Both elements are empty but keep their place after themeElements. The theme element itself
    // is left open and ends with the writer.
    x.Open("a:objectDefaults").Close();
    x.Open("a:extraClrSchemeLst").Close();
  });
}
