/*
 * Builds stream services on three primitives, Read, Write and Seek, which the memory and file
 * streams supply. The base class derives position, size, exact-length transfers and copying from
 * them. Read and Write report a short transfer through their result; ReadBuffer and WriteBuffer
 * turn it into an exception. A memory stream holds its bytes in a vector with its own position,
 * while a file stream relies on the offset of its POSIX descriptor.
 */
#include "platform/framework/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace vitrel {

int64_t TStream::Position() const {
  return const_cast<TStream*>(this)->Seek(0, soCurrent);
}

// Measures by seeking to the end and then back, so the position is unchanged afterwards. The
// const_cast is needed because Seek is not const.
int64_t TStream::Size() const {
  auto* self = const_cast<TStream*>(this);
  const int64_t pos = self->Seek(0, soCurrent);
  const int64_t size = self->Seek(0, soEnd);
  self->Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(int64_t) {
  throw EStreamError("Stream size cannot be changed");
}

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  // A zero Count never reaches Read, so Buffer may then be null. After a short read the position
  // has already moved past the bytes that did arrive.
  if (Count < 0 || (Count != 0 && Read(Buffer, Count) != Count))
    throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count < 0 || (Count != 0 && Write(Buffer, Count) != Count))
    throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.Size();
  }
  const int64_t total = Count;
  // The buffer is capped at 64 KiB: copying 150000 bytes takes chunks of 65536, 65536 and 18928.
  // For an empty source it has no elements and the loop does not run.
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(Count, 64 * 1024)));
  while (Count > 0) {
    const int64_t n = std::min<int64_t>(Count, static_cast<int64_t>(buffer.size()));
    Source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    Count -= n;
  }
  return total;
}

std::vector<uint8_t> TStream::ReadRemaining() {
  // A memory stream may be positioned past its end, which would make the difference negative; the
  // result is then empty.
  const int64_t left = std::max<int64_t>(0, Size() - Position());
  std::vector<uint8_t> out(static_cast<size_t>(left));
  ReadBuffer(out.data(), left);
  return out;
}

// TMemoryStream

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  if (Count <= 0 || FPosition >= Size()) return 0;
  // With 10 bytes stored and the position at 7, a request for 5 yields 3.
  const int64_t n = std::min(Count, Size() - FPosition);
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  const int64_t end = FPosition + Count;
  // Writing past the end grows the data, and resize fills any gap with zeros: 2 bytes written at
  // position 8 of a 5-byte stream make 10 bytes, with 5 to 7 zero.
  if (end > Size()) FData.resize(static_cast<size_t>(end));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = end;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  const int64_t base = Origin == soBeginning ? 0 : Origin == soCurrent ? FPosition : Size();
  const int64_t target = base + Offset;
  // Thrown before FPosition is assigned, so a refused seek leaves the position alone. A target
  // beyond the end is accepted.
  if (target < 0) throw EStreamError("Invalid stream position");
  FPosition = target;
  return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) throw EStreamError("Invalid stream size");
  FData.resize(static_cast<size_t>(NewSize));
  if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& Stream) {
  Stream.SetPosition(0);
  // Read into a local vector first, so a failed read leaves the present contents and position
  // intact.
  std::vector<uint8_t> data(static_cast<size_t>(Stream.Size()));
  Stream.ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
  FData = std::move(data);
  FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& Stream) const {
  Stream.WriteBuffer(FData.data(), Size());
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  TFileStream file(FileName, fmOpenRead);
  LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

// TFileStream

TFileStream::TFileStream(const std::string& AFileName, uint16_t Mode) : FFileName(AFileName) {
  // The whole fmCreate pattern must be present; the lower mode bits are then ignored and the file
  // is opened for both reading and writing.
  if ((Mode & fmCreate) == fmCreate) {
    FHandle = ::open(AFileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0)
      throw EFCreateError(
          Format("Cannot create file \"%s\". %s", AFileName.c_str(), std::strerror(errno)));
    return;
  }
  const int access = (Mode & 3) == fmOpenWrite       ? O_WRONLY
                     : (Mode & 3) == fmOpenReadWrite ? O_RDWR
                                                     : O_RDONLY;
  FHandle = ::open(AFileName.c_str(), access | O_CLOEXEC);
  if (FHandle >= 0) {
    struct stat st {};
    // Opening a directory read-only succeeds on POSIX systems, so it is detected here and reported
    // as a failed open.
    if (::fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(FHandle);
      FHandle = -1;
      // Set after close, which may itself change errno, so that the message below gives this
      // reason.
      errno = EISDIR;
    }
  }
  if (FHandle < 0)
    throw EFOpenError(
        Format("Cannot open file \"%s\". %s", AFileName.c_str(), std::strerror(errno)));
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
  int64_t done = 0;
  auto* p = static_cast<uint8_t*>(Buffer);
  while (done < Count) {
    const ssize_t n = ::read(FHandle, p + done, static_cast<size_t>(Count - done));
    // A signal may interrupt the call before any data arrives, so it is simply retried. End of
    // file and other errors end the loop with the count so far.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
  int64_t done = 0;
  auto* p = static_cast<const uint8_t*>(Buffer);
  while (done < Count) {
    const ssize_t n = ::write(FHandle, p + done, static_cast<size_t>(Count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  const int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
  const off_t r = ::lseek(FHandle, static_cast<off_t>(Offset), whence);
  if (r < 0) throw EStreamError("Invalid stream position");
  return r;
}

void TFileStream::SetSize(int64_t NewSize) {
  if (NewSize < 0 || ::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0)
    throw EStreamError(Format("Cannot change the size of \"%s\"", FFileName.c_str()));
  // ftruncate does not move the file offset, so a position beyond the new end is pulled back to
  // it.
  if (Position() > NewSize) Seek(NewSize, soBeginning);
}

}  // namespace vitrel
