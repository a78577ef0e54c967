/*
 * Accepts connections on the log port and works out, from the first byte each connection sends,
 * whether it is a file upload or a message line sent here by mistake. An upload is a 108-byte
 * header (an 8-byte big-endian length, then a 50-byte name and a 50-byte description, each padded
 * with spaces or NULs) followed by a body of the length minus 100 bytes. The body goes to a part
 * file in the upload folder and, once complete, is renamed to a unique plain name; the session
 * then waits for another header. A message line, or 500 ms of silence after connecting, gets
 * "SERVER_LOG" written back and the connection closed. Each session's handlers hold a shared
 * pointer to it, which keeps it alive. The receiver holds only weak pointers, which lets Close
 * abort the sessions still running.
 */
#include "LogPortReceiver.h"

#include <array>
#include <fstream>
#include <memory>

std::string SafeUploadName(const std::string& rawName) {
  std::string name = rawName;
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  // Cutting after the last slash or backslash drops any folder part, so "../x/log.txt" becomes
  // "log.txt". Trailing padding is removed first, so a name ending in "/" leaves nothing here.
  if (auto slash = name.find_last_of("/\\"); slash != std::string::npos)
    name = name.substr(slash + 1);
  for (char& c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    // For example, "a b.txt" becomes "a_b.txt", and a NUL inside the name also becomes "_".
    if (!plain) c = '_';
  }
  // No stored name starts with ".", which keeps stored names apart from the ".upload-N.part"
  // files.
  if (!name.empty() && name.front() == '.') name.front() = '_';
  // An empty result, or one made only of dots and underscores (".." becomes "_." here), is stored
  // as "upload.bin".
  if (name.find_first_not_of("._") == std::string::npos) return "upload.bin";
  return name;
}

namespace {

// The header is 8 length bytes, 50 name bytes and 50 description bytes.
constexpr std::size_t HeaderSize = 8 + 50 + 50;
// The cap on text buffered while no TAB or line feed has arrived.
constexpr std::size_t MaxTextBytes = 64 * 1024;
// A client that says nothing this long after connecting is told that this is the log port.
// An uploading client writes at once; telling it too would leave an unread line in its socket,
// and a socket closed with unread data is reset, which can cut off the end of its upload.
constexpr auto SilenceBeforeServerLog = std::chrono::milliseconds(500);

// Adds -1, -2, … before the extension until the path is free. For example, if "log.txt" and
// "log-1.txt" exist, the result is "log-2.txt".
std::filesystem::path UniquePath(const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::path path = folder / name;
  const std::string stem = path.stem().string();
  const std::string extension = path.extension().string();
  for (int n = 1; std::filesystem::exists(path); ++n)
    path = folder / (stem + "-" + std::to_string(n) + extension);
  return path;
}

std::string Unpadded(const std::string& field) {
  std::string text = field;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

}  // namespace

// One connection to the log port: any number of uploads one after the other, or a message
// line from a client that took this port for the message port.
class TUploadSession : public std::enable_shared_from_this<TUploadSession> {
 public:
  TUploadSession(asio::ip::tcp::socket socket, int id, TSimConsole& console,
                 std::filesystem::path folder, std::uint64_t maxBytes,
                 TLogPortReceiver::TUploadHandler onUpload)
      : FSocket(std::move(socket)),
        FSilence(FSocket.get_executor()),
        FId(id),
        FConsole(console),
        FFolder(std::move(folder)),
        FMaxBytes(maxBytes),
        FOnUpload(std::move(onUpload)) {}

  // If a session goes away in the middle of an upload, its part file is removed.
  ~TUploadSession() { DropPartFile(); }

  // The silence timer and the first read run side by side. The timer's handler does nothing once
  // it is cancelled, once a byte has been heard, or once the socket is closed.
  void Start() {
    FSilence.expires_after(SilenceBeforeServerLog);
    FSilence.async_wait([self = shared_from_this()](const asio::error_code& error) {
      if (error || self->FHeardFrom || !self->FSocket.is_open()) return;
      self->FConsole.Note("log port #" + std::to_string(self->FId) +
                          " silent since it connected: no upload");
      self->TellServerLog();
    });
    ReadMore();
  }

  // Called from TLogPortReceiver::Close. An unfinished upload is noted as dropped and its part
  // file removed. Closing the socket then makes the pending read fail with operation_aborted on a
  // closed socket, so its handler does not call Finish a second time.
  void Abort() {
    FSilence.cancel();
    if (FMode == TMode::Header || FMode == TMode::Body) Finish("server stopped");
    asio::error_code ignored;
    FSocket.close(ignored);
  }

 private:
  enum class TMode { Unknown, Header, Body, Text };

