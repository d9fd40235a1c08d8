// The example's form: its components and handlers, bound by name when its
// form file is read.
#pragma once

#include "Badge.h"
#include "platform/controls/Form.h"

class TMainForm : public vitrel::TForm {
  VITREL_CLASS(TMainForm, vitrel::TForm)

  explicit TMainForm(vitrel::TComponent* AOwner) : vitrel::TForm(AOwner) {}

  TBadge* Badge1 = nullptr;
  int Clicks = 0;

  static void Publish(vitrel::TPublisher<TMainForm>& p) {
    p.Field("Badge1", &TMainForm::Badge1)
        .Handler("FormCreate", &TMainForm::FormCreate)
        .Handler("Badge1Click", &TMainForm::Badge1Click);
  }

  void FormCreate(vitrel::TObject*) { SetCaption(Caption() + " (created)"); }

  void Badge1Click(vitrel::TObject*) {
    ++Clicks;
    Badge1->SetCaption("Clicked " + std::to_string(Clicks) + "x");
    Badge1->SetColor(vitrel::RGB(0x2E, 0x8B, 0x57));
  }
};
