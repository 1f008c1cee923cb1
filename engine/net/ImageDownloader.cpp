#include "engine/net/ImageDownloader.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/net/ImageDecoder.h"

namespace engine {

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

struct Transfer {
    RequestId id = 0;
    std::string url;
    std::string body;
    std::size_t cap = 0;
    bool overCap = false;
    CURL* easy = nullptr;
    char error[CURL_ERROR_SIZE] = {};
};

// The cap is counted here, byte by byte as the body arrives: a declared length can be absent
// or a lie, and CURLOPT_MAXFILESIZE only refuses transfers that announce their size.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n > t->cap - t->body.size()) {
        t->overCap = true;
        return 0;  // anything other than n aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

ImageResult outcome(Transfer& t, CURLcode code, const ImageLimits& limits) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    const int http = int(status);
    auto detail = [&] { return std::string(t.error[0] ? t.error : curl_easy_strerror(code)); };

    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED)
        return ImageResult::failure(FetchError::TooLarge, "body over " + std::to_string(t.cap) + " bytes", http);
    switch (code) {
        case CURLE_OK: break;
        case CURLE_HTTP_RETURNED_ERROR:
            return ImageResult::failure(FetchError::HttpStatus, "HTTP " + std::to_string(http), http);
        case CURLE_OPERATION_TIMEDOUT: return ImageResult::failure(FetchError::TimedOut, detail(), http);
        case CURLE_TOO_MANY_REDIRECTS: return ImageResult::failure(FetchError::TooManyRedirects, detail(), http);
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return ImageResult::failure(FetchError::RefusedAddress, detail(), http);
        default: return ImageResult::failure(FetchError::Network, detail(), http);
    }
    // Only a 2xx answer carries the picture; anything else that got this far (a redirect
    // without a location, say) is a failure, not an empty success.
    if (http < 200 || http >= 300)
        return ImageResult::failure(FetchError::HttpStatus, "HTTP " + std::to_string(http), http);
    ImageResult r = decodeImage(t.body, limits);
    r.httpStatus = http;
    return r;
}

}  // namespace

std::string refuseAddress(const std::string& url, std::size_t maxLength) {
    initCurlOnce();
    if (url.empty()) return "empty address";
    if (url.size() > maxLength) return "address longer than " + std::to_string(maxLength) + " characters";
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "address contains a space or control character";
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://"))
        return "only http and https addresses are fetched";
    // Let the same parser that will do the fetch confirm there is a host to talk to.
    CURLU* u = curl_url();
    if (!u) return "out of memory";
    std::string why;
    char* host = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) why = "malformed address";
    else if (curl_url_get(u, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) why = "address without a host";
    curl_free(host);
    curl_url_cleanup(u);
    return why;
}

struct ImageDownloader::Worker {
    explicit Worker(const DownloadSettings& s) : settings(s) {
        initCurlOnce();
        multi = curl_multi_init();
        if (multi) {
            curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, long(std::max(1, settings.maxConnections)));
            thread = std::thread([this] { run(); });
        }
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        if (multi) {
            curl_multi_wakeup(multi);
            if (thread.joinable()) thread.join();
            curl_multi_cleanup(multi);
        }
    }

    void run();
    void start(RequestId id, const std::string& url);
    void end(Transfer& t);
    void configure(Transfer& t);

    const DownloadSettings& settings;
    CURLM* multi = nullptr;
    std::thread thread;

    // Shared with the caller's thread; everything below is guarded by mutex.
    mutable std::mutex mutex;
    bool stopping = false;
    RequestId nextId = 1;
    std::vector<std::pair<RequestId, std::string>> incoming;
    std::vector<RequestId> cancelled;
    std::vector<FinishedDownload> finished;
    std::unordered_set<RequestId> live;  // requested, not yet taken or cancelled

    // The worker's own.
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> transfers;
};

void ImageDownloader::Worker::configure(Transfer& t) {
    CURL* e = t.easy;
    const auto& s = settings;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    // Worker threads must not receive signals; curl would otherwise use SIGALRM for lookups.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A redirect to file:, dict:, gopher: and the like would read local files or talk to
    // services the ad network has no business reaching.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, s.maxRedirects);  // libcurl's own default is unlimited
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, s.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, s.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, s.lowSpeedBytesPerSecond);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, s.lowSpeedSeconds);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.cap));  // early refusal when announced
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);  // stop at a 4xx/5xx header, skip the body
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Loopback never goes through a proxy from the environment.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Grimby");
}

