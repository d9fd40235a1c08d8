// The demo skin: a small player window. This program draws every picture of
// the skin itself, builds the form (host, image list, layer controls), and
// writes it as a text form file with the pictures stored as PNG data:
//
//   demo_skin write demo.dfm
//
// It can also read a form file back, show it on the headless desktop, hover
// and press its play button as a user would, and save what the screen shows:
//
//   demo_skin show demo.dfm demo.png
//
// "show" exits with 1 when the window does not look as the skin intends.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DemoForm.h"
#include "controls/EffectButtonLayerControl.h"
#include "controls/ImageLayerControl.h"
#include "controls/LayerClasses.h"
#include "controls/ShadowLayerControl.h"
#include "controls/StretchButtonLayerControl.h"
#include "controls/TextLayerControl.h"
#include "host/Vitrel.h"
#include "imaging/Bitmap32.h"
#include "imaging/ImageList.h"
#include "platform/controls/Application.h"
#include "platform/controls/Form.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/canvas/Font.h"
#include "platform/graphics/codecs/Codec.h"
#include "platform/headless/Desktop.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WidgetsetBinding.h"

using namespace vitrel;

namespace {

// Pictures -------------------------------------------------------------------

struct Rgba {
  double R, G, B, A;  // 0..1, straight
};

// Coverage (0..1) of a pixel by a shape given as a signed distance (negative
// inside), from 4 x 4 samples.
using Distance = std::function<double(double x, double y)>;

double Coverage(const Distance& d, int32_t x, int32_t y) {
  int inside = 0;
  // Samples sit at offsets 0.125, 0.375, 0.625 and 0.875 in each direction, so the result moves in
  // steps of 1/16. Only the sign of d matters here, which lets the shapes below return rough
  // distances.
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx)
      if (d(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) <= 0) ++inside;
  return inside / 16.0;
}

// Signed distance to a box with rounded corners: the point is clamped into the box shrunk by
// radius, and the distance to that spot less radius is the result. For the panel (300 x 120,
// radius 18), point (0, 0) clamps to (18, 18), giving 25.46 - 18 = 7.46, outside. Points within
// the shrunk box all give -radius. The box must be at least 2 * radius wide and high, since
// std::clamp needs its lower bound not above its upper.
double RoundedBox(double x, double y, double l, double t, double r, double b, double radius) {
  const double cx = std::clamp(x, l + radius, r - radius);
  const double cy = std::clamp(y, t + radius, b - radius);
  return std::hypot(x - cx, y - cy) - radius;
}

uint32_t Pack(const Rgba& c) {
  // Clamps before scaling, so a channel cannot spill into its neighbour; an alpha of 0.45 becomes
  // 114.75, rounded to 115. The colours are not multiplied by alpha.
  auto byte = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return byte(c.A) << 24 | byte(c.R) << 16 | byte(c.G) << 8 | byte(c.B);
}

// Source-over of straight colours.
Rgba Over(const Rgba& top, const Rgba& below) {
  const double a = top.A + below.A * (1 - top.A);
  // Two fully transparent colours would make mix divide by zero.
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](double t, double b) { return (t * top.A + b * below.A * (1 - top.A)) / a; };
  return {mix(top.R, below.R), mix(top.G, below.G), mix(top.B, below.B), a};
}

// Calls pixel once for each position, row by row from the top, with whole pixel coordinates;
// callbacks that need the pixel's centre add 0.5 themselves. The caller owns the bitmap.
std::unique_ptr<TBitmap32> Paint(int32_t w, int32_t h,
                                 const std::function<Rgba(int32_t, int32_t)>& pixel) {
  auto b = std::make_unique<TBitmap32>();
  b->SetSize(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) b->Bitmap()->SetPixel(x, y, Pack(pixel(x, y)));
  return b;
}

constexpr int32_t PanelW = 300;
constexpr int32_t PanelH = 120;

