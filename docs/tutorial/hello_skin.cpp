// hello_skin: the tutorial's skinned window (docs/tutorial.md).
//   hello_skin skin.dfm             shows it; the close button ends it
//   hello_skin skin.dfm out.png     renders it offscreen and exits
#include <cstdio>

#include <host/Layers32.h>
#include <imaging/BitmapImages32.h>
#include <platform/controls/Application.h>
#include <platform/controls/Form.h>
#include <platform/controls/FormResources.h>
#include <platform/framework/ClassRegistry.h>
#include <platform/windows/WidgetsetBinding.h>

using namespace vitrel;

class TSkinForm : public TForm {
  VITREL_CLASS(TSkinForm, TForm)
  explicit TSkinForm(TComponent* AOwner) : TForm(AOwner) {}
  TVitrel* Vitrel = nullptr;
  TTextLayerControl* Title = nullptr;

  static void Publish(TPublisher<TSkinForm>& p) {
    p.Field("Vitrel", &TSkinForm::Vitrel)
        .Field("Title", &TSkinForm::Title)
        .Handler("CloseMouseUp", &TSkinForm::CloseMouseUp)
        .Handler("PlayMouseUp", &TSkinForm::PlayMouseUp);
  }
  void CloseMouseUp(TObject*, TMouseButton, TShiftState, int32_t, int32_t) { Close(); }
  void PlayMouseUp(TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    Title->SetCaption("Playing...");
  }
};

int main(int argc, char** argv) {
  try {
    if (argc > 2) SelectWidgetset("headless");  // rendering needs no display
    RegisterLayerClasses();
    RegisterClasses<TSkinForm>();
    RegisterFormResourceFile("TSkinForm", argc > 1 ? argv[1] : "skin.dfm");
    TSkinForm* form = nullptr;
    Application->Initialize();
    Application->CreateForm(form);
    if (argc > 2) {
      Application->ProcessMessages();  // composes, and runs the fade-in to its end
      return SaveToFile(form->Vitrel->Bitmap()->Bitmap(), argv[2]) ? 0 : 1;
    }
    Application->Run();
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "hello_skin: %s\n", e.Message().c_str());
    return 1;
  }
}
