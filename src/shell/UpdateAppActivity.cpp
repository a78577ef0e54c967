/*
 * Sends the activity report with libcurl and stores the identifier the service answers with. The
 * constructor initialises libcurl once per process, creates a multi handle and starts a thread
 * running Execute. Execute runs Report, logs any exception and then signals WaitFinished. Report
 * reads the stored identifier, refuses an address that is neither https nor loopback http, and
 * drives one easy handle on the multi handle until it ends or FStop is set. The destructor sets
 * FStop, wakes the poll, joins the thread and only then frees the multi handle.
 */
#include "shell/UpdateAppActivity.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <cctype>
#include <charconv>

#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "base/Log.h"

#ifndef RAVELO_ACTIVITY_URL
#error "RAVELO_ACTIVITY_URL must be defined by the build"
#endif

namespace {

constexpr const char* kSoftwareId = "4";  // the product's identifier at the activity service

// Guards UrlOverride, which a test may set while ActivityServiceUrl reads it to build default
// options.
std::mutex UrlLock;
std::string UrlOverride;

std::once_flag CurlInitialised;

std::string WithoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

// Everything one transfer collects; the callbacks write here.
struct TTransfer {
  std::size_t MaxAnswerBytes = 0;
  std::string Answer;
  bool AnswerTooLong = false;
  std::string StatusText;
  const std::atomic<bool>* Stop = nullptr;
};

std::size_t CollectAnswer(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<TTransfer*>(user);
  const std::size_t bytes = size * count;
  // Answer.size() never exceeds MaxAnswerBytes, so the subtraction gives the room left. A chunk
  // larger than that sets AnswerTooLong, which Report checks before the curl result.
  if (bytes > transfer->MaxAnswerBytes - transfer->Answer.size()) {
    transfer->AnswerTooLong = true;
    return 0;  // ends the transfer with a write error
  }
  transfer->Answer.append(data, bytes);
  return bytes;
}

// Keeps the reason phrase of the last status line ("HTTP/1.1 404 Not Found" gives
// "Not Found"); HTTP/2 has none.
std::size_t CollectStatusText(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<TTransfer*>(user);
  const std::size_t bytes = size * count;
  std::string_view line(data, bytes);
  // Only status lines change the phrase, and when several arrive the last one wins. "HTTP/2 200"
  // has a single space, so it gives an empty phrase.
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    std::string_view text;
    if (const std::size_t first = line.find(' '); first != std::string_view::npos) {
      if (const std::size_t second = line.find(' ', first + 1); second != std::string_view::npos) {
        text = line.substr(second + 1);
      }
    }
    transfer->StatusText = std::string(text);
  }
  return bytes;
}

// A name resolution or TLS hand-shake in progress is also abandoned when the program closes.
int CheckStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<TTransfer*>(user)->Stop->load() ? 1 : 0;
}

