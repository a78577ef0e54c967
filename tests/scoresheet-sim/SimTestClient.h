#pragma once
// A plain blocking TCP client for the server tests: raw bytes out, lines in, every wait with a
// deadline.

#include <asio.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/RVMessage.h"

class TSimTestClient {
 public:
  explicit TSimTestClient(std::uint16_t port);

  void SendRaw(const std::string& bytes);
  // Source TAB Destination TAB Command TAB C1 TAB C2 TAB, as the tablet writes it.
  void Send(const std::string& source, const std::string& command, const std::string& c1 = {},
            const std::string& c2 = {}, const std::string& destination = "3");

  // The next line (without its line feed); empty optional at the deadline or end of stream.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
  // Reads lines until one carries command; the lines read on the way are kept in Seen.
  std::optional<TRVMessage> WaitFor(const std::string& command,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // The same for a message with this command and Content1.
  std::optional<TRVMessage> WaitFor(const std::string& command, const std::string& content1,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // A keep-alive and its answer: every line the server sent this client before has been read.
  bool Sync();
  // The messages read so far (Seen) with this command, oldest first.
  std::vector<TRVMessage> SeenCommands(const std::string& command) const;
  // True when the server closed the connection before the deadline.
  bool WaitClosed(std::chrono::milliseconds timeout);
  // How the stream ended (eof, connection_reset, ...); no error while it goes on.
  asio::error_code EndError() const { return FEndError; }
  void Close();
  // Closes with a reset instead of an orderly end, as a tablet whose Wi-Fi gave up does.
  void Reset();

  std::vector<std::string> Seen;

 private:
  bool Fill(std::chrono::steady_clock::time_point deadline);

  asio::io_context FIo;
  asio::ip::tcp::socket FSocket;
  std::string FBuffer;
  bool FEnded = false;
  asio::error_code FEndError;
  int FSyncs = 0;
};

// A client identified as type ("6", "7", "8") and, when given, as device; its greeting and
// state are read up to the match status.
std::unique_ptr<TSimTestClient> ConnectIdentified(std::uint16_t port, const std::string& type,
                                                  const std::string& device = {});

// Blocking connect + write of raw bytes, for the log port.
void SendBytesTo(std::uint16_t port, const std::string& bytes);

// One upload block: 8-byte big-endian length, 50-byte name, 50-byte description, bytes.
std::string UploadBlock(const std::string& name, const std::string& description,
                        const std::string& content);
