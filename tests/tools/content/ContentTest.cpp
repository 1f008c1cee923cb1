/*
 * Holds the content generator's output against the committed files and against what a usable
 * picture or sound must be. One generated set, built on first use, feeds the asset comparison, the
 * size limit and the picture and sound checks; the streaming assets are generated apart. The
 * comparison writes the files to a temporary folder, matches the names in both directions and then
 * the bytes. Pictures are decoded with stb_image, sounds with a small reader defined here, and a
 * table gives the expected figures for each. The last tests drive the sample encoder and the file
 * writer directly with small inputs, failures included.
 */
#include "tools/content/ContentGenerator.h"

#include "engine/core/FileIO.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The variable names the folder above assets, as the fallback does. Set but empty counts as not
// set, because an empty path would make this a relative "assets".
fs::path assetsDir() {
    const char* env = std::getenv("GRIMBY_CONTENT");
    return fs::path(env && *env ? env : GRIMBY_CONTENT_FALLBACK) / "assets";
}

// Generated once for the whole program; every test reads the same set.
const std::map<std::string, std::vector<std::uint8_t>>& generated() {
    // A static local is initialised on the first call only, and the map lives until the program
    // ends, so tests may keep references and iterators into it.
    static const auto files = [] {
        std::map<std::string, std::vector<std::uint8_t>> m;
        // The bytes are moved, not copied, into the map. If a path came twice, emplace would keep
        // the first file.
        for (auto& f : tools::generateContent()) m.emplace(f.path, std::move(f.bytes));
        return m;
    }();
    return files;
}

// Paths are relative to the root and use forward slashes, so the sets of two different roots can
// be compared name by name.
std::set<std::string> filesBelow(const fs::path& root) {
    std::set<std::string> out;
    // The directory iterator throws on a folder that doesn't exist; an empty set lets the caller
    // report it instead.
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).generic_string());
    return out;
}

