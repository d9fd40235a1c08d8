// Form files on streams: telling the two formats apart, converting between
// them, and reading or writing a root component (a form) with the
// components it owns.
#pragma once

#include <cstdint>

#include "platform/framework/FormData.h"

namespace vitrel {

class TComponent;
class TStream;

enum TStreamOriginalFormat : uint8_t { sofUnknown, sofBinary, sofText };

// By content, from the stream's position (which it leaves unchanged):
// "TPF0" is binary; "object", "inherited" or "inline" (after an optional
// byte order mark and blanks) is text.
TStreamOriginalFormat TestStreamFormat(TStream& Stream);

// The form tree at the stream's position, in either format. A binary form
// leaves the position after its end; a text form takes the rest of the
// stream. Raises EReadError (EParserError for text) naming the place.
TFormObject ReadFormObject(TStream& Input);

// Binary form at Input's position to text at Output's, and back.
void ObjectBinaryToText(TStream& Input, TStream& Output);
void ObjectTextToBinary(TStream& Input, TStream& Output);

// Reads the form at the stream's position into Root (see TReader).
TComponent* ReadComponent(TStream& Input, TComponent* Root);
// Creates the form's registered root class, owned by AOwner, and reads it.
TComponent* ReadRootComponent(TStream& Input, TComponent* AOwner = nullptr);
// Writes Root with its children at the stream's position.
void WriteComponent(TStream& Output, TComponent* Root, TStreamOriginalFormat Format = sofBinary);

}  // namespace vitrel
