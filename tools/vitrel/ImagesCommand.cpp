// vitrel images FORM list|extract DIR|add LIST IMAGE...: the pictures of the
// image lists (TBitmaps32List) in a form file.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "CommandLine.h"
#include "Commands.h"
#include "FormCheck.h"
#include "FormFile.h"
#include "FormLoader.h"
#include "PngFile.h"
#include "PreparedForm.h"
#include "Printable.h"
#include "imaging/Bitmap32.h"
#include "imaging/ImageList.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/Filer.h"
#include "platform/framework/ResourceLimits.h"
#include "platform/graphics/GPBitmap.h"

namespace vitrel::tool {

namespace {

constexpr const char* Help =
    "usage: vitrel images FORM list\n"
    "       vitrel images FORM extract DIR\n"
    "       vitrel images FORM add LIST IMAGE... [-o OUT]\n"
    "\n"
    "The pictures of the image lists (TBitmaps32List) in the form file FORM.\n"
    "\n"
    "  list           each list with the size of each of its pictures\n"
    "  extract DIR    writes every picture as DIR/LIST-INDEX.png (straight alpha);\n"
    "                 DIR is made when missing, empty pictures are skipped\n"
    "  add LIST IMAGE...\n"
    "                 appends the image files (PNG, JPEG, GIF, TIFF, BMP, WebP, ICO)\n"
    "                 to the list named LIST, in the order given, and writes the\n"
    "                 form file back in its own format; nothing else in it changes\n"
    "  -o OUT         with add: write the result to OUT instead of FORM\n";

// One image list of the file, read on its own.
struct ListInFile {
  // Not owned: it points into FormFile::Root, so that tree must outlive this entry, and no
  // Children vector on the way to it may grow or shrink meanwhile.
  TFormObject* Object;  // in the file's tree
  std::unique_ptr<TBitmaps32List> List;
};

// Collects in file order, a parent before its children. Classes derived from TBitmaps32List count
// too, and an object of an unregistered class is passed over while its children are still
// searched.
void FindLists(TFormObject& Object, std::vector<TFormObject*>& Found) {
  const TClassInfo* cls = GetClass(Object.ClassName);
  if (cls && cls->InheritsFrom(TBitmaps32List::ClassInfo())) Found.push_back(&Object);
  for (TFormObject& child : Object.Children) FindLists(child, Found);
}

// Makes a live component of each list without reading the rest of the form, so unknown classes
// elsewhere in the file do not get in the way. File is not const because the entries keep pointers
// through which Add edits the tree.
std::vector<ListInFile> ReadLists(FormFile& File) {
  std::vector<TFormObject*> objects;
  FindLists(File.Root, objects);
  std::vector<ListInFile> lists;
  for (TFormObject* object : objects) {
    // Work on a copy: PrepareForm removes event handlers, and those must still be in the file's
    // tree when Add writes it back.
    TFormObject alone = *object;
    alone.Children.clear();
    const PreparedForm prepared = PrepareForm(std::move(alone));
    try {
      // ReadRoot hands over a bare pointer that the unique_ptr now owns. The cast fits because
      // FindLists took only this class and its descendants.
      lists.push_back({object, std::unique_ptr<TBitmaps32List>(
                                   dynamic_cast<TBitmaps32List*>(ReadRoot(prepared.Tree)))});
    } catch (const EReadError& e) {
      // The copied elements keep their places, so the message still names the line or offset in
      // the file.
      throw ToolError(ProblemLine(File.Path, e.Message()));
    }
  }
  return lists;
}

std::string ListNames(const std::vector<ListInFile>& Lists) {
  std::string names;
  for (const ListInFile& l : Lists) names += (names.empty() ? "" : ", ") + l.Object->Name;
  return names.empty() ? "none" : names;
}

int List(FormFile& File) {
  const std::vector<ListInFile> lists = ReadLists(File);
  if (lists.empty()) std::printf("%s: no image lists\n", Printable(File.Path).c_str());
  for (const ListInFile& l : lists) {
    const int32_t count = l.List->Images()->Count();
    std::printf("%s: %d image%s\n", Printable(l.Object->Name).c_str(), count,
                count == 1 ? "" : "s");
    for (int32_t i = 0; i < count; ++i) {
      const TBitmap32* b = l.List->GetBitmap32(i);
      if (b->Empty())
        std::printf("  %d: empty\n", i);
      else
        std::printf("  %d: %d x %d\n", i, b->Width(), b->Height());
    }
  }
  return 0;
}

int Extract(FormFile& File, const std::string& Dir) {
  // The lists are read before the folder is made, so a form that cannot be read leaves no new
  // folder behind.
  const std::vector<ListInFile> lists = ReadLists(File);
  std::error_code ec;
  std::filesystem::create_directories(Dir, ec);
  if (ec) throw ToolError(Dir + ": cannot make the folder: " + ec.message());
  int written = 0;
  for (const ListInFile& l : lists) {
    // Component names are identifiers (the reader checked), so they make safe file names.
    const std::string stem = l.Object->Name.empty() ? l.Object->ClassName : l.Object->Name;
    for (int32_t i = 0; i < l.List->Images()->Count(); ++i) {
      TBitmap32* b = l.List->GetBitmap32(i);
      // For a list named Icons and DIR out, the first picture becomes out/Icons-0.png. The number
      // is the index in the list, so an empty picture leaves a gap instead of shifting the later
      // ones.
      const std::string path =
          (std::filesystem::path(Dir) / (stem + "-" + std::to_string(i) + ".png")).string();
      if (b->Empty()) {
        std::printf("%s: image %d is empty, not written\n", Printable(l.Object->Name).c_str(), i);
        continue;
      }
      // The form file may itself lie in DIR under the name a picture would get; this check comes
      // before WritePng could replace it.
      RefuseInputAsOutput(path, {File.Path});
      TBitmapData data;
      const TGPRect rect = b->GetGPRect();
      // Whatever format the bitmap has inside, the lock asks for 32-bit ARGB, which lies in memory
      // as B, G, R, A on a little-endian machine: the straight-alpha order WritePng takes.
      if (b->Bitmap()->LockBits(&rect, ImageLockModeRead, PixelFormat32bppARGB, &data) != Ok)
        throw ToolError(l.Object->Name + ": image " + std::to_string(i) + " cannot be read");
      try {
        WritePng(path, b->Width(), b->Height(), static_cast<const uint8_t*>(data.Scan0),
                 data.Stride);
      } catch (...) {
        // WritePng raises ToolError when it cannot write, and the lock has to be released on that
        // way out as well as on the normal one.
        b->Bitmap()->UnlockBits(&data);
        throw;
      }
      b->Bitmap()->UnlockBits(&data);
      std::printf("%s\n", path.c_str());
      ++written;
    }
  }
  if (written == 0) std::printf("%s: no pictures to write\n", Printable(File.Path).c_str());
  return 0;
}

// Gives back a decoded, non-empty bitmap or raises ToolError, so callers need not check for null
// or a bad status.
std::unique_ptr<TGPBitmap> LoadImageFile(const std::string& Path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(Path, ec)) throw ToolError(Path + ": no such image file");
  std::unique_ptr<TGPBitmap> bitmap(TGPBitmap::FromFile(Path));
  // Tested ahead of the general failure below, which would also catch this status but would not
  // tell the user about the size limits.
  if (bitmap && bitmap->GetLastStatus() == ValueOverflow) {
    const TBitmapLimits limits = BitmapLimits();
    throw ToolError(Path + ": the picture is larger than the largest bitmap (" +
                    std::to_string(limits.MaxSide) + " pixels a side and " +
                    std::to_string(limits.MaxPixels) +
                    " pixels in all; VITREL_MAX_BITMAP_SIDE, VITREL_MAX_BITMAP_PIXELS) or than "
                    "the data in the file can describe");
  }
  if (!bitmap || bitmap->GetLastStatus() != Ok || bitmap->GetWidth() == 0)
    throw ToolError(Path + ": not an image file the codecs can decode, or a damaged one");
  return bitmap;
}

// Works in three stages: decode every image, append them to the live list, then copy the list's
// Images value into the file's tree and write that. An error in the first stage leaves both the
// tree and the output file as they were.
int Add(FormFile& File, const std::string& ListName, const std::vector<std::string>& Images,
        const std::string& Out) {
  std::vector<ListInFile> lists = ReadLists(File);
  ListInFile* target = nullptr;
  // SameText ignores letter case, so the argument icons finds a list named Icons.
  for (ListInFile& l : lists)
    if (SameText(l.Object->Name, ListName)) target = &l;
  if (!target)
    throw ToolError(File.Path + ": no image list named " + ListName +
                    " (image lists: " + ListNames(lists) + ")");
  // Only the images are refused as output. Out may be the form file, and it is by default, since
  // the form has been read completely by now.
  RefuseInputAsOutput(Out, Images);
  // Every file is decoded before anything changes.
  std::vector<std::unique_ptr<TGPBitmap>> bitmaps;
  for (const std::string& image : Images) bitmaps.push_back(LoadImageFile(image));

  TBitmaps32List& list = *target->List;
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    TBitmap32Item* item = list.Images()->Add();
    item->Bitmap32()->SetBitmap(bitmaps[i].get());
    // Count() - 1 is the index of the item just added: a list that held 3 pictures reports image 3
    // for the first new one.
    std::printf("%s: image %d from %s (%d x %d)\n", Printable(target->Object->Name).c_str(),
                list.Images()->Count() - 1, Images[i].c_str(), item->Bitmap32()->Width(),
                item->Bitmap32()->Height());
  }
  // Only the list's Images value is replaced: handlers, other properties and
  // everything else in the file stay exactly as they were.
  TWriter writer;
  // The writer turns the whole list component into a tree, but only its Images property is taken
  // from there.
  const TFormObject written = writer.WriteRootComponent(&list);
  // A reference into File.Root, so the changes below are what WriteFormFile writes.
  std::vector<TFormProperty>& properties = target->Object->Properties;
  for (const TFormProperty& p : written.Properties) {
    if (!SameText(p.Name, "Images")) continue;
    bool replaced = false;
    for (TFormProperty& old : properties)
      if (SameText(old.Name, "Images")) {
        old.Value = p.Value;
        replaced = true;
      }
    // A list whose element had no Images property yet gets one here, put in front of its other
    // properties.
    if (!replaced) properties.insert(properties.begin(), p);
  }
  WriteFormFile(Out, File.Root, File.Format);
  std::printf("wrote %s (%s)\n", Out.c_str(), FormatName(File.Format));
  return 0;
}

