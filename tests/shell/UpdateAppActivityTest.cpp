/*
 * Tests TUpdateAppActivity, which posts a JSON activity report to a service. When the identifier
 * stored in the settings file is above zero, it is sent as an id header, and the integer Id in the
 * answer is stored in its place. A fake service on the loopback address records each request and
 * either answers as told, stays silent, or streams without end. The tests then read what was sent,
 * what Preferences.ini holds and what was logged. Cases cover success, malformed answers, failed
 * transfers, time-outs, the size limit, destruction during a report, and refused addresses.
 */
#include "shell/UpdateAppActivity.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <condition_variable>
#include <cctype>
#include <filesystem>
#include <future>
#include <optional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "base/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Upper bound on every wait in these tests; a report expected to finish must do so within it.
constexpr auto kDeadline = 20s;

struct TReceivedRequest {
  std::string Method;
  std::string Target;
  std::map<std::string, std::string> Headers;  // names in lower case
  std::string Body;
};

// A substitute activity service on 127.0.0.1 speaking plain HTTP/1.1: it records each request
// and answers as told, or never answers, or sends an answer that never ends.
class TFakeActivityService {
public:
  // Answer sends the set status, headers and body, then closes its sending side. Silent records
  // the request and never writes. Endless sends a status line and headers without Content-Length,
  // then '[' bytes until writing fails.
  enum class TMode { Answer, Silent, Endless };

  TFakeActivityService()
      : FAcceptor(FIo, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    // The first accept is queued before the thread calls run, so run has work and does not return
    // at once.
    Accept();
    FThread = std::thread([this] { FIo.run(); });
  }
  ~TFakeActivityService() {
    // stop ends run even while silent or endless sessions are still open, so join returns.
    FIo.stop();
    FThread.join();
  }

  std::string Url() const {
    const asio::ip::tcp::endpoint local = FAcceptor.local_endpoint();
    return "http://" + local.address().to_string() + ":" + std::to_string(local.port());
  }

  void SetAnswer(int status, std::string reason, std::string body) {
    const std::lock_guard<std::mutex> lock(FLock);
    FStatus = status;
    FReason = std::move(reason);
    FBody = std::move(body);
  }
  void SetMode(TMode mode) {
    const std::lock_guard<std::mutex> lock(FLock);
    FMode = mode;
  }
  std::vector<TReceivedRequest> Requests() const {
    const std::lock_guard<std::mutex> lock(FLock);
    return FRequests;
  }
  // Waits until at least count requests are recorded, returning false on time-out. Respond
  // notifies under the same lock.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(FLock);
    return FRequestArrived.wait_for(lock, timeout, [&] { return FRequests.size() >= count; });
  }