// The panel: translucent, a vertical gradient, a light rim.
std::unique_ptr<TBitmap32> PanelPicture() {
  const Distance box = [](double x, double y) {
    return RoundedBox(x, y, 0, 0, PanelW, PanelH, 18);
  };
  // Inset by 1.5 with the radius reduced by the same 1.5, so both outlines share their corner
  // centres and the rim is equally thick all round.
  const Distance inner = [](double x, double y) {
    return RoundedBox(x, y, 1.5, 1.5, PanelW - 1.5, PanelH - 1.5, 16.5);
  };
  return Paint(PanelW, PanelH, [&](int32_t x, int32_t y) {
    const double cover = Coverage(box, x, y);
    // The part of the pixel inside the outer outline but not the inner one: 0 in the middle of the
    // panel, up to 1 in the rim.
    const double rim = cover - Coverage(inner, x, y);
    const double t = double(y) / PanelH;
    // The body darkens downwards, from (0.18, 0.22, 0.32) at the top row to nearly (0.10, 0.12,
    // 0.18) at the bottom. Cover scales only alpha, so edge pixels fade out without changing
    // colour.
    Rgba body{0.10 + 0.08 * (1 - t), 0.12 + 0.10 * (1 - t), 0.18 + 0.14 * (1 - t), 0.82 * cover};
    return Over({0.75, 0.80, 0.95, 0.6 * rim}, body);
  });
}

// The soft drop shadow: the panel's outline blurred by its distance.
std::unique_ptr<TBitmap32> SoftShadowPicture() {
  // Equal to Margin below, so that this picture has just the size BuildSkin gives the SoftShadow
  // control, 324 x 144. Change the two together.
  constexpr int32_t Spread = 12;
  return Paint(PanelW + 2 * Spread, PanelH + 2 * Spread, [](int32_t x, int32_t y) {
    const double d =
        RoundedBox(x + 0.5, y + 0.5, Spread, Spread, PanelW + Spread, PanelH + Spread, 18);
    // Flat under the panel, then a Gaussian fall-off with a deviation of 5 pixels: 10 pixels out,
    // alpha is 0.45 * exp(-2), about 0.06.
    const double a = d <= 0 ? 0.45 : 0.45 * std::exp(-(d * d) / (2.0 * 25.0));
    return Rgba{0, 0, 0, a};
  });
}

// The values also index faces, names, lefts and tops in BuildSkin, whose loops run over 0 to 2;
// keep those tables in this order.
enum Glyph { gClose, gMinimise, gPlay };

// A round button face with its glyph, in one of the four looks.
std::unique_ptr<TBitmap32> ButtonPicture(Glyph glyph, int look) {
  constexpr int32_t S = 24;
  const Rgba faces[] = {
      {0.30, 0.34, 0.42, 1.0},  // normal
      {0.45, 0.55, 0.75, 1.0},  // over
      {0.20, 0.26, 0.40, 1.0},  // down
      {0.28, 0.28, 0.28, 0.6},  // disabled
  };
  // Look 3 is the disabled face, the last row of the table above.
  const Rgba ink = look == 3 ? Rgba{0.55, 0.55, 0.55, 1} : Rgba{0.95, 0.95, 0.98, 1};
  const Distance face = [](double x, double y) { return std::hypot(x - 12, y - 12) - 11; };
  // Each glyph needs a case below: an empty std::function throws when Coverage calls it.
  Distance mark;
  switch (glyph) {
    case gClose:
      // A cross: a and b are the distances to the two diagonals through the centre (12, 12), and
      // the nearer one counts, less half the stroke width of 1.2. Beyond 5 pixels sideways or up
      // and down, the constant 1.0 means outside and ends the strokes.
      mark = [](double x, double y) {
        const double u = x - 12, v = y - 12;
        const double a = std::abs(u - v) / std::sqrt(2.0), b = std::abs(u + v) / std::sqrt(2.0);
        const double len = std::max(std::abs(u), std::abs(v));
        return len > 5 ? 1.0 : std::min(a, b) - 1.2;
      };
      break;
    case gMinimise:
      // A bar 10 wide and 2.4 high centred on (12, 15); the larger of the two distances intersects
      // the horizontal and vertical bands.
      mark = [](double x, double y) {
        return std::max(std::abs(x - 12) - 5, std::abs(y - 15) - 1.2);
      };
      break;
    case gPlay:
      mark = [](double x, double y) {
        // A triangle pointing right: inside all three edges.
        const double k = 5.5 / 9.0;
        // The corners are (8.5, 6.5), (8.5, 17.5) and (17.5, 12). The slope k brings both slanted
        // edges together at the tip: at x = 17.5 each has moved 5.5, to y = 12.
        return std::max({8.5 - x, 6.5 + (x - 8.5) * k - y, y - 17.5 + (x - 8.5) * k});
      };
      break;
  }
  const Rgba base = faces[look];
  return Paint(S, S, [&](int32_t x, int32_t y) {
    Rgba c = base;
    c.A *= Coverage(face, x, y);
    // A highlight in the upper half.
    const double shine = y < 12 ? 0.12 * (12 - y) / 12.0 : 0.0;
    // The shine falls from 0.12 in row 0 to 0.01 in row 11.
    c.R = std::min(1.0, c.R + shine);
    c.G = std::min(1.0, c.G + shine);
    c.B = std::min(1.0, c.B + shine);
    Rgba m = ink;
    // Drops the glyph wherever the face leaves the pixel empty. The ink does not take over the
    // face's own alpha, so on the disabled look an opaque glyph sits on a 0.6 face.
    m.A *= Coverage(mark, x, y) * (c.A > 0 ? 1 : 0);
    return Over(m, c);
  });
}

