/*
 * Runs image transfers on a fixed set of worker threads that call a Java fetcher through JNI and
 * decode the returned bytes. request() asks Java whether the address is acceptable, then either
 * queues the job or files a failure at once; a worker moves the job from queue to running and at
 * last to finished, where takeFinished() collects it. An id stays in the live set along that whole
 * path, and removing it is how cancel() makes a worker discard its result. One mutex guards all of
 * this shared state, and it is released before calls into Java.
 */
#include "engine/net/jni/JavaDownloader.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_set>

#include "engine/host/jni/JniHost.h"
#include "engine/host/jni/JniString.h"
#include "engine/host/jni/LocalRef.h"
#include "engine/net/ImageDecoder.h"

namespace engine {

// Shared by the downloader and its workers. Each field is read and written only with the mutex
// held.
struct JavaDownloader::State {
    mutable std::mutex mutex;
    std::condition_variable work;
    bool stopping = false;
    RequestId nextId = 1;
    std::deque<std::pair<RequestId, std::string>> queue;
    std::unordered_set<RequestId> live;     // requested, not yet taken or cancelled
    std::unordered_set<RequestId> running;  // in Java now
    std::vector<FinishedDownload> finished;
};

namespace {

struct Fetcher {
    jclass cls = nullptr;
    jmethodID fetch = nullptr, abort = nullptr, refusal = nullptr;
    jfieldID error = nullptr, status = nullptr, reason = nullptr, body = nullptr;
};

// Looked up once; throws HostCallFailed when the app lacks the class (a broken build).
const Fetcher& fetcher(JNIEnv* env) {
    static std::mutex m;
    static Fetcher f;
    std::lock_guard lock(m);
    // cls is set only by the full copy at the end, so a non-null value means every id is present.
    // A failed lookup leaves f empty and the next call tries again.
    if (f.cls) return f;
    Fetcher n;
    n.cls = JniHost::appClass(env, JavaDownloader::kFetcherClass);
    jclass result = JniHost::appClass(env, "com.game.common.ImageFetcher$Result");  // kept by the bridge
    n.fetch = env->GetStaticMethodID(n.cls, "fetch",
                                     "(JLjava/lang/String;IIIIIII)Lcom/game/common/ImageFetcher$Result;");
    // Each lookup runs only if the one before succeeded, because JNI forbids most calls while an
    // exception is pending. A failure anywhere therefore leaves body null, which is the one field
    // the check below needs.
    if (n.fetch) n.abort = env->GetStaticMethodID(n.cls, "abort", "(J)V");
    if (n.abort) n.refusal = env->GetStaticMethodID(n.cls, "refusal", "(Ljava/lang/String;I)Ljava/lang/String;");
    if (n.refusal) n.error = env->GetFieldID(result, "error", "I");
    if (n.error) n.status = env->GetFieldID(result, "status", "I");
    if (n.status) n.reason = env->GetFieldID(result, "reason", "Ljava/lang/String;");
    if (n.reason) n.body = env->GetFieldID(result, "body", "[B");
    if (env->ExceptionCheck() || !n.body) {
        env->ExceptionClear();
        throw HostCallFailed(std::string(JavaDownloader::kFetcherClass) + " lacks fetch, abort or its Result fields");
    }
    f = n;
    return f;
}

// Brings a setting into the range of a Java int: -5 becomes 0, and anything above 2147483647
// becomes 2147483647.
int clampInt(long v) { return int(std::clamp<long>(v, 0, 0x7fffffff)); }

ImageResult fetchOne(JNIEnv* env, RequestId id, const std::string& url, const DownloadSettings& s) {
    const Fetcher& f = fetcher(env);
    // A worker stays in native code between jobs, so its local references would pile up without a
    // frame of their own. Four are created here: the address, the result, its reason and its body.
    if (env->PushLocalFrame(8) != 0) {
        env->ExceptionClear();
        return ImageResult::failure(FetchError::Network, "no room for local references");
    }
    struct PopFrame {
        JNIEnv* env;
        // Runs on every return below, so the references are released on the failure paths too.
        ~PopFrame() { env->PopLocalFrame(nullptr); }
    } pop{env};
    jstring jurl = newJavaString(env, url);
    if (!jurl) {
        env->ExceptionClear();
        return ImageResult::failure(FetchError::Network, "address could not be handed to Java");
    }
    // The byte limit is cut to the int range before the cast to long, which may be only 32 bits
    // wide and would otherwise wrap.
    jobject r = env->CallStaticObjectMethod(
        f.cls, f.fetch, jlong(id), jurl, clampInt(long(std::min<std::size_t>(s.image.maxBytes, 0x7fffffff))),
        clampInt(s.maxRedirects), clampInt(s.connectTimeoutMs), clampInt(s.totalTimeoutMs),
        clampInt(s.lowSpeedBytesPerSecond), clampInt(s.lowSpeedSeconds), clampInt(long(s.maxAddressLength)));
    if (env->ExceptionCheck() || !r) {
        env->ExceptionClear();
        return ImageResult::failure(FetchError::Network, "the Java fetcher failed");
    }
    const int error = env->GetIntField(r, f.error);
    const int status = env->GetIntField(r, f.status);
    const std::string reason = fromJavaString(env, static_cast<jstring>(env->GetObjectField(r, f.reason)));
    if (error != 0) {
        // Java's codes are used directly as FetchError values, so the two numberings must stay in
        // step. Codes beyond Network are reported as Network.
        const FetchError e = error <= int(FetchError::Network) ? FetchError(error) : FetchError::Network;
        return ImageResult::failure(e, reason, status);
    }
    auto body = static_cast<jbyteArray>(env->GetObjectField(r, f.body));
    const jsize n = body ? env->GetArrayLength(body) : 0;
    std::string bytes(std::size_t(n), '\0');
    // Copies the array into our own buffer, so decoding does not depend on the Java object. A null
    // body counts as zero bytes and still goes to the decoder, which decides the result.
    if (n) env->GetByteArrayRegion(body, 0, n, reinterpret_cast<jbyte*>(bytes.data()));
    // Decoded here, on the worker, under the same limits as every download.
    ImageResult decoded = decodeImage(bytes, s.image);
    decoded.httpStatus = status;
    return decoded;
}

void work(std::shared_ptr<JavaDownloader::State> st, DownloadSettings settings) {
    for (;;) {
        std::pair<RequestId, std::string> job;
        {
            std::unique_lock lock(st->mutex);
            // The predicate covers spurious wake-ups and jobs queued while no worker was waiting.
            st->work.wait(lock, [&] { return st->stopping || !st->queue.empty(); });
            // Tested before the queue is touched, so jobs still waiting at shutdown are dropped
            // and not started.
            if (st->stopping) return;
            job = std::move(st->queue.front());
            st->queue.pop_front();
            // Done under the same lock as the pop, so cancel() finds the id either in the queue or
            // in running, with no gap between them.
            st->running.insert(job.first);
        }
        ImageResult result;
        // An exception leaving a thread function would end the process, so it becomes a failed
        // result that is delivered like any other.
        try {
            result = fetchOne(JniHost::threadEnv(), job.first, job.second, settings);
        } catch (const std::exception& e) {
            result = ImageResult::failure(FetchError::Network, e.what());
        }
        std::lock_guard lock(st->mutex);
        st->running.erase(job.first);
        // An id missing from live was cancelled during the transfer, so its result is thrown away
        // here.
        if (st->live.count(job.first) && !st->stopping)
            st->finished.push_back({job.first, std::move(job.second), std::move(result)});
    }
}

// Why the Java side refuses the address before any connection, or empty. Asked at request
// time so that a refusal is known at once, as the desktop's is.
std::string refusalInJava(const std::string& url, std::size_t maxLength) {
    JNIEnv* env = JniHost::threadEnv();
    const Fetcher& f = fetcher(env);
    LocalRef<jstring> jurl(env, newJavaString(env, url));
    if (!jurl) {
        env->ExceptionClear();
        return "address could not be handed to Java";
    }
    LocalRef<jstring> why(env, static_cast<jstring>(env->CallStaticObjectMethod(
                                   f.cls, f.refusal, jurl.get(), clampInt(long(maxLength)))));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "the Java fetcher failed";
    }
    return why ? fromJavaString(env, why.get()) : std::string();
}

void abortInJava(RequestId id) {
    try {
        JNIEnv* env = JniHost::threadEnv();
        const Fetcher& f = fetcher(env);
        env->CallStaticVoidMethod(f.cls, f.abort, jlong(id));
        // A pending exception would upset the next JNI call on this thread, and a failed abort
        // needs no report.
        env->ExceptionClear();
    } catch (const std::exception&) {
        // Without the VM there is nothing under way to stop.
    }
}

}  // namespace