private:
  // The state of one connection, shared by its pending handlers so that it lives as long as any of
  // them.
  struct TSession {
    explicit TSession(asio::io_context& io) : Socket(io) {}
    asio::ip::tcp::socket Socket;
    asio::streambuf Buffer;
    TReceivedRequest Request;
    std::string Output;
  };
  using TSessionPtr = std::shared_ptr<TSession>;

  // Each accepted connection queues the next accept, so any number of connections are taken one
  // after another.
  void Accept() {
    auto session = std::make_shared<TSession>(FIo);
    FAcceptor.async_accept(session->Socket, [this, session](const asio::error_code& error) {
      if (error) return;
      // Kept here too, so a silent connection stays open after its handlers end instead of closing
      // with its last shared pointer.
      FSessions.push_back(session);
      ReadHeaders(session);
      Accept();
    });
  }

  void ReadHeaders(const TSessionPtr& session) {
    // async_read_until may read past the blank line. length counts up to and including it, and
    // consume leaves any early body bytes in Buffer for ReadBody.
    asio::async_read_until(session->Socket, session->Buffer, "\r\n\r\n",
                           [this, session](const asio::error_code& error, std::size_t length) {
                             if (error) return;
                             std::string head(asio::buffers_begin(session->Buffer.data()),
                                              asio::buffers_begin(session->Buffer.data()) + static_cast<std::ptrdiff_t>(length));
                             session->Buffer.consume(length);
                             ParseHead(head, session->Request);
                             const auto found = session->Request.Headers.find("content-length");
                             // No content-length header means an empty body.
                             const std::size_t bodyLength = found == session->Request.Headers.end() ? 0 : std::stoul(found->second);
                             ReadBody(session, bodyLength);
                           });
  }

  // Splits the request line at its first two spaces into method and target. Each following line is
  // then read as a header, with the name lower-cased and leading spaces dropped from the value. A
  // repeated header keeps its last value, and lines without a colon are skipped.
  static void ParseHead(const std::string& head, TReceivedRequest& request) {
    std::size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const std::size_t space1 = requestLine.find(' ');
    const std::size_t space2 = requestLine.find(' ', space1 + 1);
    request.Method = requestLine.substr(0, space1);
    request.Target = requestLine.substr(space1 + 1, space2 - space1 - 1);
    // The head ends with an empty line. It is read as a line without a colon, then lineEnd + 2
    // reaches the end and the loop stops.
    while (lineEnd != std::string::npos && lineEnd + 2 < head.size()) {
      const std::size_t start = lineEnd + 2;
      lineEnd = head.find("\r\n", start);
      const std::string line = head.substr(start, lineEnd - start);
      const std::size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string name = line.substr(0, colon);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::string value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      request.Headers[name] = value;
    }
  }

  void ReadBody(const TSessionPtr& session, std::size_t bodyLength) {
    const std::size_t have = session->Buffer.size();
    // Enough bytes are already buffered, possibly from the header read, and only the first
    // bodyLength of them form the body.
    if (have >= bodyLength) {
      session->Request.Body = std::string(asio::buffers_begin(session->Buffer.data()),
                                          asio::buffers_begin(session->Buffer.data()) + static_cast<std::ptrdiff_t>(bodyLength));
      Respond(session);
      return;
    }
    // Reads just the missing bytes, then checks again.
    asio::async_read(session->Socket, session->Buffer, asio::transfer_exactly(bodyLength - have),
                     [this, session, bodyLength](const asio::error_code& error, std::size_t) {
                       if (!error) ReadBody(session, bodyLength);
                     });
  }

  void Respond(const TSessionPtr& session) {
    TMode mode;
    {
      const std::lock_guard<std::mutex> lock(FLock);
      // The request is recorded and waiters are woken before anything is written, so a silent
      // answer still counts as a received request. The answer uses the settings of this moment,
      // under the lock that SetAnswer and SetMode share.
      FRequests.push_back(session->Request);
      FRequestArrived.notify_all();
      mode = FMode;
      session->Output = "HTTP/1.1 " + std::to_string(FStatus) + " " + FReason + "\r\n";
      if (mode == TMode::Answer) session->Output += "Content-Length: " + std::to_string(FBody.size()) + "\r\n";
      session->Output += "Connection: close\r\n\r\n";
      if (mode == TMode::Answer) session->Output += FBody;
    }
    if (mode == TMode::Silent) return;  // the connection stays open, nothing is ever sent
    asio::async_write(session->Socket, asio::buffer(session->Output), [this, session, mode](const asio::error_code& error, std::size_t) {
      if (error) return;
      if (mode == TMode::Endless) {
        // From here on only filler is written, 64 KiB per write, and the answer never ends, so the
        // client must stop on its own limit.
        session->Output.assign(64 * 1024, '[');
        WriteForever(session);
        return;
      }
      asio::error_code ignored;
      // Closing the sending side ends the answer for a client that reads to end of stream.
      session->Socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    });
  }

  void WriteForever(const TSessionPtr& session) {
    asio::async_write(session->Socket, asio::buffer(session->Output), [this, session](const asio::error_code& error, std::size_t) {
      if (!error) WriteForever(session);
    });
  }

  asio::io_context FIo;
  asio::ip::tcp::acceptor FAcceptor;
  std::vector<TSessionPtr> FSessions;  // used by the io thread only
  mutable std::mutex FLock;
  TMode FMode = TMode::Answer;
  int FStatus = 200;
  std::string FReason = "OK";
  std::string FBody = "{}";
  std::vector<TReceivedRequest> FRequests;
  std::condition_variable FRequestArrived;
  std::thread FThread;
};

// A local port on which nothing listens.
std::string ClosedPortUrl() {
  // Binding to port 0 and closing at once yields a port that was free a moment ago, so connections
  // to it are refused.
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  const auto port = acceptor.local_endpoint().port();
  acceptor.close();
  return "http://127.0.0.1:" + std::to_string(port);
}

