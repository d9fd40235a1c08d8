/*
 * Implements a chain of picture transformations: an owning list of items, one class per kind, and
 * the step that draws a bitmap through finished matrices. Items enter their collection while being
 * constructed, and a changed property travels from the setter through Store and the item's event
 * to the collection's own event. For storage each item becomes a tag byte followed by its raw
 * fields, and on reading the tag picks the factory. The transform functions each fold one item
 * into a geometric or a colour matrix, the two inputs Transform32 draws with.
 */
#include "imaging/Transform32.h"

#include <bit>
#include <memory>

#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"
#include "imaging/Log.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Stream.h"
#include "platform/graphics/GPGraphics.h"
#include "platform/graphics/GPImageAttributes.h"

namespace vitrel {

static_assert(std::endian::native == std::endian::little,
              "the stored chain is little-endian and read by raw copies");

namespace {

constexpr const char* Transform32Prefix = "Transform32 ";
constexpr const char* ScaleError = "The value can not be less or equal than 0";

// Raw field reads: a short read keeps the bytes already in the field.
template <class T>
void ReadField(TStream& Stream, T& Field) {
  Stream.Read(&Field, sizeof(T));
}

template <class T>
void WriteField(TStream& Stream, const T& Field) {
  Stream.WriteBuffer(&Field, sizeof(T));
}

// Stores Value and announces it when it differs.
template <class T>
void Store(TTransform32Item& Item, T& Field, T Value) {
  if (Field == Value) return;
  Field = Value;
  Item.Changed();
}

using TItemFactory = TTransform32Item* (*)(TTransform32Collection* AOwner);

template <class Kind>
TTransform32Item* Make(TTransform32Collection* AOwner) {
  return new Kind(AOwner);
}

// Indexed by tag.
constexpr TItemFactory ItemFactories[] = {
    Make<TTransform32Item>,       Make<TTransformScale32Item>, Make<TTransformMirrow32Item>,
    Make<TTransformColor32Item>,  Make<TTransformShear32Item>, Make<TTransformRotate32Item>,
    Make<TTransformOffset32Item>,
};
// Catches a kind added to the enumeration without a factory, as long as tsOffset stays the last
// one. Only the length is checked, not the order of the entries.
static_assert(std::size(ItemFactories) == tsOffset + 1);

}  // namespace

// TTransform32Item

TTransform32Item::TTransform32Item(TTransform32Collection* AOwner)
    : TTransform32Item(AOwner, tsNone, nullptr) {}

// Joins the collection while the derived part of the object is not yet built, so nothing reached
// from SetCollection may use a kind's own fields.
TTransform32Item::TTransform32Item(TTransform32Collection* AOwner, TTransformStyle Style,
                                   TTransformfunction Function)
    : FOwner(AOwner), FTransformfunction(Function), FTransformStyle(Style) {
  SetCollection(AOwner);
}

TTransform32Item::~TTransform32Item() = default;

// Also the last stop for the kinds below when Source is nil or of another kind. The exact class
// comparison accepts only base to base; everything else goes on to the framework's handling.
void TTransform32Item::Assign(TPersistent* Source) {
  // The base kind has no values of its own.
  if (Source && Source->ClassType() == ClassInfo() && ClassType() == ClassInfo()) return;
  TPersistent::Assign(Source);
}

void TTransform32Item::Changed() {
  FOnChanged();
}

void TTransform32Item::LoadFromStream(TStream&) {}

void TTransform32Item::SaveToStream(TStream&) {}

// The collection becomes the item's owner and deletes it in Clear. The event holds a plain pointer
// to the collection, which must therefore outlive the item. Without a collection the item stays
// unlisted and its creator has to free it. Joining is not announced.
void TTransform32Item::SetCollection(TTransform32Collection* Collection) {
  if (!Collection) return;
  Collection->Add(this);
  FOnChanged = [Collection] { Collection->Changed(); };
}

// The kinds

TTransformScale32Item::TTransformScale32Item(TTransform32Collection* AOwner)
    : TTransform32Item(AOwner, tsScale, TransformScale32) {}

void TTransformScale32Item::Publish(TPublisher<TTransformScale32Item>& p) {
  p.Float("X", &TTransformScale32Item::X, &TTransformScale32Item::SetX)
      .Float("Y", &TTransformScale32Item::Y, &TTransformScale32Item::SetY);
}

void TTransformScale32Item::SetX(float Value) {
  if (Value == FX) return;
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // along with 0 and negative factors. The exception leaves before Store, so FX keeps its value
  // and nobody is notified.
  if (!(Value > 0)) throw Exception(ScaleError);
  Store(*this, FX, Value);
}

void TTransformScale32Item::SetY(float Value) {
  if (Value == FY) return;
  if (!(Value > 0)) throw Exception(ScaleError);
  Store(*this, FY, Value);
}

// Copies the fields directly rather than through the setters, so no change is announced; the other
// kinds do the same.
void TTransformScale32Item::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TTransformScale32Item*>(Source);
  if (!source) return TTransform32Item::Assign(Source);
  FX = source->FX;
  FY = source->FY;
}

