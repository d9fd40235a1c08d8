/*
 * Checks the system log: what a written message turns into, how handler and file errors are
 * treated, and how exceptions become log entries. A message given to SetSystemLog becomes the
 * current one and, unless it repeats its predecessor, a time-stamped line in the list, after which
 * the handler fires. LogException and Guarded write to the shared FLogClass, which must exist
 * before and after main; two static objects here write to it at those times. Tests of the list and
 * the handler use a log of their own.
 */
#include "imaging/Log.h"

#include <gtest/gtest.h>

#include <vector>

#include <new>

#include <functional>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <locale>
#include <regex>
#include <sstream>

#include <unistd.h>

#include "platform/framework/Exceptions.h"

namespace vitrel {
namespace {

// Logged while this file's static objects are built: the log must already
// exist, whatever order the files of the program start in.
struct TStaticLogger {
  // Runs before main, where no test can check anything yet. The line it leaves is looked up later
  // by the first SystemLog test.
  TStaticLogger() { FLogClass->SetSystemLog("logged during static initialisation"); }
};
const TStaticLogger StaticLogger;

// Logged while this file's static objects are destroyed, after main: the log
// must still be there (the process aborts otherwise, failing the test run).
struct TShutdownLogger {
  // The test framework has already given its result by now, so an EXPECT would go unnoticed.
  // Aborting is what makes the process end with a failure.
  ~TShutdownLogger() {
    if (!FLogClass) std::abort();
    FLogClass->SetSystemLog("logged during static destruction");
    if (FLogClass->SystemLog() != "logged during static destruction") std::abort();
  }
};
const TShutdownLogger ShutdownLogger;

// A fresh log for every test; the unit's own log is left alone.
class LogTest : public ::testing::Test {
 protected:
  // A private log also protects the shared one: a throwing handler empties the list, which would
  // remove the start-up line that another test looks for.
  TCustomLogClass Log;
  int Fired = 0;
  void SetUp() override {
    Log.SetOnSystemLog([this](TObject* Sender) {
      EXPECT_EQ(Sender, &Log);
      ++Fired;
    });
  }
  // Cuts off the stamp at the first tab, so tabs inside the message survive. If a line had no tab,
  // npos + 1 wraps to 0 and the whole line is returned.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (int i = 0; i < Log.SystemLogList()->Count(); ++i) {
      const std::string line = Log.SystemLogList()->Strings(i);
      out.push_back(line.substr(line.find('\t') + 1));
    }
    return out;
  }
};

TEST(SystemLog, ExistsBeforeStaticObjectsOfOtherFiles) {
  ASSERT_NE(FLogClass, nullptr);
  // The whole list is searched because other tests may have written before or after the start-up
  // line.
  bool found = false;
  for (int i = 0; i < FLogClass->SystemLogList()->Count(); ++i)
    found |=
        FLogClass->SystemLogList()->Strings(i).ends_with("\tlogged during static initialisation");
  EXPECT_TRUE(found);
}

// Only the directly preceding message counts as a repeat: A, B, A stays three lines. The
// comparison is exact, so a trailing blank makes a new message.
TEST_F(LogTest, RepeatedMessagesAreLoggedOnce) {
  struct Case {
    std::vector<std::string> Written;
    std::vector<std::string> Lines;
  } cases[] = {
      {{"A", "A", "B"}, {"A", "B"}},
      {{"A", "B", "A"}, {"A", "B", "A"}},
      {{"A", "A", "A"}, {"A"}},
      {{"x\ty", "x\ty "}, {"x\ty", "x\ty "}},
  };
  for (const Case& c : cases) {
    // A new log is needed per case. With a shared one, the second case would end on "A" and the
    // third would start with it, so its first line would be dropped.
    TCustomLogClass log;
    int fired = 0;
    log.SetOnSystemLog([&](TObject*) { ++fired; });
    for (const std::string& m : c.Written) log.SetSystemLog(m);
    ASSERT_EQ(log.SystemLogList()->Count(), int(c.Lines.size()));
    for (size_t i = 0; i < c.Lines.size(); ++i) {
      const std::string line = log.SystemLogList()->Strings(int(i));
      EXPECT_EQ(line.substr(line.find('\t') + 1), c.Lines[i]);
    }
    // The handler fires for a line that was added, not for a repeat that was dropped.
    EXPECT_EQ(fired, int(c.Lines.size()));
    EXPECT_EQ(log.SystemLog(), c.Written.back());
  }
}

TEST_F(LogTest, LineIsDateBlankTimeTabMessage) {
  // The message contains a tab itself, to show that the first tab in the line is the separator.
  Log.SetSystemLog("Clone32_ Out of memory\twith a tab");
  ASSERT_EQ(Log.SystemLogList()->Count(), 1);
  const std::string line = Log.SystemLogList()->Strings(0);
  const size_t tab = line.find('\t');
  ASSERT_NE(tab, std::string::npos);
  EXPECT_EQ(line.substr(tab + 1), "Clone32_ Out of memory\twith a tab");
  // The date and the time, each without blanks in the classic formats, one
  // blank between them, digits in both.
  const std::string stamp = line.substr(0, tab);
  // The optional last group allows a third part in the stamp, such as AM or PM.
  EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\S*\d\S* \S*\d\S*( \S+)?)"))) << stamp;
  // Read back in the user's formats, the stamp is the current local time.
  std::istringstream in(stamp);
  // std::locale("") throws when the environment names a locale that isn't installed. The stream
  // then keeps the classic formats.
  try {
    in.imbue(std::locale(""));
  } catch (const std::runtime_error&) {
  }
  std::tm parsed{};
  in >> std::get_time(&parsed, "%x %X");
  ASSERT_FALSE(in.fail()) << stamp;
  // With -1, mktime works out daylight saving by itself. The zero left by the initialisation would
  // claim standard time and could shift the result by an hour, far beyond the limit of 120
  // seconds.
  parsed.tm_isdst = -1;
  const double age = std::difftime(std::time(nullptr), std::mktime(&parsed));
  EXPECT_GE(age, -1.0) << stamp;
  EXPECT_LE(age, 120.0) << stamp;
}