// Counts matches that do not overlap, since each search resumes after the previous match.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class UpdateAppActivityTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Logging goes to a Log folder in the temporary folder, and LogText reads Application.log from
    // there.
    LogPath = (FTemp.Path() / "Log").string();
    fs::create_directories(LogPath);
    FFile = FTemp.Path() / "Preferences.ini";
  }

  // Each call opens the file anew, so StoredId sees what the report saved.
  std::shared_ptr<TSettingsStore> Store() const { return std::make_shared<TSettingsStore>(FFile.string()); }
  void StoreId(const std::string& text) const {
    WriteFileText(FFile, "[SoftwareActivity]\nSoftwareLastActivityID=" + text + "\n");
  }
  std::optional<std::int64_t> StoredId() const { return Store()->SoftwareLastActivityID(); }

  TActivityReportOptions Options(const std::string& url) const {
    TActivityReportOptions options;
    options.ServiceUrl = url;
    options.DeviceId = "2914723";
    options.Release = "1.2.13";
    return options;
  }

  // Runs one report to its end.
  void Run(const TActivityReportOptions& options) {
    // Nothing but WaitFinished is called, so construction starts the report. It is destroyed when
    // Run returns.
    TUpdateAppActivity report(Store(), options);
    ASSERT_TRUE(report.WaitFinished(kDeadline));
  }

  std::string LogText() const { return ReadFileText(fs::path(LogPath) / "Application.log"); }

  TTempFolder FTemp;
  fs::path FFile;
  // Declared last, so it is destroyed first, stopping its thread while the temporary folder still
  // exists.
  TFakeActivityService FService;
};

TEST_F(UpdateAppActivityTest, BodyFollowsTheTemplate) {
  EXPECT_EQ(TUpdateAppActivity::ReportBody("2914723", "1.2.13"),
            R"({"SoftwareId":"4","DeviceId":"2914723","Release":"1.2.13"})");
}

TEST_F(UpdateAppActivityTest, FirstReportSendsNoIdAndTheNextSendsTheStoredOne) {
  FService.SetAnswer(200, "OK", R"({"Id":123,"Other":"x"})");
  Run(Options(FService.Url()));

  ASSERT_EQ(FService.Requests().size(), 1u);
  const TReceivedRequest first = FService.Requests()[0];
  EXPECT_EQ(first.Method, "POST");
  EXPECT_EQ(first.Target, "/services/services/SoftwareLastActivity");
  // No id header on the first report, since nothing is stored yet.
  EXPECT_EQ(first.Headers.count("id"), 0u);
  // No expect header, so the body is sent without waiting for a continue reply.
  EXPECT_EQ(first.Headers.count("expect"), 0u);
  EXPECT_EQ(first.Headers.at("content-type"), "application/json");
  EXPECT_EQ(first.Headers.at("accept"), "*/*");
  EXPECT_EQ(first.Headers.at("accept-charset"), "utf-8");
  EXPECT_EQ(first.Headers.at("accept-encoding"), "gzip,deflate,br");
  EXPECT_EQ(first.Body, R"({"SoftwareId":"4","DeviceId":"2914723","Release":"1.2.13"})");
  EXPECT_EQ(StoredId(), 123);
  // The success line carries the answer's reason and status.
  EXPECT_EQ(Count(LogText(), "updateSoftwareLastActivity DONE Successfully OK (200)"), 1u);

  FService.SetAnswer(200, "OK", R"({"Id":124})");
  Run(Options(FService.Url()));
  ASSERT_EQ(FService.Requests().size(), 2u);
  // The identifier stored from the first answer goes back with the second report.
  EXPECT_EQ(FService.Requests()[1].Headers.at("id"), "123");
  EXPECT_EQ(StoredId(), 124);
}

TEST_F(UpdateAppActivityTest, SaveOfTheNewIdKeepsTheSettings) {
  WriteFileText(FFile, "[Settings]\nPORT1=50120\n[SoftwareActivity]\nSoftwareLastActivityID=5\n");
  FService.SetAnswer(200, "OK", R"({"Id":6})");
  Run(Options(FService.Url()));
  const std::string text = ReadFileText(FFile);
  // The [Settings] section stays first and unchanged; only the identifier line is rewritten.
  EXPECT_EQ(text.rfind("[Settings]\nPORT1=50120\n", 0), 0u) << text;
  EXPECT_NE(text.find("\n[SoftwareActivity]\nSoftwareLastActivityID=6\n"), std::string::npos) << text;
}