// A folder that lives as long as the object. Process id, random seed and test name keep parallel
// runs and different tests apart. The name is the same throughout one test, so a second TempDir
// alive in that test would wipe the first.
class TempDir {
public:
    TempDir() {
        path_ = fs::temp_directory_path() / ("grimby_content_" + std::to_string(::getpid()) + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that was killed may have left a folder of this name, and its files would
        // show up in the comparison.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        // With an error code remove_all reports a failure instead of throwing; an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// `root` holds exactly `files`, byte for byte: a generator change without regenerated files,
// or output that depends on anything but the code, fails here.
void expectCommitted(const fs::path& root, const std::vector<tools::GeneratedFile>& files) {
    TempDir out;
    // writeContent reports by text, and an empty text means success. A failing ASSERT leaves only
    // this helper, not the test that called it.
    ASSERT_EQ(tools::writeContent(out.path(), files), "");
    const auto committed = filesBelow(root);
    const auto written = filesBelow(out.path());
    // Without this check a missing folder and an empty list of files would pass as equal.
    ASSERT_FALSE(committed.empty()) << "nothing under " << root;
    for (const auto& name : written)
        EXPECT_TRUE(committed.count(name)) << name << " is generated but not committed; run gen_content";
    for (const auto& name : committed)
        EXPECT_TRUE(written.count(name)) << name << " is committed but no longer generated";
    for (const auto& name : written) {
        // Already reported by the first loop, and there is no committed file to read.
        if (!committed.count(name)) continue;
        const auto a = engine::readFile((root / name).string());
        const auto b = engine::readFile((out.path() / name).string());
        // Both reads must have succeeded before the contents are dereferenced below.
        ASSERT_TRUE(a && b) << name;
        EXPECT_TRUE(*a == *b) << name << " differs from the committed file; run gen_content";
    }
}

TEST(GeneratedContent, CommittedAssetsAreReproducedByteForByte) {
    std::vector<tools::GeneratedFile> files;
    // Copies the bytes, since the shared set must stay whole for the other tests.
    for (const auto& [path, bytes] : generated()) files.push_back({path, bytes});
    expectCommitted(assetsDir(), files);
}

// The native ads' button backgrounds, named by the shipped panels' btnbgname.
TEST(GeneratedContent, CommittedStreamingAssetsAreReproducedByteForByte) {
    // The streaming folder lies beside assets, so the path goes up one level first.
    expectCommitted(assetsDir().parent_path() / "streaming", tools::generateStreamingAssets());
}

TEST(GeneratedContent, WholeSetStaysSmall) {
    std::size_t total = 0;
    for (const auto& [path, bytes] : generated()) total += bytes.size();
    // The limit is 5,242,880 bytes, summed over the files as stored; the streaming assets aren't
    // in this set.
    EXPECT_LT(total, 5u * 1024 * 1024);
}

// One expected picture. The path is the key in the generated set, so it is relative to assets, and
// the two flags choose which pixel checks run.
struct Picture {
    const char* path;
    int width, height;
    bool transparentBackground;  // else fully opaque
    bool tiles;                  // a repeating surface
};

// A new picture needs a row here: the test compares the number of rows with the number of
// generated .png files.
const Picture kPictures[] = {
    {"textures/wall.png", 256, 256, false, true},          {"textures/floor.png", 256, 256, false, true},
    {"textures/floor_tile.png", 256, 256, false, true},    {"textures/ceiling.png", 256, 256, false, true},
    {"textures/door.png", 256, 512, false, false},         {"textures/exit_door.png", 256, 512, false, false},
    {"textures/key.png", 256, 256, true, false},           {"textures/grimby.png", 256, 512, true, false},
    {"ui/panel.png", 256, 256, true, false},               {"ui/button.png", 256, 64, true, false},
    {"ui/button_pressed.png", 256, 64, true, false},       {"ui/joystick_bg.png", 256, 256, true, false},
    {"ui/joystick_knob.png", 128, 128, true, false},       {"ui/crosshair.png", 64, 64, true, false},
    {"ui/stamina_bar.png", 256, 64, true, false},          {"ui/stamina_bg.png", 256, 64, true, false},
    {"ui/interact_icon.png", 128, 128, true, false},       {"ui/flashlight_icon.png", 128, 128, true, false},
    {"ui/sprint_icon.png", 128, 128, true, false},         {"ui/pause_icon.png", 128, 128, true, false},
    {"ui/logo.png", 512, 256, true, false},
    // Furniture and the rooms' own surfaces.
    {"textures/wood.png", 128, 128, false, true},          {"textures/fabric.png", 128, 128, false, true},
    {"textures/planks.png", 128, 128, false, true},        {"textures/wall_tile.png", 128, 128, false, true},
    {"textures/wall_stripes.png", 128, 128, false, true},  {"textures/wall_plaster.png", 128, 128, false, true},
    {"textures/carpet.png", 128, 128, false, true},        {"textures/painting_1.png", 128, 128, false, false},
    {"textures/painting_2.png", 128, 128, false, false},   {"textures/painting_3.png", 128, 128, false, false},
    {"textures/ceiling_beams.png", 128, 128, false, true}, {"textures/ceiling_panels.png", 128, 128, false, true},
    {"textures/ceiling_stars.png", 128, 128, false, true},
    // Chinese versions of interface pictures, same names and sizes.
    {"chinese/Textures/pause_icon.png", 128, 128, true, false},
    {"chinese/Textures/LevelIcon/interact_icon.png", 128, 128, true, false},
    {"chinese/UI 2.0/sprint_icon.png", 128, 128, true, false},
    {"chinese/UI 2.0/2.0/button.png", 256, 64, true, false},
    {"chinese/UI 2.0/2.0/button_pressed.png", 256, 64, true, false},
    {"chinese/UI 2.0/2.0/panel.png", 256, 256, true, false},
    {"chinese/UI 2.0/2.0/logo.png", 512, 256, true, false},
};

// v & (v - 1) clears the lowest set bit, so only a power of two gives 0: 256 & 255 is 0, but 192 &
// 191 is 128. Within the range that leaves 64, 128, 256 and 512.
bool powerOfTwoInRange(int v) { return v >= 64 && v <= 512 && (v & (v - 1)) == 0; }

TEST(GeneratedContent, PicturesDecodeWithTheirSizesAndBackgrounds) {
    std::size_t pngs = 0;
    for (const auto& [path, bytes] : generated()) pngs += path.ends_with(".png");
    EXPECT_EQ(pngs, std::size(kPictures)) << "a picture without a row in this table";

    for (const Picture& pic : kPictures) {
        SCOPED_TRACE(pic.path);
        const auto it = generated().find(pic.path);
        ASSERT_NE(it, generated().end());
        int w = 0, h = 0, channels = 0;
        // The final 4 makes stb_image deliver four bytes a pixel whatever the file holds, while
        // channels still gets the file's own number. The pixel arithmetic below relies on the
        // first, the check for 4 on the second.
        stbi_uc* px = stbi_load_from_memory(it->second.data(), static_cast<int>(it->second.size()), &w, &h, &channels, 4);
        ASSERT_NE(px, nullptr) << stbi_failure_reason();
        EXPECT_EQ(channels, 4);
        EXPECT_EQ(w, pic.width);
        EXPECT_EQ(h, pic.height);
        EXPECT_TRUE(powerOfTwoInRange(w) && powerOfTwoInRange(h));

        // Rows follow each other without gaps and alpha is the fourth byte. In a picture 256 wide,
        // pixel (1, 2) has its alpha at (2 * 256 + 1) * 4 + 3 = 2055.
        auto alpha = [&](int x, int y) { return px[(std::size_t(y) * w + x) * 4 + 3]; };
        std::size_t opaque = 0, clear = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // A comparison adds 0 or 1. Half-transparent pixels land in neither count.
                opaque += alpha(x, y) == 255;
                clear += alpha(x, y) == 0;
            }
        const std::size_t all = std::size_t(w) * h;
        if (pic.transparentBackground) {
            EXPECT_EQ(alpha(0, 0), 0);
            EXPECT_EQ(alpha(w - 1, h - 1), 0);
            // all - clear counts the pixels with any alpha at all, and more than a fiftieth is
            // asked for: of 16384 pixels in a 128 by 128 picture, at least 328.
            EXPECT_GT(all - clear, all / 50) << "almost nothing drawn";
        } else {
            EXPECT_EQ(opaque, all);
        }

        if (pic.tiles) {
            // Across the wrap-around seam the picture must change no more than between any
            // two neighbouring columns or rows inside it.
            auto diff = [&](int x0, int y0, int x1, int y1) {
                int s = 0;
                for (int c = 0; c < 3; ++c)
                    s += std::abs(int(px[(std::size_t(y0) * w + x0) * 4 + c]) - int(px[(std::size_t(y1) * w + x1) * 4 + c]));
                return s;
            };
            double seamX = 0, insideX = 0, seamY = 0, insideY = 0;
            for (int y = 0; y < h; ++y) {
                // The last column is compared with the first, as they meet when the surface
                // repeats; the two middle columns stand for the inside.
                seamX += diff(w - 1, y, 0, y);
                insideX += diff(w / 2 - 1, y, w / 2, y);
            }
            for (int x = 0; x < w; ++x) {
                seamY += diff(x, h - 1, x, 0);
                insideY += diff(x, h / 2 - 1, x, h / 2);
            }
            // The seam may be three times as rough as the middle, plus 6 a row over the three
            // colours together. That allowance, 1536 for 256 rows, keeps a picture with a nearly
            // flat middle from failing on slight noise.
            EXPECT_LT(seamX, 3 * insideX + 6.0 * h) << "left and right edges do not meet";
            EXPECT_LT(seamY, 3 * insideY + 6.0 * w) << "top and bottom edges do not meet";
        }
        // No ASSERT stands between the successful decode and this call, since it would return
        // early and leak the pixels.
        stbi_image_free(px);
    }
}

// What readWav found. An empty error means no complaint; some errors leave the other fields filled
// in, so tests check it first.
struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
    std::string error;
};

// Reads n bytes, at most 4, lowest first: 0x22 0x56 gives 0x5622 = 22050. The caller must make
// sure that they lie inside b.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint32_t(b[at + i]) << (8 * i);
    return v;
}

