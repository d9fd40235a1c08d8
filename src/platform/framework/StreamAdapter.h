// A framework stream exposed through the COM-style IStream that image codecs
// consume.
#pragma once

#include <cstdint>

#include "platform/framework/ComStream.h"
#include "platform/framework/Stream.h"

namespace vitrel {

enum TStreamOwnership : uint8_t { soReference, soOwned };

// Reference counted: it starts with one reference, held by its creator, and
// deletes itself when Release brings the count to 0 (with soOwned it then
// also deletes the stream). Create it with new:
//   auto* adapter = new TStreamAdapter(&stream);
//   codec.Save(adapter, ...);
//   adapter->Release();
class TStreamAdapter : public IStream {
 public:
  explicit TStreamAdapter(TStream* Stream, TStreamOwnership Ownership = soReference);
  TStreamAdapter(const TStreamAdapter&) = delete;
  TStreamAdapter& operator=(const TStreamAdapter&) = delete;

  uint32_t AddRef() override;
  uint32_t Release() override;
  HRESULT Read(void* pv, uint32_t cb, uint32_t* pcbRead) override;
  HRESULT Write(const void* pv, uint32_t cb, uint32_t* pcbWritten) override;
  HRESULT Seek(int64_t dlibMove, uint32_t dwOrigin, uint64_t* plibNewPosition) override;
  HRESULT SetSize(uint64_t libNewSize) override;
  // Fills type and size; unless grfStatFlag has STATFLAG_NONAME, pwcsName is
  // the stream's class name in memory from CoTaskMemAlloc, which the
  // receiver frees with CoTaskMemFree.
  HRESULT Stat(STATSTG* pstatstg, uint32_t grfStatFlag) override;

  TStream* Stream() const { return FStream; }
  TStreamOwnership StreamOwnership() const { return FOwnership; }
  uint32_t RefCount() const { return FRefCount; }

 protected:
  ~TStreamAdapter() override;

 private:
  TStream* FStream;
  TStreamOwnership FOwnership;
  uint32_t FRefCount = 1;
};

}  // namespace vitrel
