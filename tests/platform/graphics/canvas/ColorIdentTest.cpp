// Colours travel through form files by name where they have one (clRed,
// clBtnFace) and as numbers otherwise, as classic form files store them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/framework/ClassRegistry.h"
#include "platform/framework/Component.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/canvas/Color.h"
#include "platform/graphics/canvas/Font.h"

namespace vitrel {
namespace {

// A minimal component with a published font, so that a form file can hold a nested Font.Color. The
// font is created with the holder, and with no setter the reader has to fill the existing one.
class TColorHolder : public TComponent {
  VITREL_CLASS(TColorHolder, TComponent)
 public:
  explicit TColorHolder(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
  TFont* Font() const { return FFont.get(); }
  static void Publish(TPublisher<TColorHolder>& p) { p.Object("Font", &TColorHolder::Font); }

 private:
  std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
};

std::string WriteText(TComponent* root) {
  TStringStream out;
  WriteComponent(out, root, sofText);
  return out.DataString();
}

void ReadText(TComponent* root, const std::string& text) {
  TStringStream in(text);
  ReadComponent(in, root);
}

// The class name in the text must match the registered class, and Font.Color follows the name
// given in Publish.
std::string FormWithColor(const std::string& value) {
  return "object Holder: TColorHolder\n  Font.Color = " + value + "\nend\n";
}

TEST(ColorIdents, WrittenByNameWhenTheValueHasOne) {
  // Each test registers the class itself so that it can run alone, which means that registering it
  // again has to be accepted.
  RegisterClass(TColorHolder::ClassInfo());
  // Written holds the text after the equals sign. A colour without a name is written in decimal:
  // 0x123456 is 1193046.
  struct Case {
    TColor Color;
    const char* Written;
  } cases[] = {{clRed, "clRed"}, {clBtnFace, "clBtnFace"}, {0x123456, "1193046"}};
  for (const Case& c : cases) {
    TColorHolder holder;
    holder.SetName("Holder");
    holder.Font()->SetColor(c.Color);
    const std::string text = WriteText(&holder);
    EXPECT_NE(text.find(std::string("Font.Color = ") + c.Written), std::string::npos) << text;

    // Reading into a fresh holder shows that the colour came from the text.
    TColorHolder back;
    ReadText(&back, text);
    EXPECT_EQ(back.Font()->Color(), c.Color) << c.Written;
  }
}

TEST(ColorIdents, ReadFromNamesAndNumbers) {
  RegisterClass(TColorHolder::ClassInfo());
  // Red is the lowest byte, so 255 reads as clRed. A dollar sign marks hexadecimal: $FF00 fills
  // the second byte and gives clLime.
  struct Case {
    const char* Text;
    TColor Color;
  } cases[] = {
      {"clBlue", clBlue}, {"clWindowText", clWindowText}, {"255", clRed}, {"$FF00", clLime}};
  for (const Case& c : cases) {
    TColorHolder holder;
    ReadText(&holder, FormWithColor(c.Text));
    EXPECT_EQ(holder.Font()->Color(), c.Color) << c.Text;
  }
}

TEST(ColorIdents, AnUnknownNameIsAReadErrorNamingIt) {
  RegisterClass(TColorHolder::ClassInfo());
  TColorHolder holder;
  try {
    ReadText(&holder, FormWithColor("clNoSuchColour"));
    FAIL() << "read an unknown colour name";
  } catch (const EReadError& e) {
    // The message must carry the rejected name so that the faulty entry can be found in the form.
    EXPECT_NE(e.Message().find("clNoSuchColour is not a TColor"), std::string::npos) << e.Message();
  }
}

}  // namespace
}  // namespace vitrel