struct TStoredIdCase {
  const char* Name;
  const char* Stored;
  bool IdHeaderSent;
  bool InvalidLogged;
};

void PrintTo(const TStoredIdCase& value, std::ostream* out) { *out << value.Name; }

// Only a stored value above zero is sent, and a value that is not a number is logged as invalid.
// In every case the file keeps its text, because the answer carries no Id.
const TStoredIdCase kStoredIdCases[] = {
    {"Positive", "77", true, false},
    {"Zero", "0", false, false},
    {"Negative", "-5", false, false},
    {"NotANumber", "seven", false, true},
};

class StoredIdTest : public UpdateAppActivityTest, public ::testing::WithParamInterface<TStoredIdCase> {};

TEST_P(StoredIdTest, IdHeaderOnlyAboveZero) {
  StoreId(GetParam().Stored);
  FService.SetAnswer(200, "OK", "no identifier here");
  Run(Options(FService.Url()));

  ASSERT_EQ(FService.Requests().size(), 1u);
  const auto headers = FService.Requests()[0].Headers;
  EXPECT_EQ(headers.count("id"), GetParam().IdHeaderSent ? 1u : 0u);
  if (GetParam().IdHeaderSent) {
    EXPECT_EQ(headers.at("id"), GetParam().Stored);
  }
  EXPECT_EQ(Count(LogText(), "Invalid ID Set it to 0 "), GetParam().InvalidLogged ? 1u : 0u);
  EXPECT_EQ(ReadFileText(FFile), std::string("[SoftwareActivity]\nSoftwareLastActivityID=") + GetParam().Stored + "\n");
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredIdTest, ::testing::ValuesIn(kStoredIdCases),
                         [](const ::testing::TestParamInfo<TStoredIdCase>& testCase) { return std::string(testCase.param.Name); });

struct TAnswerCase {
  const char* Name;
  int Status;
  const char* Reason;
  std::string Body;
  std::int64_t ExpectedId;  // 77 is the identifier stored before
};

void PrintTo(const TAnswerCase& value, std::ostream* out) { *out << value.Name; }

// Only an Id that is a JSON integer within the signed 64-bit range, or a string of digits alone,
// replaces the stored 77. The name is matched with exact case, the answer must be an object, and a
// 404 answer is parsed like any other.
const TAnswerCase kAnswerCases[] = {
    {"Null", 200, "OK", "null", 77},
    {"Array", 200, "OK", R"([{"Id":5}])", 77},
    {"ObjectWithoutId", 200, "OK", R"({"id":5,"ID":6})", 77},
    {"IdAsDigitText", 200, "OK", R"({"Id":"5"})", 5},
    {"IdAsTextNotANumber", 200, "OK", R"({"Id":"5a"})", 77},
    {"IdAsEmptyText", 200, "OK", R"({"Id":""})", 77},
    {"IdAsTextWithBlank", 200, "OK", R"({"Id":" 5"})", 77},
    {"IdAsTextWithFraction", 200, "OK", R"({"Id":"5.5"})", 77},
    {"IdAsTextBeyond64Bits", 200, "OK", R"({"Id":"99999999999999999999"})", 77},
    {"IdWithFraction", 200, "OK", R"({"Id":5.5})", 77},
    {"IdNull", 200, "OK", R"({"Id":null})", 77},
    {"IdTooLarge", 200, "OK", R"({"Id":18446744073709551615})", 77},
    {"IdBeyondAnyInteger", 200, "OK", R"({"Id":1e400})", 77},
    {"NotJson", 200, "OK", "<html>Service down</html>", 77},
    {"TruncatedJson", 200, "OK", R"({"Id":12)", 77},
    {"Empty", 200, "OK", "", 77},
    {"DeeplyNested", 200, "OK", std::string(20000, '[') + std::string(20000, ']'), 77},
    {"NotFoundStillParsed", 404, "Not Found", R"({"Id":404})", 404},
    {"ServerErrorWithoutId", 500, "Internal Server Error", "oops", 77},
    {"LargeIdentifier", 200, "OK", R"({"Id":9007199254740993})", 9007199254740993LL},
};

class AnswerTest : public UpdateAppActivityTest, public ::testing::WithParamInterface<TAnswerCase> {};