JavaDownloader::JavaDownloader(DownloadSettings settings)
    : settings_(std::move(settings)), state_(std::make_shared<State>()) {
    // At least one worker is started even for a setting of 0 or less; otherwise queued jobs would
    // never run.
    const int n = std::max(1, settings_.maxConnections);
    for (int i = 0; i < n; ++i) workers_.emplace_back(work, state_, settings_);
}

JavaDownloader::~JavaDownloader() {
    std::vector<RequestId> running;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        // The ids are copied so that the aborts can run without the mutex, which the workers need
        // in order to finish and be joined.
        running.assign(state_->running.begin(), state_->running.end());
        state_->work.notify_all();
    }
    for (RequestId id : running) abortInJava(id);
    for (std::thread& t : workers_) t.join();
}

RequestId JavaDownloader::request(const std::string& url) {
    std::string why;
    FetchError error = FetchError::RefusedAddress;
    try {
        // Asked before the lock is taken, so the workers are not held up by a call into Java.
        why = refusalInJava(url, settings_.maxAddressLength);
    } catch (const std::exception& e) {
        why = e.what();
        error = FetchError::Network;
    }
    std::lock_guard lock(state_->mutex);
    const RequestId id = state_->nextId++;
    state_->live.insert(id);
    if (!why.empty()) {
        // A refused address still gets an id and stays live until taken, so callers handle it like
        // a failed transfer.
        state_->finished.push_back({id, url, ImageResult::failure(error, why)});
        return id;
    }
    state_->queue.emplace_back(id, url);
    state_->work.notify_one();
    return id;
}

void JavaDownloader::cancel(RequestId id) {
    bool running = false;
    {
        std::lock_guard lock(state_->mutex);
        // Unknown, already taken and already cancelled ids are not in live, so they end here
        // without touching Java.
        if (!state_->live.erase(id)) return;
        std::erase_if(state_->finished, [&](const FinishedDownload& f) { return f.id == id; });
        std::erase_if(state_->queue, [&](const auto& job) { return job.first == id; });
        running = state_->running.count(id) > 0;
    }
    if (running) abortInJava(id);
}

std::vector<FinishedDownload> JavaDownloader::takeFinished() {
    std::vector<FinishedDownload> out;
    std::lock_guard lock(state_->mutex);
    out.swap(state_->finished);
    // From here on cancel() ignores these ids; the results belong to the caller.
    for (auto& f : out) state_->live.erase(f.id);
    return out;
}

std::size_t JavaDownloader::outstanding() const {
    std::lock_guard lock(state_->mutex);
    // Counts finished results not yet taken as well: one queued, two running and one finished give
    // 4.
    return state_->live.size();
}

}  // namespace engine