  void ReadMore() {
    FSocket.async_read_some(asio::buffer(FBuffer), [self = shared_from_this()](
                                                       const asio::error_code& error,
                                                       std::size_t size) {
      if (error) {
        self->FSilence.cancel();
        // An aborted read on a closed socket means this session already closed it, so there is
        // nothing to note. At the end of the stream the problem is empty, so Finish notes "closed"
        // or an incomplete upload.
        if (error != asio::error::operation_aborted || self->FSocket.is_open())
          self->Finish(error == asio::error::eof ? "" : "read error: " + error.message());
        return;
      }
      self->FHeardFrom = true;
      self->FSilence.cancel();
      // Reading continues only while Consume reports that the connection goes on.
      if (self->Consume(self->FBuffer.data(), size)) self->ReadMore();
    });
  }

  // Returns false when the connection is done.
  bool Consume(const char* data, std::size_t size) {
    while (size > 0) {
      // The mode is chosen again for each upload, because EndBody goes back to Unknown. The first
      // byte of what follows decides it.
      if (FMode == TMode::Unknown) {
        // A length field starts with a zero byte for any file below 2^56 bytes; message
        // lines start with a printable client code.
        FMode = data[0] == '\0' ? TMode::Header : TMode::Text;
        FPending.clear();
      }
      if (FMode == TMode::Text) return ConsumeText(data, size);
      if (FMode == TMode::Header) {
        // A header may arrive split over several reads. Only the bytes that complete the 108 are
        // taken, and the rest of the chunk goes to the body. For example, reads of 100 and then 50
        // bytes: the second read gives 8 header bytes and 42 body bytes.
        const std::size_t take = std::min(size, HeaderSize - FPending.size());
        FPending.append(data, take);
        data += take;
        size -= take;
        if (FPending.size() == HeaderSize && !BeginBody()) return false;
        continue;
      }
      // Bytes past the end of the body stay in the chunk, and the loop reads them as the next
      // header.
      const std::size_t take =
          static_cast<std::size_t>(std::min<std::uint64_t>(size, FRemaining));
      FFile.write(data, static_cast<std::streamsize>(take));
      data += take;
      size -= take;
      FRemaining -= take;
      if (FRemaining == 0 && !EndBody()) return false;
    }
    return true;
  }

  // A TAB or line feed anywhere in the text counts as a complete message line. Returning false
  // stops reading, and the write handler in TellServerLog closes the socket.
  bool ConsumeText(const char* data, std::size_t size) {
    FPending.append(data, size);
    if (FPending.find_first_of("\t\n") != std::string::npos) {
      FConsole.Note("log port #" + std::to_string(FId) + " received a message line: " +
                    VisibleText(FPending.substr(0, 200)));
      TellServerLog();
      return false;
    }
    if (FPending.size() > MaxTextBytes) {
      Finish("more than " + std::to_string(MaxTextBytes) + " bytes of text without a line");
      return false;
    }
    return true;
  }

  // "SERVER_LOG" tells a client that took this port for the message port; then the
  // connection ends.
  void TellServerLog() {
    FConsole.Note("log port #" + std::to_string(FId) + " >> SERVER_LOG");
    asio::async_write(FSocket, asio::buffer(ServerLog),
                      [self = shared_from_this()](const asio::error_code&, std::size_t) {
                        asio::error_code ignored;
                        self->FSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
                        self->FSocket.close(ignored);
                      });
  }

  // The length is big-endian. For example, a length field whose last two bytes are 04 4C (all
  // others zero) gives 1100, which is a 1000-byte body.
  bool BeginBody() {
    std::uint64_t length = 0;
    for (int k = 0; k < 8; ++k) length = (length << 8) | static_cast<unsigned char>(FPending[k]);
    FName = Unpadded(FPending.substr(8, 50));
    FDescription = Unpadded(FPending.substr(58, 50));
    // The length is checked against 100 before subtracting, so the unsigned subtraction cannot
    // wrap.
    if (length < 100 || length - 100 > FMaxBytes) {
      Finish("upload refused: length field " + std::to_string(length) + " out of range");
      return false;
    }
    FRemaining = length - 100;
    FSize = FRemaining;
    // The part file name carries the connection id, so two connections never write to the same
    // part file. Later uploads on the same connection reuse the name after each rename.
    FPartPath = FFolder / (".upload-" + std::to_string(FId) + ".part");
    FFile.open(FPartPath, std::ios::binary | std::ios::trunc);
    if (!FFile) {
      Finish("cannot write " + FPartPath.string());
      return false;
    }
    FMode = TMode::Body;
    // A zero-byte body is stored at once, with no read needed.
    return FRemaining > 0 || EndBody();
  }