TEST_P(AnswerTest, OnlyAnIntegerIdReplacesTheStoredOne) {
  StoreId("77");
  FService.SetAnswer(GetParam().Status, GetParam().Reason, GetParam().Body);
  Run(Options(FService.Url()));

  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the last case passes only if the
  // Id is read as an exact integer.
  EXPECT_EQ(StoredId(), GetParam().ExpectedId);
  const std::string done = std::string("updateSoftwareLastActivity DONE Successfully ") + GetParam().Reason + " (" +
                           std::to_string(GetParam().Status) + ")";
  // Any answer that arrives, even 404 or 500, counts as a finished transfer. It logs one success
  // line with its reason and status, and no error line.
  EXPECT_EQ(Count(LogText(), done), 1u);
  EXPECT_EQ(Count(LogText(), "updateSoftwareLastActivity Error "), 0u);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerTest, ::testing::ValuesIn(kAnswerCases),
                         [](const ::testing::TestParamInfo<TAnswerCase>& testCase) { return std::string(testCase.param.Name); });

// Failures of the transfer: one error line each, and the stored identifier stays.
struct TFailureCase {
  const char* Name;
  bool ServiceListens;
  TFakeActivityService::TMode Mode;
  std::chrono::milliseconds TotalTimeout;
  const char* ErrorLine;
};

void PrintTo(const TFailureCase& value, std::ostream* out) { *out << value.Name; }

// A refused connection, a service that never answers against a 300 ms total time-out, and an
// answer that never ends against the size limit. The 60 s time-outs mean the first and last cases
// must end for their own reason.
const TFailureCase kFailureCases[] = {
    {"NoService", false, TFakeActivityService::TMode::Answer, 60s, "updateSoftwareLastActivity Error "},
    {"SilentServiceEndsAtTheTimeOut", true, TFakeActivityService::TMode::Silent, 300ms,
     "updateSoftwareLastActivity Error "},
    {"EndlessAnswerStopsAtTheSizeLimit", true, TFakeActivityService::TMode::Endless, 60s,
     "updateSoftwareLastActivity Error answer longer than 65536 bytes"},
};

class FailureTest : public UpdateAppActivityTest, public ::testing::WithParamInterface<TFailureCase> {};

TEST_P(FailureTest, LogsOneErrorLineAndKeepsTheId) {
  StoreId("77");
  FService.SetMode(GetParam().Mode);
  // When the service should not listen, a closed port is used; the fake still runs but receives
  // nothing.
  TActivityReportOptions options = Options(GetParam().ServiceListens ? FService.Url() : ClosedPortUrl());
  options.TotalTimeout = GetParam().TotalTimeout;
  Run(options);

  const std::string log = LogText();
  EXPECT_EQ(Count(log, "updateSoftwareLastActivity Error "), 1u) << log;
  EXPECT_EQ(Count(log, GetParam().ErrorLine), 1u) << log;
  EXPECT_EQ(Count(log, "DONE Successfully"), 0u);
  EXPECT_EQ(StoredId(), 77);
}

INSTANTIATE_TEST_SUITE_P(Transfers, FailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<TFailureCase>& testCase) { return std::string(testCase.param.Name); });

TEST_F(UpdateAppActivityTest, AnswerJustBelowTheLimitIsRead) {
  TActivityReportOptions options = Options(FService.Url());
  options.MaxAnswerBytes = 1000;
  std::string body = R"({"Id":31,"Pad":")";
  // The prefix is 16 characters and the closing quote and brace are 2, so 982 'p's make the answer
  // exactly 1000 bytes. An answer as long as the limit is still read.
  body += std::string(options.MaxAnswerBytes - body.size() - 2, 'p') + "\"}";
  ASSERT_EQ(body.size(), options.MaxAnswerBytes);
  FService.SetAnswer(200, "OK", body);
  Run(options);
  EXPECT_EQ(StoredId(), 31);
}

