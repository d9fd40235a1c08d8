// The stream adapter through which stored pictures are read and written. It
// never hands out a stream name, so the codec never owns a string it must
// release.
#pragma once

#include "platform/framework/StreamAdapter.h"

namespace vitrel {

class TFixedStreamAdapter : public TStreamAdapter {
 public:
  using TStreamAdapter::TStreamAdapter;

  // The inherited result and record, with pwcsName released and null
  // whatever grfStatFlag asks.
  HRESULT Stat(STATSTG* pstatstg, uint32_t grfStatFlag) override;

 protected:
  ~TFixedStreamAdapter() override = default;
};

}  // namespace vitrel
