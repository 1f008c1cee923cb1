// The markers and per-object translators: TranslateObject, TranslateObject_enable,
// Chinese_show and ItemTransalte.
#include "LocFixture.h"

#include "engine/ui/Resources.h"
#include "localisation/Chinese_show.h"
#include "localisation/ItemTransalte.h"
#include "localisation/TranslateObject.h"

using loc::chinaShow;

namespace loctest {
namespace {

// Two panels cover the two markers. "Once" has a text only in a child; "Each" also carries one on
// the marked object itself, which the enable marker logs before it translates object and children.
TEST_F(LocWorld, TranslateObjectActsOnItsFirstFrameAndTheEnableMarkerAtEveryEnabling) {
    start(true);
    engine::SceneObject& once = e.createObject("Once");
    engine::Text& a = text(once, "A", "PAUSE");
    once.addComponent<loc::TranslateObject>();
    engine::SceneObject& each = e.createObject("Each");
    auto& own = each.addComponent<engine::Text>();
    own.text = "KILLED";
    engine::Text& b = text(each, "B", "Player");
    each.addComponent<loc::TranslateObject_enable>();
    e.runFrame(0.1);
    EXPECT_EQ(a.text, "暂停");
    EXPECT_EQ(own.text, "击败");
    EXPECT_EQ(b.text, "玩家");
    EXPECT_TRUE(log.contains("KILLED"));  // its own text, logged before translating

    // New English texts in a panel that is shown again are translated at the enabling.
    each.setActive(false);
    // A frame passes while the panel is hidden, and the text changes before it is shown again.
    e.runFrame(0.1);
    b.text = "LEVEL UP";
    // Emptied so that the last check can be met only by the second enabling. By then the object's
    // own text is already Chinese, so that is what gets logged.
    log.clear();
    each.setActive(true);
    e.runFrame(0.1);
    EXPECT_EQ(b.text, "升级");
    EXPECT_TRUE(log.contains("击败"));
}

// Only the bridge is created, no language manager. The translator must leave an error line naming
// itself and keep the English text, and the frame must still return to the test.
TEST_F(LocWorld, TranslatorsWithoutAManagerLogTheFailureAndChangeNothing) {
    ad = &bridge(2);
    engine::SceneObject& once = e.createObject("Once");
    engine::Text& a = text(once, "A", "PAUSE");
    once.addComponent<loc::TranslateObject>();
    e.runFrame(0.1);
    EXPECT_EQ(a.text, "PAUSE");
    EXPECT_TRUE(errorContaining("TranslateObject"));
}

// The four cases are the full table of build and marker type: an object stays active when its
// marker matches the build's language and is switched off otherwise.
TEST_F(LocWorld, ChineseShowFollowsTheLanguageAtEveryEnabling) {
    struct Case { bool domestic; chinaShow type; bool shown; };
    for (Case c : {Case{true, chinaShow::chinese_show, true}, Case{true, chinaShow::english_show, false},
                   Case{false, chinaShow::chinese_show, false}, Case{false, chinaShow::english_show, true}}) {
        SCOPED_TRACE(std::to_string(c.domestic) + " " + std::to_string(int(c.type)));
        // Each case has an engine and host of its own, so no bridge or manager object of the case
        // before is in the scene. The fixture's engine stays empty; only its type registry and
        // data folder are shared.
        engine::Engine eng(types, config(data.str()));
        engine::RecordingHost h;
        eng.setHost(&h);
        auto& bridgeAd = eng.createObject("ADManager").addComponent<sdk::ADManager>();
        bridgeAd.Locale_area = c.domestic ? sdk::gnhw::CN : sdk::gnhw::EN;
        eng.createObject("LanguageManager").addComponent<loc::LanguageManager>();
        eng.runFrame(0.1);
        engine::SceneObject& o = eng.createObject("Shown");
        // The type is set before the next frame, in which the marker first acts.
        o.addComponent<loc::Chinese_show>().showType = c.type;
        eng.runFrame(0.1);
        EXPECT_EQ(o.activeSelf(), c.shown);
    }
}

// The marker switches off its own object, so it can act again only after something else enables
// it. Flipping the bridge's flag in between shows that the language is read afresh and not
// remembered from the first time.
TEST_F(LocWorld, ChineseShowIsEvaluatedAgainWhenEnabled) {
    start(true);
    engine::SceneObject& o = e.createObject("EnglishOnly");
    o.addComponent<loc::Chinese_show>().showType = chinaShow::english_show;
    e.runFrame(0.1);
    EXPECT_FALSE(o.activeSelf());
    ad->isGuoNei = false;  // what the next enabling reads
    o.setActive(true);
    e.runFrame(0.1);
    EXPECT_TRUE(o.activeSelf());
}

// Replacement happens when interface and authoring language differ, that is when domestic !=
// authoredChinese. A Chinese interface over an English scene (true, false) is replaced; a Chinese
// one over a Chinese scene (true, true) is left alone. Text, font, image and raw texture must
// change together or not at all.
TEST_F(LocWorld, ItemTransalteActsOnlyWhenTheInterfaceIsNotTheAuthoringLanguage) {
    struct Case { bool domestic; bool authoredChinese; bool replaced; };
    for (Case c : {Case{true, false, true}, Case{false, false, false}, Case{false, true, true}, Case{true, true, false}}) {
        SCOPED_TRACE(std::to_string(c.domestic) + " " + std::to_string(c.authoredChinese));
        engine::Engine eng(types, config(data.str()));
        engine::RecordingHost h;
        eng.setHost(&h);
        eng.createObject("ADManager").addComponent<sdk::ADManager>().Locale_area = c.domestic ? sdk::gnhw::CN : sdk::gnhw::EN;
        // A static member outlives the engine of each case, so it is put back to English before
        // the next manager is created.
        loc::LanguageManager::changeType = loc::kEnglish;
        auto& m = eng.createObject("LanguageManager").addComponent<loc::LanguageManager>();
        m.isChinese = c.authoredChinese;
        m.font = std::make_shared<engine::Font>(engine::Font{"cjk", "fonts/cjk.ttf"});
        eng.runFrame(0.1);

        // Both pictures are loaded through this case's engine. The checks below compare the
        // pointers, so they ask for the very same sprite and texture objects, not for equal paths.
        engine::SpritePtr original = engine::Resources::with(eng, [](engine::Resources& r) { return r.loadSprite("ui/button.png"); });
        engine::SpritePtr other = engine::Resources::with(eng, [](engine::Resources& r) { return r.loadSprite("chinese/UI 2.0/2.0/button.png"); });
        engine::SceneObject& item = eng.createObject("Item");
        auto& t = item.addComponent<engine::Text>();
        t.text = "Start";
        auto& img = item.addComponent<engine::Image>();
        img.sprite = original;
        auto& raw = item.addComponent<engine::RawImage>();
        raw.texture = original->texture;
        auto& tr = item.addComponent<loc::ItemTransalte>();
        tr.transstr = "开始";
        tr.trancsprite = other;
        eng.runFrame(0.1);

        EXPECT_EQ(t.text, c.replaced ? "开始" : "Start");
        // The text was created without a font, so null means that it was left untouched.
        EXPECT_EQ(t.font, c.replaced ? m.font : nullptr);
        EXPECT_EQ(img.sprite, c.replaced ? other : original);
        EXPECT_EQ(raw.texture, c.replaced ? other->texture : original->texture);
    }
}

// The case is one that replaces: domestic build, scene authored in English. The text changes, but
// neither the missing picture nor the manager's missing font may wipe out what the item already
// has.
TEST_F(LocWorld, ItemTransalteWithoutAPictureKeepsTheImage) {
    start(true);
    engine::SceneObject& item = e.createObject("Item");
    auto& img = item.addComponent<engine::Image>();
    img.sprite = engine::Resources::with(e, [](engine::Resources& r) { return r.loadSprite("ui/button.png"); });
    auto& t = item.addComponent<engine::Text>();
    t.font = std::make_shared<engine::Font>(engine::Font{"own", "fonts/own.ttf"});
    item.addComponent<loc::ItemTransalte>().transstr = "开始";
    e.runFrame(0.1);
    EXPECT_EQ(t.text, "开始");
    EXPECT_EQ(t.font->name, "own") << "the manager has no font to give";
    EXPECT_EQ(img.sprite->path, "ui/button.png");
}

}  // namespace
}  // namespace loctest
