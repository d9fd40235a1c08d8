/*
 * Sizes a small dialog around its text and shows it modally. ShowEditorMessage creates the form,
 * fills it through SetMessageText, waits for it to close and frees it, also when an exception
 * passes through.
 */
#include "design/EditorMessage.h"

#include <algorithm>

#include "platform/controls/Application.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"
#include "platform/graphics/canvas/Canvas.h"

namespace vitrel {

namespace {

constexpr int32_t Margin = 12;
constexpr int32_t MinWidth = 240;

}  // namespace

void TFEditorMessage::Publish(TPublisher<TFEditorMessage>& p) {
  p.Field("MessageLabel", &TFEditorMessage::MessageLabel)
      .Field("OkButton", &TFEditorMessage::OkButton);
}

void TFEditorMessage::SetMessageText(const std::string& Text) {
  MessageLabel->SetCaption(Text);
  // The label is measured after its caption is set. A label 300 wide gives 300 + 24 = 324; one 100
  // wide gives 124, so MinWidth makes it 240.
  const int32_t width = std::max(MinWidth, MessageLabel->Width() + 2 * Margin);
  const int32_t height =
      MessageLabel->Top() + MessageLabel->Height() + Margin + OkButton->Height() + Margin;
  SetClientSize(width, height);
  OkButton->SetBounds((width - OkButton->Width()) / 2, height - Margin - OkButton->Height(),
                      OkButton->Width(), OkButton->Height());
}

void ShowEditorMessage(const std::string& Text) {
  TFEditorMessage* message = NewForm<TFEditorMessage>(Application);
  try {
    message->SetMessageText(Text);
    message->ShowModal();
  } catch (...) {
    message->Free();
    throw;
  }
  message->Free();
}

}  // namespace vitrel