// Reads 8 bytes in the order SaveToStream writes them, X then Y. The two methods must change
// together, as the stored form has no field names or lengths.
void TTransformScale32Item::LoadFromStream(TStream& Stream) {
  ReadField(Stream, FX);
  ReadField(Stream, FY);
}

void TTransformScale32Item::SaveToStream(TStream& Stream) {
  WriteField(Stream, FX);
  WriteField(Stream, FY);
}

TTransformMirrow32Item::TTransformMirrow32Item(TTransform32Collection* AOwner)
    : TTransform32Item(AOwner, tsMirrow, TransformMirrow32) {}

void TTransformMirrow32Item::Publish(TPublisher<TTransformMirrow32Item>& p) {
  p.Enum("MirrowStyle", &TTransformMirrow32Item::MirrowStyle,
         &TTransformMirrow32Item::SetMirrowStyle, MirrowStyleType);
}

void TTransformMirrow32Item::SetMirrowStyle(TMirrowStyle Value) {
  Store(*this, FMirrowStyle, Value);
}

void TTransformMirrow32Item::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TTransformMirrow32Item*>(Source);
  if (!source) return TTransform32Item::Assign(Source);
  FMirrowStyle = source->FMirrowStyle;
}

// One byte, taken as it comes; TransformMirrow32 treats values beyond msBoth like msNone.
void TTransformMirrow32Item::LoadFromStream(TStream& Stream) {
  ReadField(Stream, FMirrowStyle);
}

void TTransformMirrow32Item::SaveToStream(TStream& Stream) {
  WriteField(Stream, FMirrowStyle);
}

TTransformColor32Item::TTransformColor32Item(TTransform32Collection* AOwner)
    : TTransform32Item(AOwner, tsColor, TransformColor32) {}

void TTransformColor32Item::Publish(TPublisher<TTransformColor32Item>& p) {
  p.Int("R", &TTransformColor32Item::R, &TTransformColor32Item::SetR)
      .Int("G", &TTransformColor32Item::G, &TTransformColor32Item::SetG)
      .Int("B", &TTransformColor32Item::B, &TTransformColor32Item::SetB);
}

void TTransformColor32Item::SetR(uint8_t Value) {
  Store(*this, FR, Value);
}
void TTransformColor32Item::SetG(uint8_t Value) {
  Store(*this, FG, Value);
}
void TTransformColor32Item::SetB(uint8_t Value) {
  Store(*this, FB, Value);
}

void TTransformColor32Item::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TTransformColor32Item*>(Source);
  if (!source) return TTransform32Item::Assign(Source);
  FR = source->FR;
  FG = source->FG;
  FB = source->FB;
}

void TTransformColor32Item::LoadFromStream(TStream& Stream) {
  ReadField(Stream, FR);
  ReadField(Stream, FG);
  ReadField(Stream, FB);
}

void TTransformColor32Item::SaveToStream(TStream& Stream) {
  WriteField(Stream, FR);
  WriteField(Stream, FG);
  WriteField(Stream, FB);
}

TTransformShear32Item::TTransformShear32Item(TTransform32Collection* AOwner)
    : TTransform32Item(AOwner, tsShear, TransformShear32) {}

void TTransformShear32Item::Publish(TPublisher<TTransformShear32Item>& p) {
  p.Float("X", &TTransformShear32Item::X, &TTransformShear32Item::SetX)
      .Float("Y", &TTransformShear32Item::Y, &TTransformShear32Item::SetY);
}

// Zero and negative factors are valid here, unlike for the scale: a shear of 0 leaves the axis as
// it is.
void TTransformShear32Item::SetX(float Value) {
  Store(*this, FX, Value);
}
void TTransformShear32Item::SetY(float Value) {
  Store(*this, FY, Value);
}

void TTransformShear32Item::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TTransformShear32Item*>(Source);
  if (!source) return TTransform32Item::Assign(Source);
  FX = source->FX;
  FY = source->FY;
}

void TTransformShear32Item::LoadFromStream(TStream& Stream) {
  ReadField(Stream, FX);
  ReadField(Stream, FY);
}

void TTransformShear32Item::SaveToStream(TStream& Stream) {
  WriteField(Stream, FX);
  WriteField(Stream, FY);
}

TTransformOffset32Item::TTransformOffset32Item(TTransform32Collection* AOwner)
    : TTransform32Item(AOwner, tsOffset, TransformOffset32) {}

