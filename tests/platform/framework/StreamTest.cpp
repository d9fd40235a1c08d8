/*
 * Exercises the streams, the COM adapter over them, the pointer list and the string list. Memory
 * and file streams are driven through the same calls for reading, writing and seeking, where the
 * position left by one step is the start of the next. The adapter tests look at the same streams
 * through reference-counted COM calls, which report results as codes instead of exceptions. The
 * string list tests use memory streams to see the exact bytes that were saved and to feed them
 * back. Order matters within a test, as later checks build on the state left by earlier ones.
 */
#include "platform/framework/Stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/framework/List.h"
#include "platform/framework/StreamAdapter.h"
#include "platform/framework/Strings.h"
#include "platform/framework/Unicode.h"

namespace vitrel {
namespace {

// Just joins the path; nothing is created. The temporary directory is shared, so a test that
// writes a file there also removes it.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

TEST(StreamTest, MemoryStreamReadsWritesSeeksAndRefusesShortTransfers) {
  TMemoryStream s;
  s.WriteBuffer("abcdef", 6);
  EXPECT_EQ(s.Size(), 6);
  EXPECT_EQ(s.Position(), 6);
  s.SetPosition(2);
  char buf[4] = {};
  s.ReadBuffer(buf, 3);
  EXPECT_EQ(std::string(buf, 3), "cde");
  // Read accepts a short result and returns the count, here 1 of 4. ReadBuffer below treats the
  // same situation as an error.
  EXPECT_EQ(s.Read(buf, 4), 1);  // only "f" is left
  try {
    s.ReadBuffer(buf, 1);
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  // The size is 6, so 7 back from the end would be position -1.
  EXPECT_THROW(s.Seek(-7, soEnd), EStreamError);
  s.Seek(8, soBeginning);  // past the end: writing fills the gap with zeros
  s.WriteBuffer("z", 1);
  EXPECT_EQ(s.Size(), 9);
  // The gap covers bytes 6 and 7, between the old end and the z at 8.
  EXPECT_EQ(s.Bytes()[7], 0);
  s.SetSize(3);
  // The position was 9, behind the new end, and is pulled back to it.
  EXPECT_EQ(s.Position(), 3);

  TMemoryStream copy;
  // A count of 0 means the whole source from its beginning: s stands at its end here, yet three
  // bytes arrive.
  EXPECT_EQ(copy.CopyFrom(s, 0), 3);
  EXPECT_EQ(copy.Bytes(), s.Bytes());
  s.SetPosition(1);
  // From position 1 two bytes remain, fewer than the five asked for. With a count given, the copy
  // starts at the current position.
  EXPECT_THROW(copy.CopyFrom(s, 5), EReadError);
}

TEST(StreamTest, FileStreamsNameTheFileInTheirErrors) {
  // The directory does not exist, so creating the file fails just as opening it does.
  const std::string missing = TempPath("vitrel-f1-missing/none.bin");
  try {
    TFileStream f(missing, fmOpenRead);
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    // rfind with start 0 finds a match at the very beginning or none, which makes it a prefix
    // test. The reason after the prefix is not compared.
    EXPECT_EQ(e.Message().rfind("Cannot open file \"" + missing + "\". ", 0), 0u) << e.Message();
  }
  try {
    TFileStream f(missing, fmCreate);
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message().rfind("Cannot create file \"" + missing + "\". ", 0), 0u);
  }
  const std::string path = TempPath("vitrel-f1-stream.bin");
  {
    // The inner scope ends the exclusive stream before the same file is opened for reading.
    TFileStream f(path, fmCreate | fmShareExclusive);
    f.WriteBuffer("hello", 5);
  }
  TFileStream f(path, fmOpenRead);
  EXPECT_EQ(f.Size(), 5);
  f.Seek(-2, soEnd);
  char buf[2];
  f.ReadBuffer(buf, 2);
  EXPECT_EQ(std::string(buf, 2), "lo");
  std::remove(path.c_str());
}

TEST(StreamAdapterTest, ReadsSeeksAndStatsTheFrameworkStream) {
  TStringStream s("0123456789");
  // Created with new and a reference count of 1, which the test itself holds; the last Release
  // below deletes the adapter.
  auto* adapter = new TStreamAdapter(&s);
  uint64_t pos = 0;
  EXPECT_EQ(adapter->Seek(-4, STREAM_SEEK_END, &pos), S_OK);
  EXPECT_EQ(pos, 6u);
  char buf[8];
  uint32_t got = 0;
  // Eight bytes are asked for and four are left after position 6. The short read is still S_OK, so
  // a caller must look at the count.
  EXPECT_EQ(adapter->Read(buf, 8, &got), S_OK);
  EXPECT_EQ(got, 4u);
  // 7 is none of the three seek origins.
  EXPECT_EQ(adapter->Seek(0, 7, nullptr), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(adapter->Read(nullptr, 1, &got), STG_E_INVALIDPOINTER);

  STATSTG stat;
  // With STATFLAG_DEFAULT the name is allocated for the caller, who has to free it with
  // CoTaskMemFree. With STATFLAG_NONAME below, the pointer is null and there is nothing to free.
  ASSERT_EQ(adapter->Stat(&stat, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(stat.type, STGTY_STREAM);
  EXPECT_EQ(stat.cbSize, 10u);
  ASSERT_NE(stat.pwcsName, nullptr);
  EXPECT_EQ(Utf16ToUtf8(stat.pwcsName), "TStringStream");
  CoTaskMemFree(stat.pwcsName);
  ASSERT_EQ(adapter->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.pwcsName, nullptr);

  EXPECT_EQ(adapter->AddRef(), 2u);
  EXPECT_EQ(adapter->Release(), 1u);
  EXPECT_EQ(adapter->Release(), 0u);  // gone; the referenced stream stays
  EXPECT_EQ(s.Size(), 10);

  // An owned stream goes with the adapter (checked by the sanitizer build).
  auto* owned = new TStreamAdapter(new TMemoryStream, soOwned);
  uint32_t written = 0;
  EXPECT_EQ(owned->Write("ab", 2, &written), S_OK);
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(owned->SetSize(1), S_OK);
  EXPECT_EQ(owned->Stream()->Size(), 1);
  owned->Release();
}

// A descendant that never hands out a name, as an image codec's adapter must.
class TNamelessAdapter : public TStreamAdapter {
 public:
  using TStreamAdapter::TStreamAdapter;
  // The base class may have allocated the name, so it is freed before the pointer is cleared;
  // clearing alone would leak it. The pointer to the structure is tested first because the base
  // call returns an error for null instead of throwing.
  HRESULT Stat(STATSTG* pstatstg, uint32_t grfStatFlag) override {
    const HRESULT hr = TStreamAdapter::Stat(pstatstg, grfStatFlag);
    if (pstatstg && pstatstg->pwcsName) {
      CoTaskMemFree(pstatstg->pwcsName);
      pstatstg->pwcsName = nullptr;
    }
    return hr;
  }
};

TEST(StreamAdapterTest, StatIsVirtualThroughTheInterface) {
  TMemoryStream s;
  s.WriteBuffer("abc", 3);
  // Held as IStream, so the call below reaches the override through the interface's virtual table,
  // as a codec's would.
  IStream* stream = new TNamelessAdapter(&s);
  for (uint32_t flag : {STATFLAG_DEFAULT, STATFLAG_NONAME}) {
    STATSTG stat;
    EXPECT_EQ(stream->Stat(&stat, flag), S_OK);
    EXPECT_EQ(stat.pwcsName, nullptr);
    EXPECT_EQ(stat.cbSize, 3u);
  }
  EXPECT_EQ(stream->Stat(nullptr, STATFLAG_NONAME), STG_E_INVALIDPOINTER);
  stream->Release();
}

TEST(ListTest, IndexErrorsNameTheIndex) {
  TList list;
  int a = 0, b = 0;
  list.Add(&a);
  list.Add(&b);
  // The order is now b, a, which is why Remove reports index 1 for a.
  list.Move(0, 1);
  EXPECT_EQ(list[0], &b);
  EXPECT_EQ(list.Remove(&a), 1);
  EXPECT_EQ(list.IndexOf(&a), -1);
  // One element is left, so 1 is the first index behind the end; -1 is what IndexOf gives for a
  // missing item.
  for (int bad : {-1, 1, 5}) {
    try {
      list.Get(bad);
      ADD_FAILURE() << bad;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
    }
  }
  EXPECT_THROW(list.Insert(2, &a), EListError);
}

TEST(StringsTest, TextSplitsEveryLineBreakAndFilesAreUtf8WithLf) {
  struct Case {
    const char* text;
    int count;
    const char* joined;
  } cases[] = {
      {"", 0, ""},     {"a", 1, "a\n"}, {"a\n", 1, "a\n"}, {"a\r\nb\rc\n\nd", 5, "a\nb\nc\n\nd\n"},
      {"\n", 1, "\n"},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(list.Count(), c.count) << c.text;
    EXPECT_EQ(list.Text(), c.joined) << c.text;
  }
  TStringList list;
  TPersistent tag;
  // The literal is split because a hex escape takes as many hex digits as follow, and the e would
  // be read as part of \x9F.
  list.Add(
      "Gr\xC3\xBC\xC3\x9F"
      "e=1");
  list.AddObject("b=2", &tag);
  // Names are matched without regard to case.
  EXPECT_EQ(list.Values("B"), "2");
  EXPECT_EQ(list.Objects(1), &tag);
  EXPECT_EQ(list.IndexOfObject(&tag), 1);
  const std::string path = TempPath("vitrel-f1-strings.txt");
  list.SaveToFile(path);
  // Reads the file as plain bytes, so a byte order mark or a CRLF added by saving would show.
  TMemoryStream raw;
  raw.LoadFromFile(path);
  EXPECT_EQ(std::string(raw.Bytes().begin(), raw.Bytes().end()),
            "Gr\xC3\xBC\xC3\x9F"
            "e=1\nb=2\n");
  TStringList back;
  back.LoadFromFile(path);
  EXPECT_EQ(back.Text(), list.Text());
  std::remove(path.c_str());
  try {
    back.Get(2);
    ADD_FAILURE();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (2)");
  }
}

// Loading drops a byte order mark; saving and loading again must give the
// same lines, also when the first line itself starts with U+FEFF.
TEST(StringsTest, SavedLinesLoadBackAroundByteOrderMarks) {
  // In the third text the first mark is dropped on loading and the second stays as part of the
  // line. If saving wrote that line without precaution, the next load would take its U+FEFF for
  // the file's mark and lose it.
  const char* const texts[] = {"a\n",
                               "\xEF\xBB\xBF"
                               "a\n",
                               "\xEF\xBB\xBF\xEF\xBB\xBF"
                               "a\x14"};
  for (const char* text : texts) {
    TStringList list;
    TMemoryStream in(std::vector<uint8_t>(text, text + std::strlen(text)));
    list.LoadFromStream(in);
    TMemoryStream out;
    list.SaveToStream(out);
    // Saving left the position at the end, with nothing more to read.
    out.SetPosition(0);
    TStringList back;
    back.LoadFromStream(out);
    EXPECT_EQ(back.Text(), list.Text()) << text;
  }
}

TEST(StringsTest, SortedListsAndChangeEventsInBrackets) {
  TStringList list;
  int changes = 0;
  list.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &list);
    ++changes;
  };
  list.SetSorted(true);
  list.Add("pear");
  list.Add("Apple");
  list.Add("fig");
  EXPECT_EQ(list.Text(), "Apple\nfig\npear\n");
  EXPECT_EQ(list.IndexOf("FIG"), 1);
  // A sorted list chooses the place itself, so inserting at a given index is refused.
  EXPECT_THROW(list.Insert(0, "x"), EStringListError);
  // The additions above have already raised events; counting starts again here.
  changes = 0;
  // Changes up to EndUpdate are collected, so two deletions raise one event.
  list.BeginUpdate();
  list.Delete(0);
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(changes, 1);
  TStringList copy;
  copy.Assign(&list);
  EXPECT_EQ(copy.Text(), "pear\n");
}

}  // namespace
}  // namespace vitrel
