// Byte streams: the abstract TStream with position and size, memory, file and
// string streams.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/Object.h"

namespace vitrel {

enum TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
  VITREL_CLASS(TStream, TObject)

  // Up to Count bytes; returns how many were transferred.
  virtual int64_t Read(void* Buffer, int64_t Count) = 0;
  virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
  // Returns the new position; raises EStreamError for a position before 0.
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
  virtual int64_t Size() const;
  virtual void SetSize(int64_t NewSize);

  int64_t Position() const;
  void SetPosition(int64_t Value) { Seek(Value, soBeginning); }

  // Exactly Count bytes or EReadError "Stream read error" / EWriteError
  // "Stream write error".
  void ReadBuffer(void* Buffer, int64_t Count);
  void WriteBuffer(const void* Buffer, int64_t Count);
  // Copies Count bytes from Source's position; Count 0 copies all of Source
  // from its start. Returns the bytes copied.
  int64_t CopyFrom(TStream& Source, int64_t Count);
  // The bytes from the position to the end.
  std::vector<uint8_t> ReadRemaining();
};

class TMemoryStream : public TStream {
  VITREL_CLASS(TMemoryStream, TStream)

  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> data) : FData(std::move(data)) {}

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() const override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t NewSize) override;

  uint8_t* Memory() { return FData.data(); }
  const uint8_t* Memory() const { return FData.data(); }
  const std::vector<uint8_t>& Bytes() const { return FData; }
  void Clear();
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName) const;

 private:
  std::vector<uint8_t> FData;
  int64_t FPosition = 0;
};

// The text as bytes (UTF-8).
class TStringStream : public TMemoryStream {
  VITREL_CLASS(TStringStream, TMemoryStream)

  TStringStream() = default;
  explicit TStringStream(const std::string& AString)
      : TMemoryStream(std::vector<uint8_t>(AString.begin(), AString.end())) {}
  std::string DataString() const { return std::string(Bytes().begin(), Bytes().end()); }
  void WriteString(const std::string& AString) {
    WriteBuffer(AString.data(), static_cast<int64_t>(AString.size()));
  }
};

// Open modes; the share flags of the classic modes have no meaning here.
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

class TFileStream : public TStream {
  VITREL_CLASS(TFileStream, TStream)

  // Raises EFOpenError "Cannot open file "%s". %s" or EFCreateError "Cannot
  // create file "%s". %s" with the file name and the system's reason.
  TFileStream(const std::string& AFileName, uint16_t Mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(int64_t NewSize) override;
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
  int FHandle = -1;
};

}  // namespace vitrel
