// Image files: the encoder chosen by exact MIME type, saving and loading
// through every encoder, and loads that fail.
#include "imaging/ImageFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "imaging/ImagingTestSupport.h"
#include "imaging/Log.h"
#include "platform/graphics/GPBitmap.h"
#include "platform/graphics/codecs/Codec.h"

namespace vitrel {
namespace {

namespace fs = std::filesystem;
using testing::MakeBitmap;
using testing::Pixels;

// Loading failures are recognised by this start of the log line; the rest varies with the file and
// the cause.
constexpr const char* LoadPrefix = "LoadFromFile(GPBitmap: TGPBitmap; FileName: String) ";

class ImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    // Tests within one process reuse the name, which works because each run deletes the folder
    // again.
    FDir = fs::temp_directory_path() / ("vitrel_imagefiles_" + std::to_string(getpid()));
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }
  std::string Path(const std::string& name) const { return (FDir / name).string(); }

  // 4 x 3 with every kind of alpha.
  static std::unique_ptr<TBitmap32> Sample() {
    // The pixel with alpha 1 is the most sensitive one: its small colour values would be rounded
    // away by a detour through premultiplied colour.
    return MakeBitmap(4, 3,
                      {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,  //
                       0x80FF8040, 0x01020304, 0xFE7F7F7F, 0x40000000,  //
                       0x00000000, 0xC0123456, 0xFF000000, 0x20FFFFFF});
  }

  fs::path FDir;
};

// Matching is case-sensitive and takes the whole string, so neither the bare image/ start nor the
// common but different image/jpg is found.
TEST_F(ImageFiles, EncoderLookupIsByExactMimeType) {
  struct Case {
    const char* Mime;
    bool Found;
  } cases[] = {
      {"image/png", true},  {"image/jpeg", true}, {"image/PNG", false},
      {"image/jpg", false}, {"image/", false},    {"png", false},
  };
  for (const Case& c : cases) {
    CLSID clsid{};
    const int32_t index = GetEncoderClsid(c.Mime, clsid);
    EXPECT_EQ(index >= 0, c.Found) << c.Mime;
    // The index and the class id are two answers to one lookup and must point at the same entry. A
    // negative index means not found.
    if (index >= 0) {
      EXPECT_EQ(ImageEncoders()[size_t(index)].MimeType, c.Mime);
      EXPECT_EQ(std::memcmp(&clsid, &ImageEncoders()[size_t(index)].Clsid, sizeof clsid), 0);
    }
  }
  CLSID png{};
  // PNG sits at index 0, so callers must test for index >= 0 and not for a non-zero result.
  EXPECT_EQ(GetEncoderClsid("image/png", png), 0);
  EXPECT_EQ(std::memcmp(&png, &ClsidPngCodec, sizeof png), 0);
}

TEST_F(ImageFiles, EveryEncoderSavesAFileThatLoadsBack) {
  const auto sample = Sample();
  for (const TImageCodecInfo& encoder : ImageEncoders()) {
    // Dropping the six characters of image/ leaves the subtype, which doubles as the file
    // extension: image/png gives png.
    const std::string subtype = encoder.MimeType.substr(6);
    // The extension is lower-cased before the lookup.
    const std::string name = Path("picture." + (subtype == "png" ? std::string("PNG") : subtype));
    SCOPED_TRACE(encoder.MimeType);
    ASSERT_TRUE(SaveToFile(sample->Bitmap(), name));
    ASSERT_TRUE(fs::exists(name));
    TGPBitmap* loaded = nullptr;
    ASSERT_TRUE(LoadFromFile(loaded, name));
    // The loader hands over a new bitmap that the caller has to free.
    std::unique_ptr<TGPBitmap> owned(loaded);
    EXPECT_EQ(loaded->GetWidth(), 4u);
    EXPECT_EQ(loaded->GetHeight(), 3u);
    // Other formats may lose alpha or colour, so for them just the size is compared.
    if (subtype == "png") {
      // Straight alpha survives exactly, and so does colour under it.
      TBitmap32 back;
      back.SetBitmap(loaded);
      const std::vector<uint32_t> want = Pixels(*sample), got = Pixels(back);
      for (size_t i = 0; i < want.size(); ++i)
        if (want[i] >> 24) {
          EXPECT_EQ(got[i], want[i]) << i;
        } else {
          // For clear pixels the check covers the alpha alone.
          EXPECT_EQ(got[i] >> 24, 0u) << i;
        }
    }
  }
}

