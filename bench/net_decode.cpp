// Decoding cost of ad-sized pictures, and what an idle download facility costs a frame.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/net/ImageDecoder.h"
#include "engine/net/NetSystem.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

void append(void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
}

// A gradient with some noise, so the encoders cannot shrink it to nothing.
std::string encode(bool png, int w, int h) {
    std::vector<unsigned char> p(size_t(w) * size_t(h) * 4);
    unsigned seed = 7;
    for (size_t i = 0; i < p.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        p[i] = static_cast<unsigned char>((i / 4 % size_t(w)) + (seed >> 28));
    }
    std::string out;
    if (png) stbi_write_png_to_func(append, &out, w, h, 4, p.data(), w * 4);
    else stbi_write_jpg_to_func(append, &out, w, h, 4, p.data(), 85);
    return out;
}

void decode(benchmark::State& state, bool png) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const std::string bytes = encode(png, w, h);
    for (auto _ : state) {
        engine::ImageResult r = engine::decodeImage(bytes);
        if (!r.ok()) state.SkipWithError(r.reason.c_str());
        benchmark::DoNotOptimize(r.image.rgba.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
    state.counters["encoded_KiB"] = double(bytes.size()) / 1024.0;
}

void BM_DecodePng(benchmark::State& s) { decode(s, true); }
void BM_DecodeJpeg(benchmark::State& s) { decode(s, false); }
BENCHMARK(BM_DecodePng)->Args({128, 128})->Args({720, 1280})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeJpeg)->Args({128, 128})->Args({720, 1280})->Unit(benchmark::kMicrosecond);

// A claim of a huge picture is refused from the header alone.
void BM_RefuseOversizedClaim(benchmark::State& state) {
    std::string png = encode(true, 8, 8);
    for (int i = 0; i < 4; ++i) png[16 + i] = char(5000u >> (24 - 8 * i));
    for (auto _ : state) benchmark::DoNotOptimize(engine::decodeImage(png).error);
}
BENCHMARK(BM_RefuseOversizedClaim);

// poll() with one download outstanding and nothing finished: the per-frame cost.
void BM_PollWhileWaiting(benchmark::State& state) {
    // A loopback socket that listens but never answers keeps the request outstanding.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 4);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);

    engine::TypeRegistry types;
    engine::registerCoreTypes(types);
    engine::Engine e(types);
    engine::NetSystem net(e);
    net.download("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/none.png",
                 [](const engine::ImageResult&) {});
    for (auto _ : state) net.poll();
    if (net.outstanding() != 1) state.SkipWithError("the request ended early");
    ::close(fd);
}
BENCHMARK(BM_PollWhileWaiting);

}  // namespace