// The zooming button: a note on a glowing disc.
std::unique_ptr<TBitmap32> NotePicture() {
  // demo_player's script expects the minimised window, which shows this picture, to measure 32 x
  // 32.
  constexpr int32_t S = 32;
  const Distance disc = [](double x, double y) { return std::hypot(x - 16, y - 16) - 15; };
  const Distance note = [](double x, double y) {
    // Dividing x by 1.3 widens the circle into an ellipse, 4.16 to each side and 3.2 up and down.
    const double head = std::hypot((x - 13) / 1.3, y - 21) - 3.2;
    const double stem = std::max(std::abs(x - 16.3) - 0.9, std::abs(y - 14) - 7);
    const double flag = std::max(std::abs(x - 18.5) - 2.2, std::abs(y - 8.5) - 1.4);
    // The minimum joins the three shapes into one: a point inside any of them is inside the note.
    return std::min({head, stem, flag});
  };
  return Paint(S, S, [&](int32_t x, int32_t y) {
    // 0 at the centre and 1 at the disc's edge, so green drops from 0.65 to 0.40 and the orange
    // deepens outwards.
    const double r = std::hypot(x + 0.5 - 16, y + 0.5 - 16) / 15;
    Rgba c{0.95, 0.65 - 0.25 * r, 0.20, 0.9 * Coverage(disc, x, y)};
    return Over({1, 1, 1, Coverage(note, x, y)}, c);
  });
}

// The form ---------------------------------------------------------------------

template <class T>
T* Make(TForm* form, const std::string& name, int32_t l, int32_t t, int32_t w, int32_t h) {
  // The form is passed as owner and then set as parent, so callers use the returned pointer
  // without deleting it.
  T* control = new T(form);
  control->SetName(name);
  control->SetParent(form);
  control->SetBounds(l, t, w, h);
  return control;
}

int32_t AddPicture(TBitmaps32List* list, std::unique_ptr<TBitmap32> picture) {
  list->Images()->Add()->Bitmap32()->Assign(picture.get());
  // The position of the picture just added, which the controls use to name it. Removing or
  // reordering entries would make them show other pictures.
  return list->Images()->Count() - 1;
}

constexpr int32_t Margin = 12;  // room for the shadows around the panel

// The events name the handlers of TDemoForm, which the form file binds.
TMouseEvent MouseUpHandler(TDemoForm* form, const char* name,
                           void (TDemoForm::*handler)(TObject*, TMouseButton, TShiftState, int32_t,
                                                      int32_t)) {
  // Couples the call with the handler's name, since a form file can hold only the name. That name
  // has to be one that TDemoForm::Publish lists. The callback keeps a plain pointer to the form,
  // which must outlive it.
  return TMouseEvent([form, handler](TObject* s, TMouseButton b, TShiftState sh, int32_t x,
                                     int32_t y) { (form->*handler)(s, b, sh, x, y); },
                     name);
}