// The message is stored before the handler runs, so SystemLog() still returns "second" though the
// list, with "first" in it, is gone. Once the handler is removed, logging starts again from an
// empty list.
TEST_F(LogTest, FailingHandlerClearsTheListSilently) {
  Log.SetSystemLog("first");
  Log.SetOnSystemLog([](TObject*) { throw Exception("handler failed"); });
  EXPECT_NO_THROW(Log.SetSystemLog("second"));
  EXPECT_EQ(Log.SystemLogList()->Count(), 0);
  EXPECT_EQ(Log.SystemLog(), "second");
  Log.SetOnSystemLog(nullptr);
  Log.SetSystemLog("third");
  EXPECT_EQ(Messages(), std::vector<std::string>{"third"});
}

TEST_F(LogTest, HandlerThrowingAnythingIsSwallowed) {
  // An int has no exception base class, so a handler for a particular class would let it through.
  Log.SetOnSystemLog([](TObject*) { throw 42; });
  EXPECT_NO_THROW(Log.SetSystemLog("m"));
  EXPECT_EQ(Log.SystemLogList()->Count(), 0);
}

TEST_F(LogTest, SaveKeepsTheLinesAndWritesOnePerLine) {
  Log.SetSystemLog("one");
  Log.SetSystemLog("two");
  // The process id keeps test runs going on at the same time from sharing a file.
  const auto file = std::filesystem::temp_directory_path() /
                    ("vitrel_imaging_log_" + std::to_string(getpid()) + ".txt");
  Log.SaveSystemLog(file.string());
  EXPECT_EQ(Log.SystemLogList()->Count(), 2);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            Log.SystemLogList()->Strings(0) + "\n" + Log.SystemLogList()->Strings(1) + "\n");
  // Two messages, two calls: saving does not fire the handler.
  EXPECT_EQ(Fired, 2);
  std::filesystem::remove(file);
}

// Unlike a handler's error, a failed save reaches the caller, and the list is kept so that it can
// be saved elsewhere.
TEST_F(LogTest, SaveToAnUnwritablePathRaises) {
  Log.SetSystemLog("one");
  EXPECT_THROW(Log.SaveSystemLog("/nonexistent-dir/sub/log.txt"), EStreamError);
  EXPECT_EQ(Log.SystemLogList()->Count(), 1);
}

TEST(SystemLog, LogExceptionWritesPrefixAndMessage) {
  // The prefix brings its own trailing blank; the message is appended directly to it.
  LogException("Transform32 ", Exception("Bad thing"));
  EXPECT_EQ(FLogClass->SystemLog(), "Transform32 Bad thing");
  const std::string last =
      FLogClass->SystemLogList()->Strings(FLogClass->SystemLogList()->Count() - 1);
  EXPECT_TRUE(last.ends_with("\tTransform32 Bad thing")) << last;
}

// The body's error is turned into a log entry and false. Without an error the body's own result is
// passed on.
TEST(SystemLog, GuardedTurnsFrameworkExceptionsIntoFalse) {
  EXPECT_FALSE(Guarded("Op ", []() -> bool { throw EReadError("Stream read error"); }));
  EXPECT_EQ(FLogClass->SystemLog(), "Op Stream read error");
  EXPECT_TRUE(Guarded("Op ", [] { return true; }));
}

// Any error is caught, and the standard library's texts are not what the
// user reads.
TEST(SystemLog, GuardedTurnsStandardErrorsIntoFalse) {
  // The text of the at(3) error depends on the standard library, so that case checks just the
  // prefix. Resizing past max_size() throws length_error, not bad_alloc, and must still read as
  // "Out of memory".
  const struct {
    std::function<bool()> Body;
    const char* Logged;
  } cases[] = {
      {[]() -> bool { throw std::bad_alloc(); }, "Op Out of memory"},
      {[]() -> bool { return std::vector<int>().at(3); }, "Op "},
      {[]() -> bool {
         std::vector<char> v;
         v.resize(v.max_size() + 1);
         return true;
       },
       "Op Out of memory"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Guarded("Op ", c.Body)) << c.Logged;
    // rfind with position 0 can match at the start alone, which makes this a "starts with" test.
    EXPECT_EQ(FLogClass->SystemLog().rfind(c.Logged, 0), 0u) << FLogClass->SystemLog();
    EXPECT_EQ(FLogClass->SystemLog().find("std::bad_alloc"), std::string::npos);
  }
}

TEST(SystemLog, NothingIsLoggedOnceTheLogIsGone) {
  // The pointer has to be put back before the test ends: later tests use it, and the static object
  // above aborts the process if it is null at exit.
  TCustomLogClass* saved = FLogClass;
  FLogClass = nullptr;
  EXPECT_NO_THROW(LogException("Late ", Exception("after shutdown")));
  FLogClass = saved;
  EXPECT_NE(FLogClass->SystemLog(), "Late after shutdown");
}

}  // namespace
}  // namespace vitrel