void ImageDownloader::Worker::start(RequestId id, const std::string& url) {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->url = url;
    t->cap = settings.image.maxBytes;
    t->easy = curl_easy_init();
    if (!t->easy || (configure(*t), curl_multi_add_handle(multi, t->easy) != CURLM_OK)) {
        if (t->easy) curl_easy_cleanup(t->easy);
        std::lock_guard lock(mutex);
        if (live.count(id)) finished.push_back({id, url, ImageResult::failure(FetchError::Network, "could not start the transfer")});
        return;
    }
    transfers.emplace(id, std::move(t));
}

void ImageDownloader::Worker::end(Transfer& t) {
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
}

void ImageDownloader::Worker::run() {
    std::vector<std::pair<RequestId, std::string>> toStart;
    std::vector<RequestId> toCancel;
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
            toStart.swap(incoming);
            toCancel.swap(cancelled);
        }
        // Starts before cancels: a request cancelled straight away arrives in the same batch.
        for (auto& [id, url] : toStart) start(id, url);
        for (RequestId id : toCancel) {
            auto it = transfers.find(id);
            if (it == transfers.end()) continue;
            end(*it->second);
            transfers.erase(it);
        }
        toStart.clear();
        toCancel.clear();

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (!t) continue;
            const CURLcode code = msg->data.result;
            // Decoding happens here, off the main thread, before the result is handed over.
            ImageResult result = outcome(*t, code, settings.image);
            end(*t);
            FinishedDownload done{t->id, std::move(t->url), std::move(result)};
            transfers.erase(done.id);
            std::lock_guard lock(mutex);
            if (live.count(done.id)) finished.push_back(std::move(done));
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [id, t] : transfers) end(*t);
    transfers.clear();
}

// The transfer engine (libcurl, its TLS stack and the worker thread) starts with the first
// request: most runs download nothing, and it costs megabytes of resident memory.
ImageDownloader::ImageDownloader(DownloadSettings settings) : settings_(std::move(settings)) {}

ImageDownloader::~ImageDownloader() = default;

RequestId ImageDownloader::request(const std::string& url) {
    if (!worker_) worker_ = std::make_unique<Worker>(settings_);
    std::string why = refuseAddress(url, settings_.maxAddressLength);
    if (why.empty() && !worker_->multi) why = "no transfer engine";
    std::lock_guard lock(worker_->mutex);
    const RequestId id = worker_->nextId++;
    worker_->live.insert(id);
    if (!why.empty()) {
        const FetchError e = worker_->multi ? FetchError::RefusedAddress : FetchError::Network;
        worker_->finished.push_back({id, url, ImageResult::failure(e, why)});
        return id;
    }
    worker_->incoming.emplace_back(id, url);
    curl_multi_wakeup(worker_->multi);
    return id;
}

void ImageDownloader::cancel(RequestId id) {
    if (!worker_) return;
    std::lock_guard lock(worker_->mutex);
    if (!worker_->live.erase(id)) return;
    std::erase_if(worker_->finished, [&](const FinishedDownload& f) { return f.id == id; });
    worker_->cancelled.push_back(id);
    if (worker_->multi) curl_multi_wakeup(worker_->multi);
}

std::vector<FinishedDownload> ImageDownloader::takeFinished() {
    std::vector<FinishedDownload> out;
    if (!worker_) return out;
    std::lock_guard lock(worker_->mutex);
    out.swap(worker_->finished);
    for (auto& f : out) worker_->live.erase(f.id);
    return out;
}

std::size_t ImageDownloader::outstanding() const {
    if (!worker_) return 0;
    std::lock_guard lock(worker_->mutex);
    return worker_->live.size();
}

std::unique_ptr<Downloader> makePlatformDownloader(DownloadSettings settings) {
    return std::make_unique<ImageDownloader>(std::move(settings));
}

}  // namespace engine