// A reader written from the file format, not from the writer, so the two check each other.
Wav readWav(const std::vector<std::uint8_t>& b) {
    Wav w;
    // The size is tested first, so the comparisons never read past a short input.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        w.error = "not RIFF/WAVE";
        return w;
    }
    // The stored size leaves out the first 8 bytes of the file, so a file of 56 bytes stores 48.
    // Reading goes on after a mismatch, and the error stays set.
    if (le(b, 4, 4) + 8 != b.size()) w.error = "RIFF size does not match the file";
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = le(b, at + 4, 4);
        // Checked before the body is used, so the sample loop below stays inside b.
        if (at + 8 + size > b.size()) {
            w.error = "chunk runs past the end";
            return w;
        }
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            w.format = le(b, at + 8, 2);
            w.channels = le(b, at + 10, 2);
            w.rate = le(b, at + 12, 4);
            w.bits = le(b, at + 22, 2);
            // Bytes a second must follow from the other fields: 22050 * 1 * 16 / 8 = 44100.
            if (le(b, at + 16, 4) != std::uint32_t(w.rate * w.channels * w.bits / 8)) w.error = "byte rate inconsistent";
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // The cast restores the sign: 0x8001 becomes -32767. An odd last byte is left out by
            // the i + 1 bound.
            for (std::size_t i = 0; i + 1 < size; i += 2) w.samples.push_back(static_cast<std::int16_t>(le(b, at + 8 + i, 2)));
        }
        // Chunks start at even offsets, so an odd body is followed by a padding byte: a size of 5
        // advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return w;
}

