/*
 * Checks how a layered window takes pictures: tests push pixels from a SourceDC, through the Push
 * helper or a direct UpdateLayeredWindow call, then read back messages, bounds and pixels.
 * Messages appear in log without a Pump, because the push sends them before it returns. Pixels are
 * 0xAARRGGBB with the colour already multiplied by alpha. A push that names no source keeps the
 * picture, and a refused one changes nothing.
 */
#include "platform/windows/WindowTestSupport.h"

namespace vitrel::testing {
namespace {

class LayeredWindowTest : public WindowTest {
 protected:
  HWND Layered(TRect bounds = Bounds(10, 20, 30, 40)) {
    return MakeWindow(bounds, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  }
};

TEST_F(LayeredWindowTest, APushWithANewSizeSendsPositionChangedAndTheWindowTakesTheSize) {
  HWND wnd = Layered();
  SourceDC source(64, 48, 0x80402010);
  log.clear();
  ASSERT_TRUE(Push(wnd, source, 64, 48));
  // The window goes from 30x40 to 64x48 but stays at (10, 20), so WM_SIZE follows the position
  // change and WM_MOVE does not.
  EXPECT_EQ(Numbers({WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGED, WM_SIZE}));
  RECT r;
  GetWindowRect(wnd, &r);
  EXPECT_EQ(r, Bounds(10, 20, 64, 48));
  log.clear();
  ASSERT_TRUE(Push(wnd, source, 64, 48));  // same size, same place: nothing moves
  EXPECT_TRUE(Only({WM_WINDOWPOSCHANGED}).empty());
  POINT at{-30, 5};
  ASSERT_TRUE(Push(wnd, source, 64, 48, 255, &at));
  const auto moves = Only({WM_MOVE});
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(PointFromLParam(moves[0].LParam), at);
}

TEST_F(LayeredWindowTest, ThePushedPictureIsReadableAsPushedAndStraight) {
  HWND wnd = Layered();
  SourceDC source(3, 2, 0xFF0000FF);
  source.Set(1, 0, 0x80400000);  // half-transparent red, premultiplied
  source.Set(2, 1, 0x00000000);
  ASSERT_TRUE(Push(wnd, source, 3, 2, 200));
  const auto state = desktop.Window(wnd);
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(state->HasPicture);
  EXPECT_EQ(state->ConstantAlpha, 200);
  const auto pushed = desktop.WindowPicture(wnd);
  ASSERT_EQ(pushed.Width, 3);
  ASSERT_EQ(pushed.Height, 2);
  EXPECT_EQ(pushed.Pixel(1, 0), 0x80400000u);
  // Straight pixels have the alpha divided out: red 0x40 at alpha 0x80 is 64 * 255 / 128 = 127.5,
  // rounded to 0x80. Alpha 0 cannot be divided by and gives 0. The constant alpha of 200 is kept
  // beside the pixels and does not scale them.
  const auto straight = desktop.WindowPictureStraight(wnd);
  EXPECT_EQ(straight.Pixel(1, 0), 0x80800000u);
  EXPECT_EQ(straight.Pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(straight.Pixel(2, 1), 0u);
}

TEST_F(LayeredWindowTest, EachPushShowsItsOwnPictureWhateverTheSourceDoesAfterwards) {
  // Successive pushes alternate between the window's storages; each must show
  // exactly what was pushed, and a source written later must change nothing.
  HWND wnd = Layered();
  SourceDC source(4, 3, 0xFF000000);
  for (uint32_t i = 1; i <= 4; ++i) {
    const uint32_t pixel = 0xFF000000u | i * 0x00102030u;
    source.Set(1, 2, pixel);
    ASSERT_TRUE(Push(wnd, source, 4, 3, uint8_t(200 + i)));
    // Overwrites the source after the push: a window that still read from the source bitmap would
    // show this value instead.
    source.Set(1, 2, 0x80000000);
    const auto shown = desktop.WindowPicture(wnd);
    ASSERT_EQ(shown.Pixels.size(), 4u * 3 * 4) << i;
    EXPECT_EQ(shown.Pixel(1, 2), pixel) << i;
    EXPECT_EQ(shown.Pixel(0, 0), 0xFF000000u) << i;
    EXPECT_EQ(desktop.Window(wnd)->ConstantAlpha, 200 + i) << i;
  }
  // With no source and no size the call changes the constant alpha alone. The picture must stay
  // that of the fourth push, where 4 * 0x102030 gives 0x4080C0.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 9, AC_SRC_ALPHA};
  ASSERT_TRUE(user32::UpdateLayeredWindow(wnd, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                                          &blend, ULW_ALPHA));
  EXPECT_EQ(desktop.WindowPicture(wnd).Pixel(1, 2), 0xFF4080C0u) << "the last push stays shown";
}

TEST_F(LayeredWindowTest, SourceOriginSelectsThePartOfTheBitmap) {
  HWND wnd = Layered();
  SourceDC source(4, 4, 0xFF000000);
  source.Set(2, 3, 0xFF00FF00);
  SIZE size{2, 1};
  POINT origin{2, 3};
  BLENDFUNCTION blend;
  ASSERT_TRUE(user32::UpdateLayeredWindow(wnd, nullptr, nullptr, &size, source.DC, &origin, 0,
                                          &blend, ULW_ALPHA));
  EXPECT_EQ(desktop.WindowPicture(wnd).Pixel(0, 0), 0xFF00FF00u);
}

TEST_F(LayeredWindowTest, FlagsShapeTheAlpha) {
  HWND wnd = Layered();
  SourceDC source(2, 1, 0x40102030);  // B 0x30, G 0x20, R 0x10, A 0x40
  source.Set(1, 0, 0xFF0A0B0C);
  SIZE size{2, 1};
  struct Case {
    DWORD Flags;
    BYTE AlphaFormat;
    uint32_t First, Second;
  };
  // Pixel alpha survives if ULW_ALPHA and AC_SRC_ALPHA are both given; otherwise it becomes 0xFF
  // and the colour stays, so 0x40102030 turns into 0xFF102030. With ULW_COLORKEY a pixel of the
  // key colour becomes fully transparent.
  const Case cases[] = {
      {ULW_ALPHA, AC_SRC_ALPHA, 0x40102030, 0xFF0A0B0C},
      {ULW_ALPHA, 0, 0xFF102030, 0xFF0A0B0C},
      {ULW_OPAQUE, AC_SRC_ALPHA, 0xFF102030, 0xFF0A0B0C},
      {0, AC_SRC_ALPHA, 0xFF102030, 0xFF0A0B0C},
      {ULW_COLORKEY | ULW_ALPHA, AC_SRC_ALPHA, 0x40102030, 0},
  };
  for (const Case& c : cases) {
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, c.AlphaFormat};
    // The key is passed in every case but takes effect with ULW_COLORKEY alone. RGB puts red in
    // the lowest byte, giving 0x0C0B0A, while the matching pixel holds 0x0A0B0C with red highest,
    // so a comparison has to swap the channels.
    ASSERT_TRUE(user32::UpdateLayeredWindow(wnd, nullptr, nullptr, &size, source.DC, nullptr,
                                            RGB(0x0A, 0x0B, 0x0C), &blend, c.Flags))
        << c.Flags;
    const auto picture = desktop.WindowPicture(wnd);
    EXPECT_EQ(picture.Pixel(0, 0), c.First) << c.Flags;
    EXPECT_EQ(picture.Pixel(1, 0), c.Second) << c.Flags;
  }
}

TEST_F(LayeredWindowTest, RefusedPushesLeaveTheWindowAsItWas) {
  HWND layered = Layered();
  HWND plain = MakeWindow(Bounds(0, 0, 10, 10), WS_POPUP);
  SourceDC good(8, 8, 0xFF000000);
  SourceDC rgb(8, 8, 0, 24);
  ASSERT_TRUE(Push(layered, good, 8, 8));
  BLENDFUNCTION blend;
  BLENDFUNCTION subtract{1, 0, 255, AC_SRC_ALPHA};
  struct Case {
    const char* Name;
    HWND Wnd;
    HDC Source;
    SIZE Size;
    POINT Origin;
    BLENDFUNCTION* Blend;
    DWORD Flags;
  };
  // The source area must lie inside the 8x8 bitmap: width 9 overruns it, and so does width 8 from
  // origin 1, since 1 + 8 = 9.
  const Case cases[] = {
      {"not layered", plain, good.DC, {8, 8}, {0, 0}, &blend, ULW_ALPHA},
      {"24-bit source", layered, rgb.DC, {8, 8}, {0, 0}, &blend, ULW_ALPHA},
      {"source too narrow", layered, good.DC, {9, 8}, {0, 0}, &blend, ULW_ALPHA},
      {"origin pushes past the end", layered, good.DC, {8, 8}, {1, 0}, &blend, ULW_ALPHA},
      {"negative origin", layered, good.DC, {4, 4}, {-1, 0}, &blend, ULW_ALPHA},
      {"negative size", layered, good.DC, {-1, 4}, {0, 0}, &blend, ULW_ALPHA},
      {"no blend", layered, good.DC, {8, 8}, {0, 0}, nullptr, ULW_ALPHA},
      {"other blend operation", layered, good.DC, {8, 8}, {0, 0}, &subtract, ULW_ALPHA},
      {"unknown flag", layered, good.DC, {8, 8}, {0, 0}, &blend, 8},
      {"no source and another size", layered, nullptr, {9, 9}, {0, 0}, &blend, ULW_ALPHA},
      {"destroyed window", HandleFromValue(0x7777), good.DC, {8, 8}, {0, 0}, &blend, ULW_ALPHA},
  };
  for (const Case& c : cases) {
    SIZE size = c.Size;
    POINT origin = c.Origin;
    log.clear();
    EXPECT_FALSE(user32::UpdateLayeredWindow(c.Wnd, nullptr, nullptr, &size, c.Source, &origin, 0,
                                             c.Blend, c.Flags))
        << c.Name;
    // A refusal has to come before any message is sent, or the window would be told of a change
    // that did not happen.
    EXPECT_TRUE(log.empty()) << c.Name;
  }
  RECT r;
  GetWindowRect(layered, &r);
  EXPECT_EQ(r, Bounds(10, 20, 8, 8));
  const auto kept = desktop.WindowPicture(layered);
  EXPECT_EQ(kept.Width, 8);
  ASSERT_EQ(kept.Pixels.size(), 8u * 8 * 4);
  EXPECT_EQ(kept.Pixel(7, 7), 0xFF000000u) << "the last good picture is still shown";
}

TEST_F(LayeredWindowTest, WithoutASourceOnlyPositionAndConstantAlphaChange) {
  HWND wnd = Layered();
  SourceDC source(5, 5, 0xFF000000);
  ASSERT_TRUE(Push(wnd, source, 5, 5));
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 77, AC_SRC_ALPHA};
  POINT at{1, 2};
  ASSERT_TRUE(user32::UpdateLayeredWindow(wnd, nullptr, &at, nullptr, nullptr, nullptr, 0, &blend,
                                          ULW_ALPHA));
  EXPECT_EQ(desktop.Window(wnd)->ConstantAlpha, 77);
  EXPECT_EQ(desktop.Window(wnd)->Bounds, Bounds(1, 2, 5, 5));
  // A new size needs new pixels, so 6x6 without a source is refused for the 5x5 window.
  SIZE other{6, 6};
  EXPECT_FALSE(user32::UpdateLayeredWindow(wnd, nullptr, nullptr, &other, nullptr, nullptr, 0,
                                           &blend, ULW_ALPHA));
}

TEST_F(LayeredWindowTest, AnEmptyPictureGivesAnEmptyWindow) {
  HWND wnd = Layered();
  SourceDC source(5, 5, 0xFF000000);
  // Zero is a valid size, unlike a negative one; the window is then empty and the point at its own
  // corner hits nothing.
  ASSERT_TRUE(Push(wnd, source, 0, 0));
  RECT r;
  GetWindowRect(wnd, &r);
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_EQ(WindowFromPoint({10, 20}), nullptr);
}

}  // namespace
}  // namespace vitrel::testing