void BuildSkin(TDemoForm* form) {
  form->SetName("DemoForm");
  form->SetCaption("Vitrel demo");
  form->SetBorderStyle(bsNone);
  form->SetLeft(240);
  form->SetTop(160);
  // 334 x 154 in all: the panel, the margins, and 10 more to the right and below. The soft shadow
  // reaches down to 148 and the cast shadow's control ends at 322 x 142, so both fit.
  form->SetClientWidth(PanelW + 2 * Margin + 10);
  form->SetClientHeight(PanelH + 2 * Margin + 10);

  auto* images = new TBitmaps32List(form);
  images->SetName("Images");
  const int32_t panel = AddPicture(images, PanelPicture());
  const int32_t soft = AddPicture(images, SoftShadowPicture());
  // First index a Glyph, second a look: normal, over, down, disabled. With panel at 0 and soft at
  // 1, the faces take 2 to 13 and the note 14.
  int32_t faces[3][4];
  for (int g = 0; g < 3; ++g)
    for (int look = 0; look < 4; ++look)
      faces[g][look] = AddPicture(images, ButtonPicture(Glyph(g), look));
  const int32_t note = AddPicture(images, NotePicture());

  auto* host = new TVitrel(form);
  host->SetName("Vitrel");
  host->SetHint("Vitrel Player");
  // Minimised, the window is the note's disc at the top right of the work
  // area; a double click brings the player back.
  host->SetImages(images);
  host->SetImageMinimize(note);
  host->SetFormMinimizedState(fsTopRight);
  host->OnDblClick = TNotifyEvent([form](TObject* s) { form->RestoreClick(s); }, "RestoreClick");

  // Stacking follows the order in which the controls join the host.
  auto* softShadow =
      Make<TImageLayerControl>(form, "SoftShadow", 0, 4, PanelW + 2 * Margin, PanelH + 2 * Margin);
  softShadow->SetCustomVitrel(host);
  softShadow->SetImages(images);
  softShadow->Effect()->SetImage(soft);

  // A slanted, darkened copy of the panel cast to the lower right; four
  // items that the shadow reduces to one matrix pair.
  auto* cast =
      Make<TShadowLayerControl>(form, "PanelShadow", Margin, Margin, PanelW + 10, PanelH + 10);
  // Joins the host ahead of the panel and so lies beneath it; its source is set further down, once
  // the panel exists.
  cast->SetCustomVitrel(host);
  cast->SetAlphaValue(70);
  TTransform32Collection* chain = cast->Transformation();
  // The cast is unchecked, so the kind asked for and the item class must agree, here and for the
  // three items below. Scale, shear and offset do not commute: another order would place the
  // shadow elsewhere.
  auto* scale = static_cast<TTransformScale32Item*>(CreateTransform32Item(tsScale, chain));
  scale->SetX(0.98f);
  scale->SetY(0.96f);
  auto* shear = static_cast<TTransformShear32Item*>(CreateTransform32Item(tsShear, chain));
  shear->SetX(0.05f);
  auto* offset = static_cast<TTransformOffset32Item*>(CreateTransform32Item(tsOffset, chain));
  offset->SetX(6);
  offset->SetY(8);
  auto* dark = static_cast<TTransformColor32Item*>(CreateTransform32Item(tsColor, chain));
  dark->SetR(0);
  dark->SetG(0);
  dark->SetB(40);

  auto* body = Make<TImageLayerControl>(form, "Panel", Margin, Margin, PanelW, PanelH);
  body->SetCustomVitrel(host);
  body->SetImages(images);
  body->SetDraggAble(true);
  body->Effect()->SetImage(panel);
  body->Effect()->SetEffect(true);
  body->Effect()->SetEffectStyle(efSin);
  body->Effect()->SetEffectStep(15);
  cast->SetCustomLayerControl(body);

  auto* title = Make<TTextLayerControl>(form, "Title", Margin + 20, Margin + 12, 200, 28);
  title->SetCustomVitrel(host);
  title->SetCaption("Vitrel Player");
  // Off, so that the settings below belong to the title and are not taken from the form's font.
  title->SetParentFont(false);
  title->Font()->SetName("DejaVu Sans");
  title->Font()->SetHeight(-18);
  title->Font()->SetColor(clWhite);
  title->Font()->SetStyle(TFontStyles{fsBold});
  title->SetLayout(tlCenter);
  title->SetTextRendering(trHintAntiAlias);
  title->SetDraggAble(true);

  const char* names[3] = {"CloseButton", "MinimiseButton", "PlayButton"};
  // Minimise spans 250 to 276 and close 278 to 304, a gap of 2, with 8 left to the panel's right
  // edge at 312.
  const int32_t lefts[3] = {Margin + PanelW - 34, Margin + PanelW - 62, Margin + 30};
  const int32_t tops[3] = {Margin + 14, Margin + 14, Margin + 62};
  for (int g = 0; g < 3; ++g) {
    auto* b = Make<TEffectButtonLayerControl>(form, names[g], lefts[g], tops[g], 26, 26);
    // Only close and minimise get a handler; the play button just changes its look.
    if (g == gClose) b->OnMouseUp = MouseUpHandler(form, "CloseMouseUp", &TDemoForm::CloseMouseUp);
    if (g == gMinimise)
      b->OnMouseUp = MouseUpHandler(form, "MinimizeMouseUp", &TDemoForm::MinimizeMouseUp);
    b->SetCustomVitrel(host);
    b->SetImages(images);
    b->SetImageState(isLeftTop);
    b->SetDownSize(1);
    b->SetEnableAlpha(true);
    TEffectButton* e = b->Effect();
    e->SetImageNormal(faces[g][0]);
    e->SetImageOver(faces[g][1]);
    e->SetImageDown(faces[g][2]);
    e->SetImageDisabled(faces[g][3]);
    e->SetEffectStyle(efCos);
    e->SetEffectStep(10);
    e->SetEffectNormalToOver(true);
    e->SetEffectOverToNormal(true);
    e->SetEffectDownToOver(true);
  }

  auto* zoom =
      Make<TStretchButtonLayerControl>(form, "NoteButton", Margin + 90, Margin + 52, 48, 48);
  zoom->SetCustomVitrel(host);
  zoom->SetImages(images);
  zoom->SetEnableAlpha(true);
  TStretchButton* z = zoom->Effect();
  z->SetImage(note);
  // The note has no greyed picture of its own and borrows the play button's disabled face.
  z->SetImageDisabled(faces[gPlay][3]);
  z->SetEffectCountStep(6);
  z->SetStretchNormal(1.0f);
  // The 32-pixel note grows to 44 when hovered and 40 when pressed, both within the 48-pixel
  // control. A larger factor than 1.5 would no longer fit.
  z->SetStretchOver(1.375f);
  z->SetStretchDown(1.25f);
  z->SetInterpolationStyle(isInterpolationModeHighQualityBilinear);
  // Playing in the background: to the notification area, with a balloon.
  zoom->OnMouseUp = MouseUpHandler(form, "BalloonMouseUp", &TDemoForm::BalloonMouseUp);

  // Show does not make the form visible itself, so this setting has to reach it through the form
  // file.
  form->SetVisible(true);
}