struct SoundCase {
    const char* name;
    double minSeconds, maxSeconds;
};

// Equal limits ask for an exact length: the drone must have 220500 samples. As with the pictures,
// each new sound needs its row.
const SoundCase kSounds[] = {
    {"footstep_wood_1", 0.1, 0.5},     {"footstep_wood_2", 0.1, 0.5},     {"footstep_wood_3", 0.1, 0.5},
    {"footstep_wood_4", 0.1, 0.5},     {"footstep_concrete_1", 0.1, 0.5}, {"footstep_concrete_2", 0.1, 0.5},
    {"footstep_concrete_3", 0.1, 0.5}, {"footstep_concrete_4", 0.1, 0.5}, {"footstep_carpet_1", 0.1, 0.5},
    {"footstep_carpet_2", 0.1, 0.5},   {"footstep_carpet_3", 0.1, 0.5},   {"footstep_carpet_4", 0.1, 0.5},
    {"key_pickup", 0.3, 1.5},          {"door_open", 1.0, 3.0},           {"flashlight_on", 0.05, 0.3},
    {"flashlight_off", 0.05, 0.3},     {"land", 0.2, 1.0},                {"jump", 0.15, 1.0},
    {"ambient_drone", 10.0, 10.0},     {"grimby_step_1", 0.3, 1.0},       {"grimby_step_2", 0.3, 1.0},
    {"chase_sting", 1.5, 4.0},         {"heartbeat", 0.6, 1.2},           {"grimby_scream", 0.8, 2.0},
};

TEST(GeneratedContent, SoundsAreMonoPcmAtTheGameRateAndAudible) {
    std::size_t wavs = 0;
    for (const auto& [path, bytes] : generated()) wavs += path.ends_with(".wav");
    EXPECT_EQ(wavs, std::size(kSounds)) << "a sound without a row in this table";

    for (const SoundCase& sc : kSounds) {
        SCOPED_TRACE(sc.name);
        const auto it = generated().find(std::string("sounds/") + sc.name + ".wav");
        ASSERT_NE(it, generated().end());
        const Wav w = readWav(it->second);
        EXPECT_EQ(w.error, "");
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 22050);
        EXPECT_EQ(w.bits, 16);
        const double seconds = double(w.samples.size()) / 22050;
        // The tiny margin keeps rounding in the division from failing a sound that lies exactly on
        // a limit.
        EXPECT_GE(seconds, sc.minSeconds - 1e-9);
        EXPECT_LE(seconds, sc.maxSeconds + 1e-9);
        int peak = 0;
        for (auto s : w.samples) peak = std::max(peak, std::abs(int(s)));
        // The loudest sample must exceed 10922 and stay below 32767. The encoder clamps to full
        // scale, so a sample that reaches it counts as cut off.
        EXPECT_GT(peak, 32767 / 3) << "too quiet";
        EXPECT_LT(peak, 32767) << "clipped";
    }
}