// Closing the program while the service keeps the report waiting never waits for the
// report's time-outs.
TEST_F(UpdateAppActivityTest, DestructionStopsAReportInProgress) {
  StoreId("77");
  FService.SetMode(TFakeActivityService::TMode::Silent);
  TActivityReportOptions options = Options(FService.Url());
  // Long enough that only stopping the report, not a time-out, can let destruction finish within
  // the deadline.
  options.TotalTimeout = 600s;
  auto report = std::make_unique<TUpdateAppActivity>(Store(), options);
  // The request has arrived and is left unanswered, so the report is waiting on the service.
  ASSERT_TRUE(FService.WaitForRequests(1, kDeadline));
  EXPECT_FALSE(report->WaitFinished(0ms));

  // Destroyed on another thread, so a destructor that blocks shows as a time-out here instead of
  // hanging the test.
  auto destroyed = std::async(std::launch::async, [&report] { report.reset(); });
  ASSERT_EQ(destroyed.wait_for(kDeadline), std::future_status::ready);
  // The stop counts as one failure: one error line, and the stored identifier kept.
  EXPECT_EQ(Count(LogText(), "updateSoftwareLastActivity Error "), 1u);
  EXPECT_EQ(StoredId(), 77);
}

// A service reached in plain http by an address that does not name this device would read the
// report in clear text: it never gets it. 0.0.0.0 does not name this device, yet a connection
// to it lands on this machine's loopback service, so a report that went out would be seen
// here without any traffic leaving the machine.
TEST_F(UpdateAppActivityTest, PlainHttpToAnAddressThatIsNotThisDeviceIsRefusedBeforeAnythingIsSent) {
  StoreId("77");
  FService.SetAnswer(200, "OK", R"({"Id":5})");
  const std::string url = FService.Url();
  // Keeps the fake's port and replaces its host; the substring from the last colon is ':port'.
  Run(Options("http://0.0.0.0" + url.substr(url.rfind(':'))));

  EXPECT_TRUE(FService.Requests().empty());
  const std::string log = LogText();
  EXPECT_EQ(Count(log, "updateSoftwareLastActivity Error refused: the report goes over https only"), 1u) << log;
  EXPECT_EQ(Count(log, "DONE Successfully"), 0u);
  EXPECT_EQ(StoredId(), 77);
}

struct TUrlCase {
  const char* Url;
  bool Allowed;
};

void PrintTo(const TUrlCase& value, std::ostream* out) { *out << value.Url; }

class ReportUrlTest : public ::testing::TestWithParam<TUrlCase> {};

TEST_P(ReportUrlTest, HttpsAnywherePlainHttpOnlyToThisDevice) {
  EXPECT_EQ(ActivityReportAllowed(GetParam().Url), GetParam().Allowed);
}

const TUrlCase kUrlCases[] = {
    {"https://activity.orvane.example/services/services/SoftwareLastActivity", true},
    {"https://192.0.2.7:8443/x", true},
    {"http://127.0.0.1:9/x", true},
    {"http://127.45.6.7/x", true},
    {"http://localhost:8080/x", true},
    {"http://LocalHost/x", true},
    {"http://[::1]:8080/x", true},
    {"http://[::ffff:127.0.0.1]/x", true},
    {"http://192.0.2.7/x", false},
    {"http://0.0.0.0:8080/x", false},
    {"http://activity.orvane.example/x", false},
    {"HTTP://10.0.0.1/x", false},
    {"http://127.0.0.1.evil.example/x", false},
    {"http://localhost.evil.example/x", false},
    {"http://127.0.0.1@192.0.2.9/x", false},
    {"http://[::ffff:192.0.2.9]/x", false},
    {"ftp://127.0.0.1/x", false},
    {"not a url", false},
};
INSTANTIATE_TEST_SUITE_P(Addresses, ReportUrlTest, ::testing::ValuesIn(kUrlCases));

TEST_F(UpdateAppActivityTest, ServiceAddressIsTheBuildsUnlessSet) {
  const std::string built = ActivityServiceUrl();
  EXPECT_EQ(built.rfind("https://", 0), 0u);
  // Set with a trailing slash; the request target below shows the service path is still joined
  // without a doubled slash.
  SetActivityServiceUrl(FService.Url() + "/");
  EXPECT_EQ(TActivityReportOptions().ServiceUrl, FService.Url() + "/");
  FService.SetAnswer(200, "OK", R"({"Id":8})");
  Run(TActivityReportOptions());
  // An empty address brings back the built one, so later tests see the built address again.
  SetActivityServiceUrl("");
  EXPECT_EQ(ActivityServiceUrl(), built);
  ASSERT_EQ(FService.Requests().size(), 1u);
  EXPECT_EQ(FService.Requests()[0].Target, "/services/services/SoftwareLastActivity");
  EXPECT_EQ(StoredId(), 8);
}

}  // namespace
