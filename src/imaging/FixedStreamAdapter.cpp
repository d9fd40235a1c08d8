#include "imaging/FixedStreamAdapter.h"

namespace vitrel {

HRESULT TFixedStreamAdapter::Stat(STATSTG* pstatstg, uint32_t grfStatFlag) {
  const HRESULT result = TStreamAdapter::Stat(pstatstg, grfStatFlag);
  if (pstatstg && pstatstg->pwcsName) {
    CoTaskMemFree(pstatstg->pwcsName);
    pstatstg->pwcsName = nullptr;
  }
  return result;
}

}  // namespace vitrel
