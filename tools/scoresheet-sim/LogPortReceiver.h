#pragma once
// The log port: stores the files that clients upload and tells a client that reached it by
// mistake with a message line that this is the log port ("SERVER_LOG").

#include <asio.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SimConsole.h"

// The uploaded file name reduced to a plain name inside the upload folder: trailing padding
// removed, folders dropped, every character other than letters, digits, ".", "-" and "_"
// replaced by "_", no leading dot; "upload.bin" when nothing is left.
std::string SafeUploadName(const std::string& rawName);

class TUploadSession;

class TLogPortReceiver {
 public:
  // Called with the stored path after each complete upload.
  using TUploadHandler = std::function<void(const std::filesystem::path& stored)>;

  TLogPortReceiver(asio::io_context& io, TSimConsole& console, std::filesystem::path uploadDir,
                   std::uint64_t maxUploadBytes);

  // Binds 127.0.0.1-or-any on port (0 = a free port) and starts accepting. Throws
  // asio::system_error when the port cannot be bound.
  void Open(std::uint16_t port);
  std::uint16_t Port() const;
  // Stops accepting and closes the connections still open.
  void Close();
  void OnUpload(TUploadHandler handler) { FOnUpload = std::move(handler); }

 private:
  void Accept();

  asio::io_context& FIo;
  TSimConsole& FConsole;
  std::filesystem::path FUploadDir;
  std::uint64_t FMaxUploadBytes;
  asio::ip::tcp::acceptor FAcceptor;
  TUploadHandler FOnUpload;
  std::vector<std::weak_ptr<TUploadSession>> FSessions;
  int FNextId = 1;
};