// A text that is a whole decimal number and nothing else ("123", "-4"), within 64 bits.
std::optional<std::int64_t> IntegerText(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Empty text, a leading plus sign, trailing characters such as "12a" and values beyond 64 bits
  // all give no value.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The new identifier when the answer is a JSON object whose member Id converts to an integer:
// an integer number, or a text of digits.
std::optional<std::int64_t> AnswerId(const std::string& answer) {
  // Parsing without exceptions marks malformed text as discarded instead of throwing.
  const nlohmann::json json = nlohmann::json::parse(answer, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  const auto id = json.find("Id");
  if (id == json.end()) return std::nullopt;
  if (id->is_string()) return IntegerText(id->get<std::string>());
  if (!id->is_number_integer()) return std::nullopt;
  // An unsigned value above the largest int64 cannot be kept, so it counts as no identifier.
  if (id->is_number_unsigned()) {
    const auto value = id->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  return id->get<std::int64_t>();
}

bool IsLoopbackHost(std::string host) {
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (host == "localhost") return true;
  // An IPv6 host may come in brackets, as in "[::1]"; the brackets are stripped before parsing.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  in_addr v4{};
  if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    if (IN6_IS_ADDR_V4MAPPED(&v6)) return v6.s6_addr[12] == 127;
  }
  return false;
}

struct TCurlEasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct TCurlListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

bool ActivityReportAllowed(const std::string& url) {
  CURLU* parsed = curl_url();
  if (!parsed) return false;
  bool allowed = false;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      const std::string schemeText = scheme;
      allowed = schemeText == "https" || (schemeText == "http" && IsLoopbackHost(host));
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return allowed;
}

std::string ActivityServiceUrl() {
  const std::lock_guard<std::mutex> lock(UrlLock);
  return UrlOverride.empty() ? std::string(RAVELO_ACTIVITY_URL) : UrlOverride;
}

void SetActivityServiceUrl(const std::string& url) {
  const std::lock_guard<std::mutex> lock(UrlLock);
  UrlOverride = url;
}

std::string TUpdateAppActivity::ReportBody(const std::string& deviceId, const std::string& release) {
  nlohmann::ordered_json body;
  // ordered_json keeps members in insertion order, so the body is SoftwareId, DeviceId, Release,
  // with SoftwareId as a JSON string.
  body["SoftwareId"] = kSoftwareId;
  body["DeviceId"] = deviceId;
  body["Release"] = release;
  return body.dump();
}

TUpdateAppActivity::TUpdateAppActivity(std::shared_ptr<TSettingsStore> store, TActivityReportOptions options)
    : FStore(std::move(store)), FOptions(std::move(options)) {
  // FThread is declared last, so every other member is set before Execute starts on the new
  // thread.
  std::call_once(CurlInitialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  FMulti = curl_multi_init();
  FThread = std::thread([this] { Execute(); });
}

TUpdateAppActivity::~TUpdateAppActivity() {
  FStop = true;
  // The wake-up ends a curl_multi_poll wait of up to a second at once.
  if (FMulti) curl_multi_wakeup(static_cast<CURLM*>(FMulti));
  if (FThread.joinable()) FThread.join();
  // The multi handle is freed only after the join, since Report uses it until the thread ends.
  if (FMulti) curl_multi_cleanup(static_cast<CURLM*>(FMulti));
}

bool TUpdateAppActivity::WaitFinished(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(FFinishedLock);
  return FFinishedChanged.wait_for(lock, timeout, [this] { return FFinished; });
}

void TUpdateAppActivity::Execute() {
  try {
    Report();
  } catch (const std::exception& error) {
    WriteLog(std::string("updateSoftwareLastActivity Error ") + error.what());
  } catch (...) {
    WriteLog("updateSoftwareLastActivity Error unknown failure");
  }
  {
    const std::lock_guard<std::mutex> lock(FFinishedLock);
    // The flag is set under the lock before notifying, so the WaitFinished predicate cannot miss
    // it.
    FFinished = true;
  }
  FFinishedChanged.notify_all();
}

void TUpdateAppActivity::Report() {
  const auto fail = [](const std::string& message) { WriteLog("updateSoftwareLastActivity Error " + message); };

  // Without a store the identifier is 0; an unreadable stored one also becomes 0.
  std::optional<std::int64_t> storedId = FStore ? FStore->SoftwareLastActivityID() : std::optional<std::int64_t>(0);
  if (!storedId) {
    WriteLog("Invalid ID Set it to 0 ");
    storedId = 0;
  }
  const std::int64_t id = *storedId;

  const std::string body = ReportBody(FOptions.DeviceId, FOptions.Release);

  auto* multi = static_cast<CURLM*>(FMulti);
  const std::unique_ptr<CURL, TCurlEasyDeleter> easy(curl_easy_init());
  if (!multi || !easy) return fail("cannot create the HTTP client");

  std::unique_ptr<curl_slist, TCurlListDeleter> headers;
  // curl_slist_append returns the head of the grown list, which still holds the old nodes, so
  // release drops the old head without freeing it and reset takes the new one. If appending fails,
  // the list held so far stays.
  const auto addHeader = [&headers](const std::string& header) {
    if (curl_slist* list = curl_slist_append(headers.get(), header.c_str())) {
      (void)headers.release();
      headers.reset(list);
    }
  };
  // An identifier of 0 or less sends no Id header.
  if (id > 0) addHeader("Id: " + std::to_string(id));
  addHeader("Content-Type: application/json");
  addHeader("Accept-Charset: utf-8");
  addHeader("Accept: */*");
  addHeader("Expect:");  // no 100-continue round trip

  TTransfer transfer;
  transfer.MaxAnswerBytes = FOptions.MaxAnswerBytes;
  transfer.Stop = &FStop;
  char errorText[CURL_ERROR_SIZE] = {};
  const std::string url = WithoutTrailingSlash(FOptions.ServiceUrl) + kSoftwareLastActivityPath;
  if (!ActivityReportAllowed(url)) {
    return fail("refused: the report goes over https only (plain http only to this device) " + url);
  }

  CURL* handle = easy.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  // libcurl must not use signals for its time-outs on this worker thread.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(FOptions.ConnectTimeout.count()));
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(FOptions.TotalTimeout.count()));
  curl_easy_setopt(handle, CURLOPT_POST, 1L);
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  // body and errorText are locals of Report, so both outlive the transfer, which ends before
  // Report returns.
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "gzip,deflate,br");
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, CollectAnswer);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, CollectStatusText);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
  // CheckStop is called only while NOPROGRESS is off.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, CheckStop);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

  // The transfer runs on a multi handle so that the destructor can wake it at once.
  if (curl_multi_add_handle(multi, handle) != CURLM_OK) return fail("cannot start the HTTP request");
  CURLcode result = CURLE_OK;
  bool done = false;
  while (!done) {
    int running = 0;
    if (const CURLMcode code = curl_multi_perform(multi, &running); code != CURLM_OK) {
      curl_multi_remove_handle(multi, handle);
      return fail(curl_multi_strerror(code));
    }
    // When nothing is running, the transfer has ended; its result comes from this handle's DONE
    // message, and stays CURLE_OK if no such message is queued.
    if (running == 0) {
      int queued = 0;
      result = CURLE_OK;
      while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == handle) result = message->data.result;
      }
      done = true;
    } else if (FStop) {
      curl_multi_remove_handle(multi, handle);
      return fail("the program is closing");
    } else if (const CURLMcode code = curl_multi_poll(multi, nullptr, 0, 1000, nullptr); code != CURLM_OK) {
      curl_multi_remove_handle(multi, handle);
      return fail(curl_multi_strerror(code));
    }
  }
  curl_multi_remove_handle(multi, handle);

  // This is checked before the result, because the over-long answer ends the transfer with a write
  // error that would otherwise be logged as a curl failure.
  if (transfer.AnswerTooLong) {
    return fail("answer longer than " + std::to_string(FOptions.MaxAnswerBytes) + " bytes");
  }
  if (result == CURLE_ABORTED_BY_CALLBACK && FStop) return fail("the program is closing");
  if (result != CURLE_OK) {
    // The error buffer holds libcurl's more detailed message when it wrote one.
    return fail(errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(result)));
  }

  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  WriteLog("updateSoftwareLastActivity DONE Successfully " + transfer.StatusText + " (" + std::to_string(status) + ")");

  const std::optional<std::int64_t> newId = AnswerId(transfer.Answer);
  // A missing or non-integer Id leaves the stored identifier as it was.
  if (!newId) {
    WriteLog("updateSoftwareLastActivity answer without an integer Id, ID kept " + std::to_string(id));
    return;
  }
  if (!FStore || !FStore->StoreSoftwareLastActivityID(*newId)) return fail("cannot save the new ID");
}
