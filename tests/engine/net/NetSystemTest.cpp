// The facility inside the engine: timed sequences that await a download, and pictures read
// from the streaming-assets folder.
#include <filesystem>
#include <fstream>

#include "NetFixture.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

using namespace engine;
using nettest::NetFixture;

namespace {

// Loads into its own "picture" the way an ad panel would, keeping the old one on failure.
struct Loader : Component {
    static void describe(TypeInfo<Loader>&) {}
    int width = -1;  // of the picture shown; -1 none yet
    int resumed = 0;
    std::thread::id thread;
    ImageResult last;
    // The url is taken by value so that the coroutine frame owns its copy. A reference to the
    // caller's temporary would dangle once the sequence suspends.
    Sequence load(std::string url) {
        ImageResult r = co_await engine().system<NetSystem>().fetch(url);
        ++resumed;
        thread = std::this_thread::get_id();
        // The width changes only on success, which keeps the earlier picture after a failure. It
        // is read before r is moved into last.
        if (r.ok()) width = r.image.width;
        last = std::move(r);
    }
    Sequence loadFile(std::string path) {
        ImageResult r = co_await engine().system<NetSystem>().fetchFile(path);
        ++resumed;
        if (r.ok()) width = r.image.width;
        last = std::move(r);
    }
};

// Members are initialised in declaration order, whatever the constructor's list says. The loader
// must therefore stay after e, because make() registers the type and creates the object through
// the engine.
struct InEngine : NetFixture {
    InEngine() : loader(make()) {}
    Loader& make() {
        types.add<Loader>("Loader");
        return e.createObject("Panel").addComponent<Loader>();
    }
    Engine e{types};
    NetSystem& net = e.addSystem<NetSystem>(e, nettest::testSettings());
    Loader& loader;
    void frames() { e.runFrame(1.0 / 60); }
};

// The process id keeps test programs running side by side apart, and the random number separates
// folders within one process. The destructor removes the folder with everything in it.
struct TempDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("grimby_net_" + std::to_string(::getpid()) + "_" + std::to_string(std::rand()));
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string put(const std::string& name, const std::string& bytes) {
        std::string p = (path / name).string();
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before its path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
};

}  // namespace

TEST_F(InEngine, ASequenceResumesOnTheMainThreadWithThePicture) {
    e.runFrame(1.0 / 60);
    e.startSequence(loader, loader.load(server.url("/to-good")));
    // Each step runs a whole engine frame, not just a poll, because that is how the system gets
    // its turn in a real program.
    ASSERT_TRUE(waitUntil([&] { return loader.resumed > 0; }, [&] { frames(); }));
    EXPECT_EQ(loader.resumed, 1);
    EXPECT_EQ(loader.thread, std::this_thread::get_id());
    EXPECT_TRUE(loader.last.ok()) << loader.last.reason;
    EXPECT_EQ(loader.width, 6);
}

TEST_F(InEngine, AFailedDownloadLeavesThePictureAsItWas) {
    LogCapture log(e.log());
    e.runFrame(1.0 / 60);
    e.startSequence(loader, loader.load(server.url("/good.jpg")));
    // The JPEG has to finish before the failing loads start; otherwise a width of 12 would not
    // prove that they left it alone.
    ASSERT_TRUE(waitUntil([&] { return loader.resumed == 1; }, [&] { frames(); }));
    e.startSequence(loader, loader.load(server.url("/truncated.png")));
    e.startSequence(loader, loader.load("file:///etc/passwd"));
    // The counter is at 1 from the JPEG, so 3 means both failures have resumed. Either may finish
    // last, which is why the check on last only asks that it failed.
    ASSERT_TRUE(waitUntil([&] { return loader.resumed == 3; }, [&] { frames(); }));
    EXPECT_EQ(loader.width, 12) << "the JPEG stays";
    EXPECT_FALSE(loader.last.ok());
    EXPECT_EQ(log.count("image download failed"), 2);
}

TEST_F(InEngine, DestroyingTheOwnerMidDownloadCancelsIt) {
    e.runFrame(1.0 / 60);
    e.startSequence(loader, loader.load(server.url("/stall")));
    frames();
    // The server stalls this answer, so the request is certain to be still open when its owner is
    // destroyed.
    EXPECT_EQ(net.outstanding(), 1u);
    e.destroy(loader.object());
    frames();  // removed at the end of this frame
    frames();  // its sequence is dropped here, and with it the download
    // Both counts matter: the system must forget the request and the downloader beneath it must
    // give up the transfer, or a connection would linger for nobody.
    EXPECT_EQ(net.outstanding(), 0u);
    EXPECT_EQ(net.downloader().outstanding(), 0u);
}

TEST_F(InEngine, AwaitingAFileNeedsNoExtraFrame) {
    TempDir dir;
    const std::string path = dir.put("btn.png", nettest::makePng(9, 2));
    e.runFrame(1.0 / 60);
    e.startSequence(loader, loader.loadFile(path));
    // There is no wait here on purpose. The sequence has to run through its await and finish
    // inside startSequence.
    EXPECT_EQ(loader.resumed, 1);
    EXPECT_EQ(loader.width, 9);
}

TEST_F(InEngine, LoadFileReadsOnlyRegularFilesThatDecode) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string path;
        FetchError expected;
    };
    const std::string png = nettest::makePng(3, 3);
    // The oversized file begins with a valid PNG, so its length is the only reason to refuse it.
    // /dev/zero exists and can be opened, but reading it to the end would never finish, so it must
    // be turned down for not being a regular file.
    const Case cases[] = {
        {"good png", dir.put("ok.png", png), FetchError::None},
        {"good jpeg", dir.put("ok.jpg", nettest::makeJpeg(3, 3)), FetchError::None},
        {"missing", (dir.path / "nope.png").string(), FetchError::FileMissing},
        {"a folder", dir.path.string(), FetchError::FileMissing},
        {"a device that never ends", "/dev/zero", FetchError::FileMissing},
        {"not an image", dir.put("notes.png", "just words"), FetchError::NotAnImage},
        {"over the byte cap", dir.put("big.png", png + std::string(9u << 20, '\0')), FetchError::TooLarge},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case makes the line count below belong to this one load.
        LogCapture log(e.log());
        ImageResult r = net.loadFile(c.path);
        EXPECT_EQ(r.error, c.expected) << c.name << ": " << r.reason;
        if (c.expected == FetchError::None) {
            EXPECT_EQ(r.image.width, 3) << c.name;
            EXPECT_TRUE(log.lines().empty()) << c.name;
        } else {
            // Exactly one line is required before index 0 is read: a failure is logged once,
            // neither silently dropped nor repeated.
            ASSERT_EQ(log.lines().size(), 1u) << c.name;
            EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
            EXPECT_NE(log.lines()[0].text.find(c.path), std::string::npos) << log.lines()[0].text;
        }
    }
}
