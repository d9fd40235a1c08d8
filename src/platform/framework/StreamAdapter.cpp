/*
 * Forwards COM-style stream calls to a TStream and translates the outcome: results go out through
 * pointers, and a caught Exception becomes an HRESULT. The count and new-position pointers are
 * optional, but data buffers and the Stat record must not be null. The adapter's lifetime follows
 * its reference count, and ownership decides whether the stream goes with it.
 */
#include "platform/framework/StreamAdapter.h"

#include <cstring>
#include <string>

#include "platform/framework/Unicode.h"

namespace vitrel {

TStreamAdapter::TStreamAdapter(TStream* Stream, TStreamOwnership Ownership)
    : FStream(Stream), FOwnership(Ownership) {}

TStreamAdapter::~TStreamAdapter() {
  if (FOwnership == soOwned) delete FStream;
}

uint32_t TStreamAdapter::AddRef() {
  return ++FRefCount;
}

uint32_t TStreamAdapter::Release() {
  // The count is kept in a local because FRefCount no longer exists after delete this.
  const uint32_t count = --FRefCount;
  if (count == 0) delete this;
  return count;
}

HRESULT TStreamAdapter::Read(void* pv, uint32_t cb, uint32_t* pcbRead) {
  if (!pv) return STG_E_INVALIDPOINTER;
  try {
    const int64_t n = FStream->Read(pv, cb);
    if (pcbRead) *pcbRead = static_cast<uint32_t>(n);
    // A short read still succeeds; the caller learns of it from *pcbRead alone.
    return S_OK;
  } catch (const Exception&) {
    if (pcbRead) *pcbRead = 0;
    return STG_E_READFAULT;
  }
}

HRESULT TStreamAdapter::Write(const void* pv, uint32_t cb, uint32_t* pcbWritten) {
  if (!pv) return STG_E_INVALIDPOINTER;
  try {
    const int64_t n = FStream->Write(pv, cb);
    if (pcbWritten) *pcbWritten = static_cast<uint32_t>(n);
    // Unlike a short read, a short write is a failure, though *pcbWritten still tells how much was
    // stored.
    return n == static_cast<int64_t>(cb) ? S_OK : STG_E_MEDIUMFULL;
  } catch (const Exception&) {
    if (pcbWritten) *pcbWritten = 0;
    return STG_E_WRITEFAULT;
  }
}

HRESULT TStreamAdapter::Seek(int64_t dlibMove, uint32_t dwOrigin, uint64_t* plibNewPosition) {
  if (dwOrigin > STREAM_SEEK_END) return STG_E_INVALIDFUNCTION;
  try {
    // The cast relies on TSeekOrigin having the same order as the STREAM_SEEK values: start 0,
    // current 1, end 2.
    const int64_t pos = FStream->Seek(dlibMove, static_cast<TSeekOrigin>(dwOrigin));
    if (plibNewPosition) *plibNewPosition = static_cast<uint64_t>(pos);
    return S_OK;
  } catch (const Exception&) {
    return STG_E_INVALIDFUNCTION;
  }
}

HRESULT TStreamAdapter::SetSize(uint64_t libNewSize) {
  // Larger values would turn negative in the signed conversion below.
  if (libNewSize > static_cast<uint64_t>(INT64_MAX)) return STG_E_INVALIDFUNCTION;
  try {
    FStream->SetSize(static_cast<int64_t>(libNewSize));
    return S_OK;
  } catch (const Exception&) {
    return E_FAIL;
  }
}

HRESULT TStreamAdapter::Stat(STATSTG* pstatstg, uint32_t grfStatFlag) {
  if (!pstatstg) return STG_E_INVALIDPOINTER;
  *pstatstg = STATSTG{};
  pstatstg->type = STGTY_STREAM;
  try {
    pstatstg->cbSize = static_cast<uint64_t>(FStream->Size());
  } catch (const Exception&) {
    return E_FAIL;
  }
  if (!(grfStatFlag & STATFLAG_NONAME)) {
    const std::u16string name = Utf8ToUtf16(FStream->ClassName());
    // Includes the terminating zero, so a 13-unit name takes 28 bytes.
    const size_t bytes = (name.size() + 1) * sizeof(char16_t);
    auto* buffer = static_cast<char16_t*>(CoTaskMemAlloc(bytes));
    if (!buffer) return E_FAIL;
    std::memcpy(buffer, name.c_str(), bytes);
    pstatstg->pwcsName = buffer;
  }
  return S_OK;
}

}  // namespace vitrel