TEST(GeneratedContent, VariantsOfOneSoundDiffer) {
    for (const char* surface : {"wood", "concrete", "carpet"}) {
        // A set keeps equal files once, so two identical variants would leave fewer than four.
        std::set<std::vector<std::uint8_t>> distinct;
        for (int v = 1; v <= 4; ++v)
            distinct.insert(generated().at(std::string("sounds/footstep_") + surface + "_" + std::to_string(v) + ".wav"));
        EXPECT_EQ(distinct.size(), 4u) << surface;
    }
    EXPECT_NE(generated().at("sounds/grimby_step_1.wav"), generated().at("sounds/grimby_step_2.wav"));
    EXPECT_NE(generated().at("sounds/flashlight_on.wav"), generated().at("sounds/flashlight_off.wav"));
}

// The game restarts the heartbeat at each beat, as often as every 0.4 s when Grimby is near: a
// beat still sounding then would be cut off with a click.
TEST(GeneratedContent, TheHeartbeatIsOverBeforeItsQuickestRestart) {
    const Wav w = readWav(generated().at("sounds/heartbeat.wav"));
    const std::size_t restart = std::size_t(0.4 * 22050);
    // A shorter file would have nothing after the restart point, and the silence check below would
    // pass without testing anything.
    ASSERT_GT(w.samples.size(), restart);
    int peakBefore = 0, peakAfter = 0;
    for (std::size_t i = 0; i < w.samples.size(); ++i) {
        int& peak = i < restart ? peakBefore : peakAfter;
        peak = std::max(peak, std::abs(int(w.samples[i])));
    }
    EXPECT_GT(peakBefore, 32767 / 3);
    // Every sample from index 8820 on, which is 0.4 s, must be exactly zero, not just quiet.
    EXPECT_EQ(peakAfter, 0);
}

TEST(GeneratedContent, LoopsWithoutAJump) {
    for (const char* loop : {"sounds/ambient_drone.wav", "sounds/heartbeat.wav"}) {
        SCOPED_TRACE(loop);
        const Wav w = readWav(generated().at(loop));
        // front and back below need samples to exist, and the largest step needs neighbours to
        // compare.
        ASSERT_GT(w.samples.size(), 2u);
        // Stepping from the last sample back to the first must look like any other step.
        long largestStep = 0;
        for (std::size_t i = 1; i < w.samples.size(); ++i) largestStep = std::max(largestStep, std::labs(long(w.samples[i]) - w.samples[i - 1]));
        const long seam = std::labs(long(w.samples.front()) - w.samples.back());
        EXPECT_LE(seam, largestStep);
    }
}

// 0.5 * 32767 = 16383.5 must come out as 16384, where plain truncation would give 16383. 2.5 and
// -7.0 are clamped to full scale, which is the same size on both sides: -1.0 gives -32767, not
// -32768.
TEST(ContentWriter, EncodesSamplesClampedAndRounded) {
    const Wav w = readWav(tools::encodeWav({0.0, 1.0, -1.0, 2.5, -7.0, 0.5}));
    EXPECT_EQ(w.error, "");
    const std::vector<std::int16_t> expected{0, 32767, -32767, 32767, -32767, 16384};
    EXPECT_EQ(w.samples, expected);
    EXPECT_EQ(readWav(tools::encodeWav({})).samples.size(), 0u);
}

TEST(ContentWriter, ReportsFailuresInsteadOfWritingPartialFiles) {
    TempDir out;
    // A file where a folder must go.
    ASSERT_TRUE(engine::writeFileAtomically((out.path() / "sounds").string(), "x"));
    const std::string blocked = tools::writeContent(out.path(), {{"sounds/a.wav", {1, 2, 3}}});
    EXPECT_NE(blocked, "");
    // The file that stood in the way must keep its content after the failed write.
    EXPECT_EQ(engine::readFile((out.path() / "sounds").string()), std::optional<std::string>("x"));

    // A file without bytes counts as a failure: the message names its path, and nothing is left on
    // disk under that name.
    const std::string empty = tools::writeContent(out.path(), {{"ui/empty.png", {}}});
    EXPECT_NE(empty.find("ui/empty.png"), std::string::npos) << empty;
    EXPECT_FALSE(fs::exists(out.path() / "ui" / "empty.png"));
}

} // namespace