int Run(const std::vector<std::string>& Args) {
  const CommandLine cl(Args, {{"--output", "-o", true}});
  if (cl.Help()) {
    std::fputs(Help, stdout);
    return 0;
  }
  const std::vector<std::string>& p = cl.Positional();
  // Positional arguments are FORM and the action, then whatever the action takes; each action
  // checks its own count before the form file is read.
  if (p.size() < 2) throw UsageError("missing arguments");
  const std::string& action = p[1];
  // Without this, list and extract would accept -o and silently ignore it.
  if (cl.Has("--output") && action != "add") throw UsageError("-o goes with add only");
  if (action == "list") {
    cl.ExpectPositional(2, 2);
    FormFile file = ReadFormFile(p[0]);
    return List(file);
  }
  if (action == "extract") {
    cl.ExpectPositional(3, 3);
    FormFile file = ReadFormFile(p[0]);
    return Extract(file, p[2]);
  }
  if (action == "add") {
    // Four at least: FORM, add, LIST and one image. There is no upper bound, as everything from
    // the fourth on is an image file.
    if (p.size() < 4) throw UsageError("add needs a list name and at least one image file");
    FormFile file = ReadFormFile(p[0]);
    // Without -o the result goes back to FORM.
    return Add(file, p[2], std::vector<std::string>(p.begin() + 3, p.end()),
               cl.Value("--output").value_or(p[0]));
  }
  throw UsageError("unknown action \"" + action + "\" (list, extract or add)");
}

}  // namespace

const Command ImagesCommand = {"images", "list, extract or add the pictures of image lists", Help,
                               Run};

}  // namespace vitrel::tool
