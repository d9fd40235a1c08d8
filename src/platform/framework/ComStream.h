// A small COM-style byte stream interface, the shape image codecs consume:
// reference counted, with read, write, seek, size and a status record.
// TStreamAdapter exposes a framework TStream through it.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace vitrel {

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
constexpr HRESULT STG_E_INVALIDPOINTER = static_cast<HRESULT>(0x80030009u);
constexpr HRESULT STG_E_ACCESSDENIED = static_cast<HRESULT>(0x80030005u);
constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070u);
constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001Eu);
constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001Du);

inline bool SUCCEEDED(HRESULT hr) {
  return hr >= 0;
}
inline bool FAILED(HRESULT hr) {
  return hr < 0;
}

// Seek origins.
constexpr uint32_t STREAM_SEEK_SET = 0;
constexpr uint32_t STREAM_SEEK_CUR = 1;
constexpr uint32_t STREAM_SEEK_END = 2;

// Stat flags: with STATFLAG_NONAME the callee leaves pwcsName null.
constexpr uint32_t STATFLAG_DEFAULT = 0;
constexpr uint32_t STATFLAG_NONAME = 1;

constexpr uint32_t STGTY_STREAM = 2;

// Memory handed across the interface (the name in STATSTG) is allocated and
// released with these two, never with new/delete.
inline void* CoTaskMemAlloc(size_t size) {
  return std::malloc(size);
}
inline void CoTaskMemFree(void* p) {
  std::free(p);
}

struct STATSTG {
  char16_t* pwcsName = nullptr;  // owned by the receiver; free with CoTaskMemFree
  uint32_t type = 0;             // STGTY_STREAM
  uint64_t cbSize = 0;           // size of the stream in bytes
  int64_t mtime = 0;
  int64_t ctime = 0;
  int64_t atime = 0;
  uint32_t grfMode = 0;
  uint32_t grfLocksSupported = 0;
  uint32_t grfStateBits = 0;
};

class IStream {
 public:
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;  // frees the object when the count reaches 0
  virtual HRESULT Read(void* pv, uint32_t cb, uint32_t* pcbRead) = 0;
  virtual HRESULT Write(const void* pv, uint32_t cb, uint32_t* pcbWritten) = 0;
  virtual HRESULT Seek(int64_t dlibMove, uint32_t dwOrigin, uint64_t* plibNewPosition) = 0;
  virtual HRESULT SetSize(uint64_t libNewSize) = 0;
  virtual HRESULT Stat(STATSTG* pstatstg, uint32_t grfStatFlag) = 0;

 protected:
  virtual ~IStream() = default;
};

}  // namespace vitrel
