/*
 * Covers three small value types, two points and a scale, that notify through a callback, stream
 * themselves and publish properties. The setters compare with the stored value first, so an equal
 * write does nothing and a real change fires OnChanged. TScale also refuses new values that are
 * not above zero, but only in its setters: construction, loading and Assign store whatever they
 * get, and the latter two stay silent.
 */
#include "imaging/ValueClasses.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/framework/Stream.h"

namespace vitrel {
namespace {

TEST(ValueClasses, WritersNotifyOnlyOnChange) {
  TIPoint ip(1, 2);
  TSPoint sp(1.5f, 2.5f);
  TScale sc(1.0f, 2.0f);
  int ipCount = 0, spCount = 0, scCount = 0;
  ip.SetOnChanged([&] { ++ipCount; });
  sp.SetOnChanged([&] { ++spCount; });
  sc.SetOnChanged([&] { ++scCount; });
  struct Step {
    std::function<void()> Write;
    int* Counter;
    // A running total, not the effect of one step, so the rows depend on their order: ipCount
    // stays 0 after SetX(1), then reaches 1 and 2.
    int Want;
  } steps[] = {
      {[&] { ip.SetX(1); }, &ipCount, 0},     {[&] { ip.SetX(5); }, &ipCount, 1},
      {[&] { ip.SetY(-7); }, &ipCount, 2},    {[&] { sp.SetY(2.5f); }, &spCount, 0},
      {[&] { sp.SetY(0); }, &spCount, 1},     {[&] { sc.SetX(1.0f); }, &scCount, 0},
      {[&] { sc.SetY(0.25f); }, &scCount, 1},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].Write();
    EXPECT_EQ(*steps[i].Counter, steps[i].Want) << "step " << i;
  }
  EXPECT_EQ(ip.X(), 5);
  EXPECT_EQ(ip.Y(), -7);
  EXPECT_EQ(sp.Y(), 0.0f);
  EXPECT_EQ(sc.Y(), 0.25f);
}

TEST(ValueClasses, ScaleRejectsValuesAtOrBelowZero) {
  TScale s(0, 0);  // created values are not checked
  EXPECT_EQ(s.X(), 0.0f);
  int changes = 0;
  s.SetOnChanged([&] { ++changes; });
  EXPECT_NO_THROW(s.SetX(0));      // equal: nothing happens
  EXPECT_NO_THROW(s.SetX(-0.0f));  // equal to 0 as well
  // NaN compares false with everything, so a plain "value <= 0" test would let it through. The
  // tiny negative shows that there is no tolerance around zero.
  for (float bad : {-1.0f, -1e-30f, std::numeric_limits<float>::quiet_NaN()}) {
    try {
      s.SetX(bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "The value can not be less or equal than 0");
    }
  }
  EXPECT_EQ(s.X(), 0.0f);
  EXPECT_EQ(changes, 0);
  s.SetY(0.01f);
  EXPECT_EQ(changes, 1);
}

TEST(ValueClasses, ScaleStreamsEightLittleEndianBytes) {
  TScale s(1.0f, 2.0f);
  TMemoryStream stream;
  s.SaveToStream(stream);
  // X comes first, low byte first: 1.0f is 0x3F800000, giving 00 00 80 3F.
  EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t>{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40}));

  TScale loaded(5, 5);
  int changes = 0;
  loaded.SetOnChanged([&] { ++changes; });
  TMemoryStream zeros(std::vector<uint8_t>(8, 0));  // not validated on load
  loaded.LoadFromStream(zeros);
  EXPECT_EQ(loaded.X(), 0.0f);
  EXPECT_EQ(loaded.Y(), 0.0f);
  stream.SetPosition(0);
  loaded.LoadFromStream(stream);
  EXPECT_EQ(loaded.X(), 1.0f);
  EXPECT_EQ(loaded.Y(), 2.0f);
  EXPECT_EQ(changes, 0);

  // One byte short of two four-byte floats, so the load must throw rather than accept a partial
  // scale.
  TMemoryStream shortStream(std::vector<uint8_t>(7, 0));
  EXPECT_THROW(loaded.LoadFromStream(shortStream), EReadError);
}

TEST(ValueClasses, ScaleAssign) {
  TScale s(3, 4);
  int changes = 0;
  s.SetOnChanged([&] { ++changes; });
  TScale zero(0, -2);
  s.Assign(&zero);  // copied without validation or notification
  EXPECT_EQ(s.X(), 0.0f);
  EXPECT_EQ(s.Y(), -2.0f);
  TIPoint other(1, 1);
  // A source of another class and a null source are both ignored without an exception.
  s.Assign(&other);
  s.Assign(nullptr);
  EXPECT_EQ(s.Y(), -2.0f);
  EXPECT_EQ(changes, 0);
}

TEST(ValueClasses, PointsKeepTheFrameworkAssignment) {
  TIPoint a(1, 2), b(3, 4);
  // Unlike TScale, a point refuses even a source of its own class.
  EXPECT_THROW(a.Assign(&b), EConvertError);
  TSPoint c, d;
  EXPECT_THROW(c.Assign(&d), EConvertError);
}

TEST(ValueClasses, PublishedProperties) {
  struct Case {
    const TClassInfo* Class;
    std::vector<std::string> Names;
  } cases[] = {
      {TIPoint::ClassInfo(), {"X", "Y", "OnChanged"}},
      {TSPoint::ClassInfo(), {"X", "Y", "OnChanged"}},
      {TScale::ClassInfo(), {"X", "Y", "OnChanged"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    // The vectors are compared element by element, so the publishing order matters too.
    for (const TPropInfo& p : PublishedProperties(c.Class).Properties()) names.push_back(p.Name);
    EXPECT_EQ(names, c.Names) << c.Class->Name();
    EXPECT_TRUE(c.Class->InheritsFrom(TPersistent::ClassInfo()));
  }
}

}  // namespace
}  // namespace vitrel