  bool EndBody() {
    // Closing before the state check makes a failed write or flush show up here.
    FFile.close();
    if (!FFile) {
      Finish("cannot write " + FPartPath.string());
      return false;
    }
    std::error_code error;
    const std::filesystem::path stored = UniquePath(FFolder, SafeUploadName(FName));
    std::filesystem::rename(FPartPath, stored, error);
    if (error) {
      Finish("cannot store " + stored.string() + ": " + error.message());
      return false;
    }
    // Once renamed, the part path no longer names anything, so DropPartFile (called from Finish or
    // the destructor) must not act on it.
    FPartPath.clear();
    FConsole.Note("log port #" + std::to_string(FId) + " stored \"" + VisibleText(FName) +
                  "\" (" + VisibleText(FDescription) + "), " + std::to_string(FSize) +
                  " bytes, as " + stored.string());
    if (FOnUpload) FOnUpload(stored);
    FMode = TMode::Unknown;
    return true;
  }

  // Finish leaves FMode unchanged. After the socket is closed, the pending read ends with
  // operation_aborted, and its handler then returns without calling this again.
  void Finish(const std::string& problem) {
    if (FMode == TMode::Header || FMode == TMode::Body) {
      FConsole.Note("log port #" + std::to_string(FId) + ": upload of \"" + VisibleText(FName) +
                    "\" incomplete, dropped" + (problem.empty() ? "" : ": " + problem));
    } else if (!problem.empty()) {
      FConsole.Note("log port #" + std::to_string(FId) + ": " + problem);
    } else {
      FConsole.Note("log port #" + std::to_string(FId) + " closed");
    }
    DropPartFile();
    asio::error_code ignored;
    FSocket.close(ignored);
  }

  void DropPartFile() {
    if (FPartPath.empty()) return;
    FFile.close();
    std::error_code ignored;
    std::filesystem::remove(FPartPath, ignored);
    FPartPath.clear();
  }

  static inline const std::string ServerLog = "SERVER_LOG\n";

  asio::ip::tcp::socket FSocket;
  asio::steady_timer FSilence;
  bool FHeardFrom = false;
  int FId;
  TSimConsole& FConsole;
  std::filesystem::path FFolder;
  std::uint64_t FMaxBytes;
  TLogPortReceiver::TUploadHandler FOnUpload;
  std::array<char, 16384> FBuffer{};
  TMode FMode = TMode::Unknown;
  std::string FPending;
  std::string FName;
  std::string FDescription;
  std::uint64_t FRemaining = 0;
  std::uint64_t FSize = 0;
  std::filesystem::path FPartPath;
  std::ofstream FFile;
};

TLogPortReceiver::TLogPortReceiver(asio::io_context& io, TSimConsole& console,
                                   std::filesystem::path uploadDir, std::uint64_t maxUploadBytes)
    : FIo(io),
      FConsole(console),
      FUploadDir(std::move(uploadDir)),
      FMaxUploadBytes(maxUploadBytes),
      FAcceptor(io) {}

// Binds any IPv4 address. reuse_address lets the port be bound again while connections from an
// earlier run are still in TIME_WAIT.
void TLogPortReceiver::Open(std::uint16_t port) {
  const asio::ip::tcp::endpoint endpoint(asio::ip::tcp::v4(), port);
  FAcceptor.open(endpoint.protocol());
  FAcceptor.set_option(asio::socket_base::reuse_address(true));
  FAcceptor.bind(endpoint);
  FAcceptor.listen();
  Accept();
}

// After Open(0), this gives the port the system chose.
std::uint16_t TLogPortReceiver::Port() const { return FAcceptor.local_endpoint().port(); }

// The acceptor is closed first, so the pending accept ends as aborted and is not started again.
void TLogPortReceiver::Close() {
  asio::error_code ignored;
  FAcceptor.close(ignored);
  for (const auto& weak : FSessions)
    if (auto session = weak.lock()) session->Abort();
  FSessions.clear();
}

void TLogPortReceiver::Accept() {
  // Any other accept error skips that connection and waits for the next one. FOnUpload is copied
  // into each session, so a handler set later reaches only connections accepted after it. Expired
  // entries are pruned on each accept, which keeps FSessions from growing without bound.
  FAcceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
    if (error == asio::error::operation_aborted || !FAcceptor.is_open()) return;
    if (!error) {
      const int id = FNextId++;
      asio::error_code ignored;
      const auto remote = socket.remote_endpoint(ignored);
      FConsole.Note("log port #" + std::to_string(id) + " connected from " +
                    remote.address().to_string() + ":" + std::to_string(remote.port()));
      auto session = std::make_shared<TUploadSession>(std::move(socket), id, FConsole,
                                                      FUploadDir, FMaxUploadBytes, FOnUpload);
      std::erase_if(FSessions, [](const auto& weak) { return weak.expired(); });
      FSessions.push_back(session);
      session->Start();
    }
    Accept();
  });
}