void TTransformOffset32Item::Publish(TPublisher<TTransformOffset32Item>& p) {
  p.Int("X", &TTransformOffset32Item::X, &TTransformOffset32Item::SetX)
      .Int("Y", &TTransformOffset32Item::Y, &TTransformOffset32Item::SetY);
}

void TTransformOffset32Item::SetX(int32_t Value) {
  Store(*this, FX, Value);
}
void TTransformOffset32Item::SetY(int32_t Value) {
  Store(*this, FY, Value);
}

void TTransformOffset32Item::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TTransformOffset32Item*>(Source);
  if (!source) return TTransform32Item::Assign(Source);
  FX = source->FX;
  FY = source->FY;
}

void TTransformOffset32Item::LoadFromStream(TStream& Stream) {
  ReadField(Stream, FX);
  ReadField(Stream, FY);
}

void TTransformOffset32Item::SaveToStream(TStream& Stream) {
  WriteField(Stream, FX);
  WriteField(Stream, FY);
}

TTransformRotate32Item::TTransformRotate32Item(TTransform32Collection* AOwner)
    : TTransform32Item(AOwner, tsRotate, TransformRotate32) {}

void TTransformRotate32Item::Publish(TPublisher<TTransformRotate32Item>& p) {
  p.Float("Angle", &TTransformRotate32Item::Angle, &TTransformRotate32Item::SetAngle);
}

void TTransformRotate32Item::SetAngle(float Value) {
  Store(*this, FAngle, Value);
}

void TTransformRotate32Item::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TTransformRotate32Item*>(Source);
  if (!source) return TTransform32Item::Assign(Source);
  FAngle = source->FAngle;
}

void TTransformRotate32Item::LoadFromStream(TStream& Stream) {
  ReadField(Stream, FAngle);
}

void TTransformRotate32Item::SaveToStream(TStream& Stream) {
  WriteField(Stream, FAngle);
}

// The bounds check guards the table index. With an owner the new item is already in the owner's
// list on return, so the caller must not delete it; without one the caller owns it.
TTransform32Item* CreateTransform32Item(TTransformStyle Style, TTransform32Collection* AOwner) {
  if (Style > tsOffset) throw Exception("Invalid transformation kind");
  return ItemFactories[Style](AOwner);
}

// TTransform32Collection

TTransform32Collection::TTransform32Collection(TPersistent* AOwner) : FOwner(AOwner) {}

TTransform32Collection::~TTransform32Collection() {
  Clear();
}

void TTransform32Collection::Add(TTransform32Item* Item) {
  FList.push_back(Item);
}

void TTransform32Collection::Clear() {
  while (!FList.empty()) {
    TTransform32Item* item = FList.front();
    FList.erase(FList.begin());
    delete item;
  }
}

void TTransform32Collection::Changed() {
  FOnChanged();
}

// Replaces the items by fresh copies, so the two collections share none. Base-kind items are left
// out: a source of none, scale, rotate gives two items. The self test has to come before Clear,
// which would otherwise destroy the items about to be copied.
void TTransform32Collection::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TTransform32Collection*>(Source);
  if (!source) return TPersistent::Assign(Source);
  if (source == this) return;
  Clear();
  for (TTransform32Item* item : source->FList) {
    if (item->TransformStyle() == tsNone) continue;
    // The returned pointer can be dropped because the constructor has already put the item into
    // this list.
    CreateTransform32Item(item->TransformStyle(), this)->Assign(item);
  }
}

// The final true tells the filer that there is data, so List is written even for an empty chain.
void TTransform32Collection::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "List", [this](TStream& Stream) { ReadData(Stream); },
      [this](TStream& Stream) { WriteData(Stream); }, true);
}

// The records follow each other without a count or an end mark: a rotation by 90 is stored as 05
// 00 00 B4 42. ReadData relies on each kind to read exactly its own length.
void TTransform32Collection::WriteData(TStream& Stream) {
  for (TTransform32Item* item : FList) {
    const uint8_t tag = item->TransformStyle();
    Stream.WriteBuffer(&tag, 1);
    item->SaveToStream(Stream);
  }
}

// Appends to the items already present and announces nothing. A record cut short still yields an
// item, whose missing bytes keep their start values.
void TTransform32Collection::ReadData(TStream& Stream) {
  // Unknown tags (and the base kind's 0) are skipped a byte at a time.
  while (Stream.Position() < Stream.Size()) {
    uint8_t tag = 0;
    if (Stream.Read(&tag, 1) != 1) break;
    if (tag < tsScale || tag > tsOffset) continue;
    CreateTransform32Item(static_cast<TTransformStyle>(tag), this)->LoadFromStream(Stream);
  }
}

// The transform functions