std::string FormText(TForm* form) {
  TStringStream out;
  WriteComponent(out, form, sofText);
  return out.DataString();
}

bool WriteFile(const std::string& name, const std::string& bytes) {
  // Binary, so that the bytes arrive unchanged on platforms that translate line ends. If the file
  // cannot be opened, the stream stays failed and the result is false.
  std::ofstream out(name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool WritePng(const headless::Picture& picture, const std::string& name) {
  std::vector<uint8_t> png;
  // The stride is Width * 4: four bytes a pixel, with no padding between rows.
  if (EncodeImage(ClsidPngCodec, picture.Pixels.data(), picture.Width, picture.Height,
                  picture.Width * 4, png) != Ok)
    return false;
  return WriteFile(name, std::string(png.begin(), png.end()));
}

// Builds the skin on a temporary form without an owner and stores it as text. Returns the
// program's exit code.
int Write(const std::string& name) {
  TDemoForm form(nullptr);
  BuildSkin(&form);
  const std::string text = FormText(&form);
  if (!WriteFile(name, text)) {
    std::fprintf(stderr, "cannot write %s\n", name.c_str());
    return 1;
  }
  std::printf("%s: %zu bytes\n", name.c_str(), text.size());
  return 0;
}

// Handles what is queued, effects to their end.
void Settle() {
  Application->ProcessMessages();
}

// Plays the form file on the headless desktop, one hover after another, and returns the exit code.
// The form is read back by class name, so main has to register the classes first.
int Show(const std::string& name, const std::string& shotName) {
  std::ifstream in(name, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing file and an empty one both end here.
  if (text.empty()) {
    std::fprintf(stderr, "cannot read %s\n", name.c_str());
    return 1;
  }
  headless::Desktop& desktop = headless::Desktop::Current();
  // Set before the form is read; with its right and bottom edges at 574 and 314, the form lies
  // wholly on this screen.
  desktop.SetScreens({{Rect(0, 0, 800, 500), Rect(0, 0, 800, 470), true}});
  TStringStream stream(text);
  auto* form = dynamic_cast<TForm*>(ReadRootComponent(stream, nullptr));
  if (!form) return 1;
  Settle();

  // Hover the play button, then the note, as a user would.
  auto* play = dynamic_cast<TEffectButtonLayerControl*>(form->FindComponent("PlayButton"));
  auto* note = dynamic_cast<TStretchButtonLayerControl*>(form->FindComponent("NoteButton"));
  auto* cast = dynamic_cast<TShadowLayerControl*>(form->FindComponent("PanelShadow"));
  // The names are those BuildSkin gives; a form file lacking one of these controls, or holding
  // another class under its name, cannot be checked.
  if (!play || !note || !cast) return 1;
  // The middle of the 24-pixel face, which sits at the top left of its 26-pixel control.
  const TPoint over = play->ClientToScreen(Point(12, 12));
  desktop.MoveMouse(over.X, over.Y);
  Settle();
  // Read before the mouse moves on to the note, which takes the hover away from this button.
  const bool hovered = play->ButtonLayerState() == blsOver;
  const TPoint onNote = note->ClientToScreen(Point(24, 24));
  desktop.MoveMouse(onNote.X, onNote.Y);
  Settle();
  // An exact comparison, so a zoom still under way counts as a failure; the target is 1.375.
  const bool zoomed = note->Effect()->FTempCurrentStretch == note->Effect()->StretchOver();

  // The desktop colour given here is the one the final test compares against, so change it in all
  // three places.
  const headless::Picture shot = desktop.Screenshot(0xFFD8DCE0);
  if (!shotName.empty() && !WritePng(shot, shotName)) {
    std::fprintf(stderr, "cannot write %s\n", shotName.c_str());
    return 1;
  }
  const TPoint corner = form->ClientToScreen(Point(0, 0));
  // Row 1 is above the soft shadow, which starts at row 4, and above the panel at row 12, so the
  // bare desktop must show through.
  const uint32_t outside = shot.Pixel(corner.X + 1, corner.Y + 1);  // beside the rounded corner
  // Point (202, 112) of the form: on the panel, right of the note button, which ends at 150, and
  // well below the title.
  const TPoint mid = form->ClientToScreen(Point(Margin + PanelW / 2 + 40, Margin + PanelH - 20));
  const uint32_t inside = shot.Pixel(mid.X, mid.Y);
  const bool shaded = !cast->Bitmap32()->FillingRect().IsEmpty();
  std::printf("%s: %dx%d, play %s, note at %.3f, shadow %s, corner %08X, panel %08X\n",
              shotName.c_str(), shot.Width, shot.Height, hovered ? "hovered" : "not hovered",
              double(note->Effect()->FTempCurrentStretch), shaded ? "cast" : "missing", outside,
              inside);
  // Judged after the picture is saved and the values are printed, so a failed run still leaves
  // both to look at.
  const bool ok = hovered && zoomed && shaded && outside == 0xFFD8DCE0 && inside != 0xFFD8DCE0;
  // Read without an owner, so nothing else frees the form.
  delete form;
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    // Chosen before any form is made. Writing needs it as well, since BuildSkin creates a real
    // form, and this way it needs no display.
    SelectWidgetset("headless");
    RegisterClasses<TDemoForm>();
    RegisterLayerClasses();
    if (command == "write" && argc > 2) return Write(argv[2]);
    if (command == "show" && argc > 2) return Show(argv[2], argc > 3 ? argv[3] : "");
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    return 1;
  }
  // Reached on a missing or unknown command and on one without a file name; 2 tells such calls
  // from the 1 of a failed run.
  std::fprintf(stderr, "usage: demo_skin write FILE.dfm | show FILE.dfm [SHOT.png]\n");
  return 2;
}