TEST_F(ImageFiles, NamesWithoutAMatchingEncoderWriteNothing) {
  const auto sample = Sample();
  // Each name breaks the extension rule differently: an unknown subtype, no extension, a dot in
  // the folder but not in the name, an empty extension, and one that merely begins with a known
  // type.
  const char* names[] = {"picture.jpg", "picture", "dotted.dir/picture", "picture.",
                         "picture.pngx"};
  // The folder must exist, or the save would fail for lack of a path and say nothing about the
  // extension.
  fs::create_directories(FDir / "dotted.dir");
  for (const char* n : names) {
    EXPECT_FALSE(SaveToFile(sample->Bitmap(), Path(n))) << n;
    EXPECT_FALSE(fs::exists(Path(n))) << n;
  }
  // The same picture and folder work with a known extension, which shows that the failures above
  // came from the names.
  EXPECT_TRUE(SaveToFile(sample->Bitmap(), Path("picture.jpeg")));
}

TEST_F(ImageFiles, SavesThePlatformRefusesReturnFalse) {
  TGPBitmap empty;
  EXPECT_FALSE(SaveToFile(&empty, Path("empty.png")));
  EXPECT_FALSE(fs::exists(Path("empty.png")));
  const auto sample = Sample();
  EXPECT_FALSE(SaveToFile(sample->Bitmap(), Path("missing/folder/picture.png")));
  // A known text replaces earlier log lines, so the prefix below can only come from this call.
  FLogClass->SetSystemLog("marker");
  EXPECT_FALSE(SaveToFile(nullptr, Path("nil.png")));
  EXPECT_EQ(FLogClass->SystemLog().rfind("SaveToFile(GPBitmap: TGPBitmap; FileName: String) ", 0),
            0u);
}

TEST_F(ImageFiles, FilesThatDoNotLoadAreFailuresWithAnEmptyImage) {
  std::ofstream(Path("garbage.png"), std::ios::binary) << "not an image at all";
  // The length is given because the text contains zero bytes. Its 16 bytes are the 8-byte
  // signature, a 4-byte chunk length and the chunk name, so the file breaks off where the header
  // data should begin.
  std::ofstream(Path("truncated.png"), std::ios::binary)
      .write("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  std::ofstream(Path("zero.png"), std::ios::binary);
  const char* names[] = {"does-not-exist.png", "garbage.png", "truncated.png", "zero.png"};
  for (const char* n : names) {
    SCOPED_TRACE(n);
    FLogClass->SetSystemLog("marker");
    TGPBitmap* loaded = nullptr;
    EXPECT_FALSE(LoadFromFile(loaded, Path(n)));
    // Even a failed load sets the pointer to an empty bitmap, which the caller still owns and must
    // free.
    ASSERT_NE(loaded, nullptr);
    std::unique_ptr<TGPBitmap> owned(loaded);
    EXPECT_EQ(loaded->GetWidth(), 0u);
    EXPECT_EQ(loaded->GetHeight(), 0u);
    const std::string& line = FLogClass->SystemLog();
    EXPECT_EQ(line.rfind(LoadPrefix, 0), 0u) << line;
    EXPECT_NE(line.find(n), std::string::npos) << line;
    // A caller that ignores the result still gets an empty picture.
    TBitmap32 picture;
    // Starting at 2 x 2 proves that the empty image replaces the old picture rather than being
    // ignored.
    picture.SetSize(2, 2);
    picture.SetBitmap(loaded);
    EXPECT_TRUE(picture.Empty());
  }
}

}  // namespace
}  // namespace vitrel
