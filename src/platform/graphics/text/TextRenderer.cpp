#include "platform/graphics/text/TextRenderer.h"

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "platform/graphics/text/CoverageBlend.h"
#include "platform/graphics/text/FontSystem.h"

namespace vitrel {

namespace {

template <typename T, void (*Free)(T*)>
struct TDeleter {
  void operator()(T* p) const {
    if (p) Free(p);
  }
};
void UnrefObject(void* p) {
  g_object_unref(p);
}
using TContextPtr = std::unique_ptr<PangoContext, TDeleter<void, UnrefObject>>;
using TLayoutPtr = std::unique_ptr<PangoLayout, TDeleter<void, UnrefObject>>;
using TDescriptionPtr =
    std::unique_ptr<PangoFontDescription,
                    TDeleter<PangoFontDescription, pango_font_description_free>>;
using TAttrListPtr = std::unique_ptr<PangoAttrList, TDeleter<PangoAttrList, pango_attr_list_unref>>;
using TOptionsPtr = std::unique_ptr<cairo_font_options_t,
                                    TDeleter<cairo_font_options_t, cairo_font_options_destroy>>;
using TSurfacePtr =
    std::unique_ptr<cairo_surface_t, TDeleter<cairo_surface_t, cairo_surface_destroy>>;
using TCairoPtr = std::unique_ptr<cairo_t, TDeleter<cairo_t, cairo_destroy>>;

struct THinting {
  cairo_antialias_t Antialias;
  cairo_hint_style_t HintStyle;
  bool GridFit;
};

THinting HintingFor(TextRenderingHint hint) {
  switch (hint) {
    case TextRenderingHintSingleBitPerPixelGridFit:
      return {CAIRO_ANTIALIAS_NONE, CAIRO_HINT_STYLE_FULL, true};
    case TextRenderingHintSingleBitPerPixel:
      return {CAIRO_ANTIALIAS_NONE, CAIRO_HINT_STYLE_NONE, false};
    case TextRenderingHintAntiAlias:
      return {CAIRO_ANTIALIAS_GRAY, CAIRO_HINT_STYLE_NONE, false};
    // Sub-pixel colour means nothing on a transparent layer: ClearType is grey.
    case TextRenderingHintSystemDefault:
    case TextRenderingHintAntiAliasGridFit:
    case TextRenderingHintClearTypeGridFit:
      break;
  }
  return {CAIRO_ANTIALIAS_GRAY, CAIRO_HINT_STYLE_SLIGHT, true};
}

bool Finite(const TGPRectF& r) {
  return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) &&
         std::isfinite(r.Height);
}

// Pango wants valid UTF-8 without zeros; broken sequences become U+FFFD so a
// bad byte never hides the rest of the string.
std::string CleanText(const char* utf8, size_t length) {
  gchar* valid = g_utf8_make_valid(utf8, static_cast<gssize>(length));
  std::string text(valid);
  g_free(valid);
  return text;
}

// One context per hint, made once: contexts are cheap to keep and costly to
// make for every caption. Only the GUI thread draws text.
PangoContext* ContextFor(TextRenderingHint hint) {
  static TContextPtr contexts[TextRenderingHintClearTypeGridFit + 1];
  TContextPtr& slot = contexts[hint];
  if (slot) return slot.get();
  PangoFontMap* map = SharedFontMap();
  if (!map) return nullptr;
  slot.reset(pango_font_map_create_context(map));
  PangoContext* context = slot.get();
  const THinting h = HintingFor(hint);
  TOptionsPtr options(cairo_font_options_create());
  cairo_font_options_set_antialias(options.get(), h.Antialias);
  cairo_font_options_set_hint_style(options.get(), h.HintStyle);
  cairo_font_options_set_hint_metrics(options.get(),
                                      h.GridFit ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options.get());
  pango_cairo_context_set_resolution(context, 96.0);
  pango_context_set_round_glyph_positions(context, h.GridFit);
  return context;
}

struct TTextBlock {
  TLayoutPtr Layout;
  cairo_matrix_t ToUser;  // layout space (Pango's origin) to user space
  bool Vertical = false;
  bool ClipX = false, ClipY = false;  // clipping applies across / along the lines
  TGPRectF Logical;                   // in user space, axis-aligned
  TGPRectF Ink;
};

// The font engine cannot scale glyphs beyond this em size in device pixels.
constexpr double kMaxEmPixels = 32767;

double AlignFactor(StringAlignment a) {
  return a == StringAlignmentCenter ? 0.5 : a == StringAlignmentFar ? 1.0 : 0.0;
}

TGPRectF MapRect(const cairo_matrix_t& m, double x, double y, double w, double h) {
  double xs[4] = {x, x + w, x, x + w}, ys[4] = {y, y, y + h, y + h};
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  for (int i = 0; i < 4; ++i) {
    cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
    x0 = std::min(x0, xs[i]);
    x1 = std::max(x1, xs[i]);
    y0 = std::min(y0, ys[i]);
    y1 = std::max(y1, ys[i]);
  }
  return {float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
}

// Lays the text out in the rectangle: wrapping, alignment and the map from
// Pango's coordinates to the caller's (user) space. device is the linear
// part of the world transform, used for hinting.
Status LayOut(const std::string& text, const TGPFont& font, const TGPRectF& layout,
              const TGPStringFormat& format, TextRenderingHint hint, const cairo_matrix_t& device,
              TTextBlock& block) {
  PangoContext* context = ContextFor(hint);
  if (!context) return GenericError;
  // Setting a matrix drops the context's font caches, so only a new one is set.
  const PangoMatrix matrix = {device.xx, device.xy, device.yx, device.yy, 0, 0};
  const PangoMatrix* current = pango_context_get_matrix(context);
  const PangoMatrix identity = PANGO_MATRIX_INIT;
  const PangoMatrix& now = current ? *current : identity;
  if (now.xx != matrix.xx || now.xy != matrix.xy || now.yx != matrix.yx || now.yy != matrix.yy)
    pango_context_set_matrix(context, &matrix);

  block.Layout.reset(pango_layout_new(context));
  PangoLayout* pl = block.Layout.get();
  TDescriptionPtr desc(pango_font_description_new());
  pango_font_description_set_family(desc.get(), font.Family().GetFamilyName().c_str());
  pango_font_description_set_absolute_size(desc.get(), double(font.GetPixelSize()) * PANGO_SCALE);
  const int32_t style = font.GetStyle();
  pango_font_description_set_weight(
      desc.get(), style & FontStyleBold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(
      desc.get(), style & FontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(pl, desc.get());
  if (style & (FontStyleUnderline | FontStyleStrikeout)) {
    TAttrListPtr attrs(pango_attr_list_new());
    if (style & FontStyleUnderline)
      pango_attr_list_insert(attrs.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (style & FontStyleStrikeout)
      pango_attr_list_insert(attrs.get(), pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(pl, attrs.get());
  }
  // Near is the left edge whatever the script's direction, as for the
  // platform's formats without a right-to-left flag.
  pango_layout_set_auto_dir(pl, FALSE);
  pango_layout_set_text(pl, text.data(), static_cast<int>(text.size()));

  const int32_t flags = format.GetFormatFlags();
  block.Vertical = (flags & StringFormatFlagsDirectionVertical) != 0;
  // Vertical text runs top to bottom, its lines from right to left: the line
  // direction is the rectangle's height.
  const double along = block.Vertical ? layout.Height : layout.Width;
  const double across = block.Vertical ? layout.Width : layout.Height;
  // A zero extent means unbounded, as for a layout point.
  const bool wrap = !(flags & StringFormatFlagsNoWrap) && along > 0;
  const bool clip = !(flags & StringFormatFlagsNoClip);
  block.ClipX = clip && along > 0;
  block.ClipY = clip && across > 0;
  const StringAlignment align = format.GetAlignment();
  pango_layout_set_alignment(pl, align == StringAlignmentCenter ? PANGO_ALIGN_CENTER
                                 : align == StringAlignmentFar  ? PANGO_ALIGN_RIGHT
                                                                : PANGO_ALIGN_LEFT);
  if (wrap) {
    pango_layout_set_width(pl, static_cast<int>(std::min(along * PANGO_SCALE, 1e9)));
    pango_layout_set_wrap(pl, PANGO_WRAP_WORD_CHAR);
  }

  // Ink extents cost a glyph lookup each; they are only needed where no
  // clipping bounds the drawing.
  PangoRectangle ink, logical;
  const bool needInk = !block.ClipX || !block.ClipY;
  pango_layout_get_extents(pl, needInk ? &ink : nullptr, &logical);
  if (!needInk) ink = logical;
  const double lw = double(logical.width) / PANGO_SCALE, lh = double(logical.height) / PANGO_SCALE;
  // With a width Pango aligns the lines itself; without one the block is
  // placed as a whole (centred about the origin when unbounded).
  double u = 0;
  if (!wrap)
    u = ((along > 0 ? along : 0) - lw) * AlignFactor(align) - double(logical.x) / PANGO_SCALE;
  const double v = ((across > 0 ? across : 0) - lh) * AlignFactor(format.GetLineAlignment());
  if (block.Vertical)
    cairo_matrix_init(&block.ToUser, 0, 1, -1, 0, layout.X + layout.Width - v, layout.Y + u);
  else
    cairo_matrix_init(&block.ToUser, 1, 0, 0, 1, layout.X + u, layout.Y + v);
  block.Logical = MapRect(block.ToUser, double(logical.x) / PANGO_SCALE,
                          double(logical.y) / PANGO_SCALE, lw, lh);
  block.Ink = MapRect(block.ToUser, double(ink.x) / PANGO_SCALE, double(ink.y) / PANGO_SCALE,
                      double(ink.width) / PANGO_SCALE, double(ink.height) / PANGO_SCALE);
  return Ok;
}

Status Prepare(const char* utf8, int32_t length, const TGPFont& font, const TGPRectF& layout,
               TextRenderingHint hint, const TGPStringFormat*& format, std::string& text) {
  static const TGPStringFormat kDefault;
  if (!format) format = &kDefault;
  if (length < -1 || (!utf8 && length != 0) || !font.IsAvailable() || !Finite(layout) ||
      hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit ||
      font.GetPixelSize() > kMaxEmPixels)
    return InvalidParameter;
  const size_t bytes = length < 0 ? std::strlen(utf8) : size_t(length);
  if (bytes > 0) text = CleanText(utf8, bytes);
  return Ok;
}

}  // namespace

Status DrawStringOnSurface(const TGPSurface& target, const float transform[6],
                           TextRenderingHint hint, const char* utf8, int32_t length,
                           const TGPFont& font, const TGPRectF& layout,
                           const TGPStringFormat* format, const TGPBrush& brush,
                           const TRect* clip) {
  std::string text;
  if (const Status s = Prepare(utf8, length, font, layout, hint, format, text); s != Ok) return s;
  const auto* solid = dynamic_cast<const TGPSolidBrush*>(&brush);
  if (!solid || !target.Valid() || target.Stride < target.Width * target.BytesPerPixel())
    return InvalidParameter;
  cairo_matrix_t world;
  if (transform) {
    for (int i = 0; i < 6; ++i)
      if (!std::isfinite(transform[i])) return InvalidParameter;
    cairo_matrix_init(&world, transform[0], transform[1], transform[2], transform[3], transform[4],
                      transform[5]);
  } else {
    cairo_matrix_init_identity(&world);
  }
  const ARGB color = solid->GetColor();
  // Nothing to see: no text, an invisible brush, or a transform that
  // flattens everything.
  if (text.empty() || (color >> 24) == 0 || world.xx * world.yy - world.xy * world.yx == 0 ||
      (layout.Width < 0 || layout.Height < 0))
    return Ok;

  // The larger of the transform's two axis scales.
  const double scale = std::max(std::hypot(world.xx, world.yx), std::hypot(world.xy, world.yy));
  if (font.GetPixelSize() * scale > kMaxEmPixels) return InvalidParameter;
  cairo_matrix_t linear = world;
  linear.x0 = linear.y0 = 0;
  TTextBlock block;
  if (const Status s = LayOut(text, font, layout, *format, hint, linear, block); s != Ok) return s;

  // The area that can receive ink: the layout rectangle where clipping
  // applies, otherwise the ink box with a margin for hinting and anti-aliasing.
  const float margin = 2.0f + font.GetPixelSize() * 0.1f;
  double x0 = block.Ink.X - margin, y0 = block.Ink.Y - margin;
  double x1 = block.Ink.X + block.Ink.Width + margin, y1 = block.Ink.Y + block.Ink.Height + margin;
  const bool clipX = block.Vertical ? block.ClipY : block.ClipX;
  const bool clipY = block.Vertical ? block.ClipX : block.ClipY;
  if (clipX && clipY) {
    x0 = layout.X;
    x1 = double(layout.X) + layout.Width;
    y0 = layout.Y;
    y1 = double(layout.Y) + layout.Height;
  } else if (clipX) {
    x0 = std::max<double>(x0, layout.X);
    x1 = std::min<double>(x1, double(layout.X) + layout.Width);
  } else if (clipY) {
    y0 = std::max<double>(y0, layout.Y);
    y1 = std::min<double>(y1, double(layout.Y) + layout.Height);
  }
  if (x1 <= x0 || y1 <= y0) return Ok;
  const TGPRectF area = MapRect(world, x0, y0, x1 - x0, y1 - y0);
  // The mask covers whole pixels, so limiting it to the clip moves it by
  // whole pixels and leaves the coverage of every pixel inside as it was.
  TRect bounds{0, 0, target.Width, target.Height};
  if (clip) IntersectRect(bounds, bounds, *clip);
  const double left = std::max(double(bounds.Left), std::floor(double(area.X)));
  const double top = std::max(double(bounds.Top), std::floor(double(area.Y)));
  const double right = std::min(double(bounds.Right), std::ceil(double(area.X) + area.Width));
  const double bottom = std::min(double(bounds.Bottom), std::ceil(double(area.Y) + area.Height));
  if (!(right > left && bottom > top)) return Ok;
  const int32_t mx = int32_t(left), my = int32_t(top);
  const int32_t mw = int32_t(right - left), mh = int32_t(bottom - top);

  TSurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, mw, mh));
  if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) return OutOfMemory;
  TCairoPtr cr(cairo_create(mask.get()));
  cairo_translate(cr.get(), -mx, -my);
  cairo_transform(cr.get(), &world);
  const THinting h = HintingFor(hint);
  cairo_set_antialias(cr.get(), h.Antialias);
  if (clipX || clipY) {
    cairo_rectangle(cr.get(), x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr.get());
  }
  cairo_transform(cr.get(), &block.ToUser);
  cairo_set_source_rgba(cr.get(), 0, 0, 0, 1);
  pango_cairo_show_layout(cr.get(), block.Layout.get());
  cairo_surface_flush(mask.get());
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return GenericError;

  const uint8_t* coverage = cairo_image_surface_get_data(mask.get());
  const int32_t coverageStride = cairo_image_surface_get_stride(mask.get());
  const TCoverageBlendRow blend = CoverageBlendFor(target.Format);
  const int32_t bpp = target.BytesPerPixel();
  for (int32_t y = 0; y < mh; ++y)
    blend(target.Row(my + y) + intptr_t(mx) * bpp, coverage + intptr_t(y) * coverageStride, mw,
          color);
  return Ok;
}

Status MeasureStringExtent(const char* utf8, int32_t length, const TGPFont& font,
                           const TGPRectF& layout, const TGPStringFormat* format,
                           TextRenderingHint hint, TGPRectF& bounding) {
  bounding = {layout.X, layout.Y, 0, 0};
  std::string text;
  if (const Status s = Prepare(utf8, length, font, layout, hint, format, text); s != Ok) return s;
  if (text.empty()) return Ok;
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  TTextBlock block;
  if (const Status s = LayOut(text, font, layout, *format, hint, identity, block); s != Ok)
    return s;
  bounding = block.Logical;
  return Ok;
}

}  // namespace vitrel
