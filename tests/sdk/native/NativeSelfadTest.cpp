// The native self-ad panel: placement rectangles, requests, the description, which panel shows,
// clicks, and pictures downloaded from a loopback server this test starts.
#include "localisation/manager/LocFixture.h"

#include <chrono>
#include <functional>
#include <thread>

#include "TestImages.h"
#include "TestServer.h"
#include "engine/core/FileIO.h"
#include "engine/net/NetSystem.h"
#include "engine/ui/Canvas.h"

using sdk::NativeAdDescription;
using sdk::Native_Selfad;

namespace loctest {
namespace {

// ---- the description ----

TEST(NativeAdDescriptionParse, ReadsTheWholeTextWhateverIsWrongWithIt) {
    // Values are compared as a map, so the order of the entries does not matter; problems are
    // compared in order and word for word.
    struct Case {
        const char* text;
        std::map<std::string, std::string> values;
        std::vector<std::string> problems;
    };
    // Semicolons separate entries, and empty ones are ignored. The key ends at the first comma and
    // the value at the next, so "clickBnText,Go,extra" yields "Go". An entry with an empty key,
    // such as ",orphan", is dropped without a problem. The ending ".short.webp" is cut from the
    // image address as often as it repeats, leaving "a" in the fifth case, but "x.short.webp.png"
    // stays whole because it ends otherwise. A repeated key keeps its first value.
    const Case cases[] = {
        {"clickBnText,Go;logo,L;img,I;icon,C", {{"clickBnText", "Go"}, {"logo", "L"}, {"img", "I"}, {"icon", "C"}}, {}},
        {"clickBnText,Go;logo,L;img,I;icon,C;", {{"clickBnText", "Go"}, {"logo", "L"}, {"img", "I"}, {"icon", "C"}}, {}},
        {"clickBnText,;logo,;img,;icon,;;", {{"clickBnText", ""}, {"logo", ""}, {"img", ""}, {"icon", ""}}, {}},
        {"clickBnText,Go,extra;logo,L;img,http://a/b.jpg.short.webp;icon,x.short.webp.png;,orphan",
         {{"clickBnText", "Go"}, {"logo", "L"}, {"img", "http://a/b.jpg"}, {"icon", "x.short.webp.png"}}, {}},
        {"img,a.short.webp.short.webp;logo,;icon,;clickBnText,", {{"img", "a"}, {"logo", ""}, {"icon", ""}, {"clickBnText", ""}}, {}},
        {"clickBnText,Go;logo;img,I;icon,C", {{"clickBnText", "Go"}, {"img", "I"}, {"icon", "C"}},
         {"entry without a comma: \"logo\"", "missing key logo"}},
        {"clickBnText,First;clickBnText,Second;logo,L;img,I;icon,C",
         {{"clickBnText", "First"}, {"logo", "L"}, {"img", "I"}, {"icon", "C"}}, {"repeated key clickBnText (first value kept)"}},
        {"clickBnText,Go", {{"clickBnText", "Go"}}, {"missing key logo", "missing key img", "missing key icon"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NativeAdDescription d = NativeAdDescription::parse(c.text);
        EXPECT_EQ(d.values, c.values);
        EXPECT_EQ(d.problems, c.problems);
    }
    // get returns an empty string for an absent key, just as for an empty value; only `problems`
    // tells the two apart.
    EXPECT_EQ(NativeAdDescription::parse("clickBnText,Go").get("img"), "");
}

// ---- the panel ----

class NativeAd : public LocWorld {
protected:
    // The server has two good pictures of different sizes, so a test can tell which one was
    // loaded, and two kinds of failure: a 404, and a successful reply whose PNG stops after 40
    // bytes and cannot be decoded.
    NativeAd()
        : server({{"/good.png", {200, nettest::makePng(6, 4), {"Content-Type: image/png"}}},
                  {"/logo.png", {200, nettest::makePng(3, 2)}},
                  {"/missing.png", {404, "not here"}},
                  {"/truncated.png", {200, nettest::makePng(6, 4).substr(0, 40)}}}) {
        // Both limits are far below the 20 seconds that until() allows, so a stalled transfer ends
        // as a failed download before the wait gives up.
        engine::DownloadSettings s;
        s.connectTimeoutMs = 2000;
        s.totalTimeoutMs = 4000;
        e.addSystem<engine::NetSystem>(e, s);
        fs::create_directories(e.config().streamingAssetsDir);
        // The name matches the btnbgname that panel() sets, and the width of 8 is how the
        // placement test recognises the picture. It has to exist before a panel loads it.
        engine::writeFileAtomically(e.config().streamingAssetsDir + "/btn_bg.png", nettest::makePng(8, 8));
        canvas = &e.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        auto& scaler = canvas->addComponent<engine::CanvasScaler>();
        scaler.scaleFactor = 2;  // 1280 × 720 pixels, 640 × 360 canvas units
    }

    struct Panel {
        Native_Selfad* ad;
        engine::SceneObject* obj;
        engine::SceneObject* bgObj;
        engine::Image* bg;
        engine::Image* logo;
        engine::Text* caption;
        engine::Image* button;
    };

    // A panel below the canvas; its ad image 100 × 50 units at the centre, a button below it.
    Panel panel(const std::string& name, bool withButton = true) {
        // Value-initialised, so `button` stays null for a panel built without one.
        Panel p{};
        p.obj = &e.createObject(name, canvas);
        p.obj->addComponent<engine::RectTransform>();
        p.bgObj = &e.createObject("bg", p.obj);
        auto& rect = p.bgObj->addComponent<engine::RectTransform>();
        rect.sizeDelta = {100, 50};
        p.bg = &p.bgObj->addComponent<engine::Image>();
        p.logo = &e.createObject("logo", p.bgObj).addComponent<engine::Image>();
        p.caption = &e.createObject("caption", p.bgObj).addComponent<engine::Text>();
        if (withButton) {
            engine::SceneObject& b = e.createObject("btn", p.obj);
            auto& br = b.addComponent<engine::RectTransform>();
            br.sizeDelta = {40, 20};
            br.anchoredPosition = {0, -60};
            p.button = &b.addComponent<engine::Image>();
        }
        p.ad = &p.obj->addComponent<Native_Selfad>();
        // The references are filled in before the caller runs a frame, so the panel's first update
        // already finds them.
        p.ad->bg = p.bg;
        p.ad->logo = p.logo;
        p.ad->adtext = p.caption;
        if (withButton) p.ad->clickBtn = &p.button->object();
        // Position id and index come back in the request text: panel "A" sends "A-pos" first and 4
        // last.
        p.ad->posid = name + "-pos";
        p.ad->adIndex = 4;
        p.ad->btnbgname = "btn_bg";
        return p;
    }

    // Plays the host's reply and runs the frame that delivers it. Caption and visibility can be
    // checked straight after, but pictures need downloadsDone() first.
    void answer(const std::string& description) {
        e.messages().post({"ADManager", "onRetrurnBtnStr", description});
        e.runFrame(1.0 / 60);
    }

    // Leaves out the other host calls, so the size of the result is the number of times panels
    // asked for an ad.
    std::vector<engine::RecordingHost::Call> requests() const {
        std::vector<engine::RecordingHost::Call> out;
        for (auto& c : host.calls())
            if (c.method == "showNativeImage_selfId") out.push_back(c);
        return out;
    }

    // Runs frames until `done` holds; false after a generous bound (a broken test, not a timing).
    bool until(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Keeps the engine stepping while it waits; the short sleep gives the transfers time
            // without spinning.
            e.runFrame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Once nothing is outstanding one more frame runs, so that the last result has reached its
    // panel. If the wait times out, that frame is skipped and the result is false.
    bool downloadsDone() {
        return until([&] { return e.system<engine::NetSystem>().outstanding() == 0; }) && (e.runFrame(1.0 / 60), true);
    }

    // Names all four keys, so arguments left out become empty values rather than missing keys and
    // no problem is reported.
    std::string describeAd(const std::string& img, const std::string& icon = "", const std::string& logo = "") {
        return "clickBnText,Install;logo," + logo + ";img," + img + ";icon," + icon + ";";
    }

    nettest::TestServer server;
    engine::SceneObject* canvas = nullptr;
};

// The ad image: 100 × 50 units at the centre of the interface, two pixels a unit; the button
// 40 × 20 units, its centre 60 units below.
class NativeAdPlacement : public NativeAd {
protected:
    // Follows one panel through its delay. After 0.005 s it must have hidden its image but sent
    // nothing; after 0.015 s in total, past the hundredth of a second, exactly one request must be
    // out.
    void expectPlacement(bool banner, const char* canvasSize, const std::string& adRect, const std::string& request) {
        start(true);
        if (!banner) sdk::ADManager::_instance->hideBanner();
        Panel p = panel("A");
        e.runFrame(0.005);
        EXPECT_FALSE(p.bgObj->activeSelf()) << "hidden until a description arrives";
        EXPECT_TRUE(requests().empty());
        EXPECT_TRUE(log.contains(canvasSize));
        e.runFrame(0.01);
        // Fatal, because the next line reads the first request.
        ASSERT_EQ(requests().size(), 1u);
        EXPECT_EQ(requests()[0].text(), request);
        EXPECT_EQ(p.ad->lastAdRect(), adRect);
        EXPECT_TRUE(log.contains("1280,720"));
        ASSERT_TRUE(p.button->sprite) << "the button background from the streaming-assets folder";
        EXPECT_EQ(p.button->sprite->rect.width, 8);
    }
};

// Rectangles are left;top;width;height, with y counted downwards. The centre is at pixel 640,360
// and the ad is 200 × 100 pixels, giving 540;310. The button's centre lies 120 pixels lower at
// 480, and half its 80 × 40 size takes it to 600;460.
TEST_F(NativeAdPlacement, RequestSendsPlacementRectanglesInScreenPixelsAfterAHundredthOfASecond) {
    expectPlacement(false, "640:360", "540;310;200;100", "showNativeImage_selfId A-pos|540;310;200;100|600;460;80;40;btn_bg|4");
}

// The canvas loses 50 units and becomes 640:310, so its centre is 310 pixels from the top. The ad
// then starts at 310 − 50 = 260 and the button at 310 + 120 − 20 = 410, both 50 less than without
// the banner.
TEST_F(NativeAdPlacement, WithTheBannerShownThePanelIsPlacedWhereItIsDrawnAboveIt) {
    // The banner's 100 pixels at the bottom lift the interface's centre by 50.
    expectPlacement(true, "640:310", "540;260;200;100", "showNativeImage_selfId A-pos|540;260;200;100|600;410;80;40;btn_bg|4");
}

// The button field is sent empty, without even the background's name, but keeps its place: hence
// the two bars before the index.
TEST_F(NativeAd, APanelWithoutAButtonSendsNoButtonRectangle) {
    start(true);
    sdk::ADManager::_instance->hideBanner();
    Panel p = panel("A", false);
    run(0.1);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].text(), "showNativeImage_selfId A-pos|540;310;200;100||4");
    EXPECT_TRUE(log.contains("btnstr=null"));
    (void)p;
}

// The image is hidden at start and, with no description coming, must stay hidden even after the
// request delay has passed.
TEST_F(NativeAd, ChannelZeroNeverAsksTheHostNorShowsAnAd) {
    start(true, false, 0);
    Panel p = panel("A");
    run(0.1);
    EXPECT_TRUE(requests().empty());
    EXPECT_FALSE(p.bgObj->activeSelf());
}

// The bridge holds one receiver, so B's request takes the place of A's while the answer is still
// due. A gets neither the image nor the caption.
TEST_F(NativeAd, TwoPanelsAskingBeforeTheAnswerLeaveItToTheLaterOne) {
    start(true);
    Panel a = panel("A");
    run(0.05);
    Panel b = panel("B");
    run(0.05);
    ASSERT_EQ(requests().size(), 2u);
    answer(describeAd(""));
    EXPECT_FALSE(a.bgObj->activeSelf());
    EXPECT_TRUE(b.bgObj->activeSelf());
    EXPECT_EQ(b.caption->text, "Install");
    EXPECT_EQ(a.caption->text, "");
}

TEST_F(NativeAd, AnAnswerForOnePanelHidesTheOtherAndAClickHidesAndReports) {
    start(true);
    Panel a = panel("A");
    run(0.05);
    answer(describeAd(""));
    EXPECT_TRUE(a.bgObj->activeSelf());
    // B asks only after A has been answered, so A is visible at this point and has to be hidden by
    // B's answer.
    Panel b = panel("B");
    run(0.05);
    answer(describeAd(""));
    EXPECT_TRUE(b.bgObj->activeSelf());
    EXPECT_FALSE(a.bgObj->activeSelf());

    // No frame follows the click: the hiding and the report to the host both happen within the
    // call.
    b.ad->onAdClick();
    EXPECT_FALSE(b.bgObj->activeSelf());
    EXPECT_EQ(host.count("nativeImageBtnClicked_self"), 1);
}

TEST_F(NativeAd, GonePanelsAreSkippedAndAnAnswerForAGonePanelIsDropped) {
    start(true);
    Panel a = panel("A");
    run(0.05);
    answer(describeAd(""));
    Panel b = panel("B");
    run(0.05);
    // The frames after each destroy let the removal finish, so that the next answer meets a panel
    // that is really gone.
    e.destroy(*a.obj);
    run(0.05);
    answer(describeAd(""));  // walks the registry past A's entry
    EXPECT_TRUE(b.bgObj->activeSelf());
    e.destroy(*b.obj);
    run(0.05);
    // A count rather than zero, so that errors logged earlier do not matter; only the answer for
    // the vanished panel must add none.
    const int before = errors();
    answer(describeAd(""));  // the receiver's panel has gone
    EXPECT_EQ(errors(), before);
}

// An empty answer is an ordinary reply from the host. It must leave the image hidden as it was,
// not show an empty panel.
TEST_F(NativeAd, EmptyOrMissingDescriptionsShowNothing) {
    start(true);
    Panel p = panel("A");
    run(0.05);
    answer("");
    EXPECT_FALSE(p.bgObj->activeSelf());
}

TEST_F(NativeAd, EnablingAgainHidesTheAdAndAsksAgainAlsoWhilePaused) {
    start(true);
    Panel p = panel("A");
    run(0.05);
    answer(describeAd(""));
    // With game time stopped, the second request can only come if the delay counts unscaled time.
    e.clock().setTimeScale(0);
    p.obj->setActive(false);
    e.runFrame(0.05);
    p.obj->setActive(true);
    // Half the delay: the old ad must already be hidden although the new request is not yet due.
    e.runFrame(0.005);
    EXPECT_FALSE(p.bgObj->activeSelf());
    e.runFrame(0.01);
    EXPECT_EQ(requests().size(), 2u);
}

TEST_F(NativeAd, SwitchedOffAndOnWithinOneFrameThePanelHidesItsAdAndAsksAgain) {
    // Scenes refresh a panel that way; every change reaches the panel.
    start(true);
    Panel p = panel("A");
    run(0.05);
    answer(describeAd(""));
    ASSERT_TRUE(p.bgObj->activeSelf());
    // No frame runs between the two calls, so the panel ends the frame in the state it began in.
    // Comparing states once per frame would miss the change.
    p.obj->setActive(false);
    p.obj->setActive(true);
    e.runFrame(0.005);
    EXPECT_FALSE(p.bgObj->activeSelf());
    e.runFrame(0.01);
    EXPECT_EQ(requests().size(), 2u);
}

TEST_F(NativeAd, ABadDescriptionStillReplacesThePreviousAdAndIsLoggedOnce) {
    start(true);
    Panel p = panel("A");
    run(0.05);
    answer(describeAd("", "", ""));
    // A marker, so the later check shows that the faulty description replaced the caption.
    p.caption->text = "Old caption";
    log.clear();
    // Three faults at once: a repeated key, an entry without a comma and no icon. The image
    // address stands last, so it is found only if reading goes on past them.
    answer("clickBnText,New;clickBnText,Again;logo;img," + server.url("/good.png"));
    EXPECT_EQ(p.caption->text, "New");
    ASSERT_TRUE(downloadsDone());
    ASSERT_TRUE(p.bg->sprite) << "the image was loaded despite the faults before it";
    int lines = 0;
    for (auto& l : log.lines())
        if (l.text.starts_with("native ad description: ")) {
            ++lines;
            EXPECT_NE(l.text.find("repeated key clickBnText"), std::string::npos) << l.text;
            EXPECT_NE(l.text.find("entry without a comma: \"logo\""), std::string::npos) << l.text;
            EXPECT_NE(l.text.find("missing key icon"), std::string::npos) << l.text;
        }
    // All three problems share one line, which keeps a bad description from filling the log.
    EXPECT_EQ(lines, 1);
}

TEST_F(NativeAd, PicturesComeFromTheImageAddressOrElseTheIcon) {
    start(true);
    Panel p = panel("A");
    run(0.05);
    // The image address is empty, so the picture must come from the icon address; the logo is
    // fetched separately.
    answer(describeAd("", server.url("/good.png"), server.url("/logo.png")));
    EXPECT_TRUE(log.contains("icon:" + server.url("/good.png")));
    ASSERT_TRUE(downloadsDone());
    ASSERT_TRUE(p.bg->sprite);
    EXPECT_EQ(p.bg->sprite->rect, (engine::Rect{0, 0, 6, 4}));
    EXPECT_EQ(p.bg->sprite->pivot, (engine::Vec2{0.5f, 0.5f}));
    // Four bytes for each pixel: 6 × 4 × 4 = 96.
    EXPECT_EQ(p.bg->sprite->texture->pixels.size(), 6u * 4 * 4);
    ASSERT_TRUE(p.logo->sprite);
    EXPECT_EQ(p.logo->sprite->rect.width, 3);

    // Both empty: only the caption and the logo change.
    engine::SpritePtr shown = p.bg->sprite;
    // With neither address given there is nothing to load, so the sprite must still be the same
    // object, not a reloaded copy.
    answer("clickBnText,Other;logo,;img,;icon,;");
    ASSERT_TRUE(downloadsDone());
    EXPECT_EQ(p.bg->sprite, shown);
    EXPECT_EQ(p.caption->text, "Other");
}

TEST_F(NativeAd, AFailedDownloadLeavesThePictureAndLogsAddressAndReason) {
    start(true);
    Panel p = panel("A");
    run(0.05);
    answer(describeAd(server.url("/good.png")));
    ASSERT_TRUE(downloadsDone());
    // Kept for comparison: after each failure the panel must still show this very sprite.
    engine::SpritePtr good = p.bg->sprite;
    ASSERT_TRUE(good);
    struct Case { const char* path; const char* reason; };
    for (Case c : {Case{"/missing.png", "404"}, Case{"/truncated.png", "not an image"}}) {
        SCOPED_TRACE(c.path);
        answer(describeAd(server.url(c.path)));
        ASSERT_TRUE(downloadsDone());
        EXPECT_EQ(p.bg->sprite, good);
        bool logged = false;
        // Needs an error entry that contains the full address, so that a failure can be traced to
        // the picture concerned.
        for (auto& l : log.lines())
            logged |= l.level == engine::LogLevel::Error && l.text.find(server.url(c.path)) != std::string::npos;
        EXPECT_TRUE(logged);
    }
    // Addresses from outside that are not http or https are refused before any connection.
    answer(describeAd("file:///etc/hostname"));
    // A refused address must not stay counted as outstanding, or this wait would run into its time
    // limit.
    ASSERT_TRUE(downloadsDone());
    EXPECT_EQ(p.bg->sprite, good);
    EXPECT_TRUE(errorContaining("file:///etc/hostname"));
}

}  // namespace
}  // namespace loctest
