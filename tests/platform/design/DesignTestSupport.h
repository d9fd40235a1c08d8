// Shared pieces of the design suites: the headless desktop, the framework's
// fixture form (every kind of property) opened in a form designer, and a
// design window that notes what it hears.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/design/DesignRegistry.h"
#include "platform/design/DesignWindow.h"
#include "platform/design/FormDesigner.h"
#include "platform/framework/FixtureForm.h"
#include "platform/headless/Desktop.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/WidgetsetBinding.h"

namespace vitrel::testing {

// Tests rely on these values, such as Button1 at Left 10, so changing one means changing their
// expectations. Buddy refers to Other, which is declared only further down, and Big needs more
// than 32 bits.
inline const char* FixtureText = R"(object Fix: TFixForm
  Left = 3
  Big = 5000000000
  Ratio = 0.5
  Caption = 'hello'
  Align = faTop
  Options = [foBorder, foHover]
  Font.Name = 'Tahoma'
  object Button1: TFixControl
    Left = 10
    Buddy = Other
  end
  object Other: TFixControl
    Left = 20
  end
end
)";

class DesignTest : public ::testing::Test {
 protected:
  // Runs before each test body, so the fixture classes are registered before OpenText reads text
  // that names them.
  void SetUp() override {
    ActiveWidgetset();
    headless::Desktop::Current().Reset();
    fixture::RegisterFixtureClasses();
  }
  void TearDown() override {
    // Takes messages off the queue without dispatching them until none is left, so the next test
    // starts with an empty one.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  static TInterfaceRef<TFormDesigner> OpenText(const std::string& text) {
    TFormDesignerOpen open = TFormDesigner::FromText(text, "fixture.dfm");
    // EXPECT is used because gtest's ASSERT macros work only in functions returning void.
    EXPECT_TRUE(open) << open.Error;
    return open.Designer;
  }
  static std::string SavedText(TFormDesigner& designer) {
    const std::vector<uint8_t> bytes = designer.SavedBytes();
    return std::string(bytes.begin(), bytes.end());
  }
};

// Notes every notification as "Event detail".
class TRecordingWindow : public TDesignWindow {
  // Several windows can share one log, since each line starts with the window's tag. The log is
  // held by reference and must outlive the window.
  VITREL_CLASS(TRecordingWindow, TDesignWindow)
  TRecordingWindow(std::string Tag, std::vector<std::string>& Log)
      : TDesignWindow(nullptr), FTag(std::move(Tag)), FLog(Log) {}
  void DesignerOpened(IDesigner* D, bool) override { Note("opened " + RootName(D)); }
  void DesignerClosed(IDesigner* D, bool) override { Note("closed " + RootName(D)); }
  void ItemInserted(IDesigner*, TPersistent* Item) override { Note("inserted " + Named(Item)); }
  void ItemDeleted(IDesigner*, TPersistent* Item) override { Note("deleted " + Named(Item)); }
  void ItemsModified(IDesigner*) override {
    // Noted before the throw, so the log shows the call even when the window fails.
    Note("modified");
    if (FailOnModified) throw Exception("window " + FTag + " failed");
  }
  void SelectionChanged(IDesigner*, const TDesignerSelections& S) override {
    // Two selected components give "selection [Button1,Other]", and an empty selection gives
    // "selection []".
    std::string names;
    for (TPersistent* p : S.List()) names += (names.empty() ? "" : ",") + Named(p);
    Note("selection [" + names + "]");
  }
  void Activated() override { Note("activated"); }
  bool FailOnModified = false;

 private:
  static std::string RootName(IDesigner* D) {
    return D && D->GetRoot() ? D->GetRoot()->Name() : std::string("?");
  }
  // Items that are not components, such as fonts, are noted by class name. The pointer must not be
  // null.
  static std::string Named(TPersistent* p) {
    auto* c = dynamic_cast<TComponent*>(p);
    return c ? c->Name() : p->ClassName();
  }
  void Note(const std::string& what) { FLog.push_back(FTag + ": " + what); }
  std::string FTag;
  std::vector<std::string>& FLog;
};

}  // namespace vitrel::testing