bool TransformScale32(TTransform32Item* Transform32Item, TGPMatrix& GPMatrix, ColorMatrix&) {
  auto* item = dynamic_cast<TTransformScale32Item*>(Transform32Item);
  if (!item) return false;
  // Prepending makes the new step act before those already in the matrix: with a shift by 10 in
  // it, a scale by 2 takes x = 1 to 2 and then to 12, where appending would give 22.
  GPMatrix.Scale(item->X(), item->Y(), MatrixOrderPrepend);
  return true;
}

// A mirror is a scale by -1 about the origin, so x = 5 goes to -5; bringing the picture back into
// view is up to the rest of the matrix. msNone succeeds without touching it.
bool TransformMirrow32(TTransform32Item* Transform32Item, TGPMatrix& GPMatrix, ColorMatrix&) {
  auto* item = dynamic_cast<TTransformMirrow32Item*>(Transform32Item);
  if (!item) return false;
  switch (item->MirrowStyle()) {
    case msHorizontal:
      GPMatrix.Scale(-1, 1, MatrixOrderPrepend);
      break;
    case msVertical:
      GPMatrix.Scale(1, -1, MatrixOrderPrepend);
      break;
    case msBoth:
      GPMatrix.Scale(-1, -1, MatrixOrderPrepend);
      break;
    default:
      break;
  }
  return true;
}

// The only kind that writes to the colour matrix; the geometric one is left alone. An item of
// another kind, or nil, gives false with both unchanged.
bool TransformColor32(TTransform32Item* Transform32Item, TGPMatrix&, ColorMatrix& AColorMatrix) {
  auto* item = dynamic_cast<TTransformColor32Item*>(Transform32Item);
  if (!item) return false;
  SetColorMatrix(AColorMatrix, item->R(), item->G(), item->B(), 255);
  return true;
}

bool TransformShear32(TTransform32Item* Transform32Item, TGPMatrix& GPMatrix, ColorMatrix&) {
  auto* item = dynamic_cast<TTransformShear32Item*>(Transform32Item);
  if (!item) return false;
  GPMatrix.Shear(item->X(), item->Y(), MatrixOrderPrepend);
  return true;
}

bool TransformOffset32(TTransform32Item* Transform32Item, TGPMatrix& GPMatrix, ColorMatrix&) {
  auto* item = dynamic_cast<TTransformOffset32Item*>(Transform32Item);
  if (!item) return false;
  GPMatrix.Translate(static_cast<float>(item->X()), static_cast<float>(item->Y()),
                     MatrixOrderPrepend);
  return true;
}

bool TransformRotate32(TTransform32Item* Transform32Item, TGPMatrix& GPMatrix, ColorMatrix&) {
  auto* item = dynamic_cast<TTransformRotate32Item*>(Transform32Item);
  if (!item) return false;
  // The angle is in degrees, and the turn is about the origin, not the picture's centre.
  GPMatrix.Rotate(item->Angle(), MatrixOrderPrepend);
  return true;
}

// Dest takes Source's size, and what the matrix moves outside it is cut off. A raised framework
// exception is logged and gives false; a refused GDI+ call just gives false. Dest may by then be
// resized and cleared already.
bool Transform32(TBitmap32* Source, TBitmap32* Dest, const TGPMatrix* Matrix,
                 ColorMatrix AColorMatrix, int32_t InterpolationMode) {
  return Guarded(Transform32Prefix, [&] {
    TBitmap32& source = NotNil(Source);
    TBitmap32& dest = NotNil(Dest);
    const TGPMatrix& matrix = NotNil(Matrix);
    // Clearing Dest first would wipe the picture it is meant to draw.
    if (&source == &dest) throw Exception("Source and Dest must be two bitmaps");
    dest.SetSize(source.Width(), source.Height());
    if (!FillColorA32(&dest, 0, 0)) return false;
    TGPGraphics graphics(dest.Bitmap());
    TGPImageAttributes attributes;
    attributes.SetColorMatrix(&AColorMatrix, ColorMatrixFlagsDefault, ColorAdjustTypeDefault);
    // The parameter hides the type of the same name, hence the enum keyword. The number is the
    // platform's own mode, so a TInterpolationStyle has to pass through ToInterpolationMode first.
    graphics.SetInterpolationMode(static_cast<enum InterpolationMode>(InterpolationMode));
    // A matrix the surface refuses (singular, not finite) would otherwise
    // draw the picture untransformed.
    if (graphics.SetTransform(&matrix) != Ok) return false;
    const TGPRect frame{0, 0, dest.Width(), dest.Height()};
    return graphics.DrawImage(source.Bitmap(), frame, 0, 0, source.Width(), source.Height(),
                              UnitPixel, &attributes) == Ok;
  });
}

}  // namespace vitrel
