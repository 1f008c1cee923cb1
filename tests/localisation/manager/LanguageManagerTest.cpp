// The language manager: creation, the language query, table lookups and subtree translation.
#include "LocFixture.h"

#include "engine/ui/Resources.h"
#include "localisation/LanguageConfig.h"

using loc::LanguageManager;

namespace loctest {
namespace {

// ---- creation ----

TEST_F(LocWorld, CreationKeepsTheHostAnswerAndThePicturesOfTheLastFolderOnly) {
    // Set before start(), since the host is asked during creation. 7 is neither of the values the
    // query itself stores (1 or 0), so finding it later proves it came from the host.
    host.answer("getLanguageType", 7);
    start(true);
    EXPECT_EQ(LanguageManager::_instance.get(), lm);
    EXPECT_TRUE(lm->object().survivesLoads());
    EXPECT_EQ(lm->languagType, 7);  // no query yet
    EXPECT_TRUE(log.contains("==LanguageManager awake=="));
    EXPECT_EQ(host.count("getLanguageType"), 1);
    std::vector<std::string> paths;
    for (auto& s : lm->spriteArr) paths.push_back(s->path);
    const std::vector<std::string> expected{"chinese/UI 2.0/2.0/button.png", "chinese/UI 2.0/2.0/button_pressed.png",
                                            "chinese/UI 2.0/2.0/logo.png", "chinese/UI 2.0/2.0/panel.png"};
    // Compares order and count as well, so a picture left over from an earlier folder would fail
    // the test.
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(errors(), 0) << "every picture folder exists and loads";
}

TEST_F(LocWorld, AuthoringLanguageFollowsIsChinese) {
    start(false, true);
    // changeType is static and outlives this test's engine, so code that depends on it has to set
    // it again.
    EXPECT_EQ(LanguageManager::changeType, loc::kChinese);
}

TEST_F(LocWorld, ACopyDestroysItsOwnObjectAndTheFirstStays) {
    start(true);
    loc::LanguageManager& copy = manager();
    // The second manager has to go through its creation in this frame before the count below can
    // find a single one left.
    e.runFrame(1.0 / 60);
    EXPECT_EQ(LanguageManager::_instance.get(), lm);
    EXPECT_EQ(e.findAll<LanguageManager>(true).size(), 1u);
    (void)copy;
}

TEST_F(LocWorld, AFailingLanguageQueryIsLoggedAndThePicturesStillLoad) {
    host.fail("getLanguageType");
    start(true);
    // With no answer from the host the field holds 1, and the four pictures below show that the
    // failure doesn't cut the rest of creation short.
    EXPECT_EQ(lm->languagType, 1);
    EXPECT_TRUE(errorContaining("getLanguageType"));
    EXPECT_EQ(lm->spriteArr.size(), 4u);
}

// ---- the language query and lookups ----

TEST_F(LocWorld, LanguageFollowsTheBridgeNotTheHostAnswer) {
    for (bool domestic : {true, false}) {
        SCOPED_TRACE(domestic);
        engine::Engine eng(types, config(data.str()));
        engine::RecordingHost h;
        h.answer("getGGtype", 2);
        // The host's answer is deliberately the wrong one in both rounds, so only the bridge's
        // Locale_area can lead to the expected language.
        h.answer("getLanguageType", domestic ? 2 : 1);  // says the opposite
        eng.setHost(&h);
        auto& bridgeObj = eng.createObject("ADManager");
        bridgeObj.addComponent<sdk::ADManager>().Locale_area = domestic ? sdk::gnhw::CN : sdk::gnhw::EN;
        auto& m = eng.createObject("LanguageManager").addComponent<LanguageManager>();
        eng.runFrame(0.1);
        // The query also stores its result in the manager, 1 for Chinese and 0 for English, so the
        // field must be read after this call.
        EXPECT_EQ(LanguageManager::getLanguageType(), domestic ? loc::kChinese : loc::kEnglish);
        EXPECT_EQ(m.languagType, domestic ? 1 : 0);
    }
}

TEST_F(LocWorld, LanguageQueryWithoutBridgeOrManagerEndsTheStep) {
    // At first there is neither a manager nor a bridge. After the frame below the manager exists
    // but the bridge is still absent, and the query must throw again and not assume a language.
    EXPECT_THROW(LanguageManager::getLanguageType(), engine::MissingReference);
    lm = &manager();
    e.runFrame(0.1);
    EXPECT_THROW(LanguageManager::getLanguageType(), engine::MissingReference);
}

TEST_F(LocWorld, LookupsTakeTheEarliestRowExactly) {
    // authoredChinese picks the column that is searched, domestic the column that is returned.
    // "Player" authored in English matches row 1 in the English column and comes back as that
    // row's Chinese text. A text that isn't found, such as "pause" or " Player", is returned
    // unchanged.
    struct Case { bool domestic; bool authoredChinese; const char* in; const char* out; };
    // Repeated texts show that the first row wins: "简单" stands in rows 7 and 8, and row 7 gives
    // "Easy Room", not "Easy Room 2".
    const Case cases[] = {
        // English-authored, Chinese interface.
        {true, false, "Player", "玩家"},         {true, false, "PAUSE", "暂停"},
        {true, false, "Pistol", "手枪"},         {true, false, "Top Girl", "时尚女孩"},
        {true, false, "Soldier Woman", "女战士"}, {true, false, "加载", "BG"},  // row 29, crossed
        {true, false, "Busines Man", "伤害"},    {true, false, "pause", "pause"},
        {true, false, " Player", " Player"},    {true, false, "Player ", "Player "},
        {true, false, "1.0", "1.0"},            {true, false, "", ""},
        {true, false, "BG", "BG"},              // BG is in the Chinese column only
        // Chinese-authored, English interface.
        {false, true, "简单", "Easy Room"},      {false, true, "女战士", "Soldier Woman"},
        {false, true, "彩虹猎枪", "Rainbolt Shotgun"}, {false, true, "帽子", "Work Hat"},
        {false, true, "BG", "加载"},             {false, true, "暂停", "PAUSE"},
        {false, true, "无", "None"},             {false, true, "Player", "Player"},
        // Interface in the authoring language: the same text comes back.
        {true, true, "简单", "简单"},             {false, false, "Player", "Player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in) + (c.domestic ? " domestic" : " overseas"));
        engine::Engine eng(types, config(data.str()));
        engine::RecordingHost h;
        eng.setHost(&h);
        eng.createObject("ADManager").addComponent<sdk::ADManager>().Locale_area = c.domestic ? sdk::gnhw::CN : sdk::gnhw::EN;
        // A case authored in Chinese leaves the static at kChinese, which would make the next
        // English one search the wrong column. It is reset before the manager exists, and
        // isChinese is set before the frame in which creation reads it.
        LanguageManager::changeType = loc::kEnglish;
        eng.createObject("LanguageManager").addComponent<LanguageManager>().isChinese = c.authoredChinese;
        eng.runFrame(0.1);
        EXPECT_EQ(LanguageManager::getLanguageText(c.in), c.out);
    }
}

// ---- subtree translation ----

class Translation : public LocWorld {
protected:
    // Canvas/Panel with texts, an inactive branch and images.
    void build() {
        // The name matters, because changeText finds its root by it.
        canvas = &e.createObject("Canvas");
        panel = &e.createObject("Panel", canvas);
        player = &text(*panel, "PlayerText", "Player");
        // Has no row in the table, which separates the two effects of a pass: the text stays while
        // the font still changes.
        unknown = &text(*panel, "Other", "Not in the table");
        engine::SceneObject& hidden = e.createObject("Hidden", panel);
        hidden.setActive(false);
        pause = &text(hidden, "PauseText", "PAUSE");
        auto image = [&](const char* name, const char* sprite) {
            auto& img = e.createObject(name, panel).addComponent<engine::Image>();
            // Without a sprite name the image stays empty, which covers the null sprite case.
            if (sprite) img.sprite = engine::Resources::with(e, [&](engine::Resources& r) { return r.loadSprite(sprite); });
            return &img;
        };
        panelImg = image("PanelImage", "ui/panel.png");
        earlierFolderImg = image("PauseIcon", "ui/pause_icon.png");  // only chinese/Textures has one
        emptyImg = image("Empty", nullptr);
        // Text and image on one object: only the text is handled.
        engine::SceneObject& both = e.createObject("Both", panel);
        bothText = &both.addComponent<engine::Text>();
        bothText->text = "VIP";
        bothImg = &both.addComponent<engine::Image>();
        // Uses the panel sprite because a translated picture exists for it. If the image stays as
        // it was, that is due to the text on the same object and not to a missing replacement.
        bothImg->sprite = panelImg->sprite;
        // Only prepared here; each test decides whether the manager or a single text gets it.
        font = std::make_shared<engine::Font>(engine::Font{"cjk", "fonts/cjk.ttf"});
    }

    // Plain pointers to objects the fixture's engine owns, valid only while that engine lives.
    engine::SceneObject *canvas = nullptr, *panel = nullptr;
    engine::Text *player = nullptr, *unknown = nullptr, *pause = nullptr, *bothText = nullptr;
    engine::Image *panelImg = nullptr, *earlierFolderImg = nullptr, *emptyImg = nullptr, *bothImg = nullptr;
    engine::FontPtr font;
};

TEST_F(Translation, OverseasEnglishAuthoringChangesNothingNotEvenFonts) {
    start(false);
    build();
    lm->font = font;
    // Sprites are compared by pointer, so even an equal copy put in its place would be noticed.
    engine::SpritePtr before = panelImg->sprite;
    lm->changeTextPart(*canvas);
    // The logged pair names the case: interface language first, authoring language second, with 1
    // for Chinese and 2 for English. Here both are English, so the pass must leave the subtree
    // alone even though the manager has a font to hand out.
    EXPECT_TRUE(log.contains("2+2"));
    EXPECT_EQ(player->text, "Player");
    EXPECT_EQ(player->font, nullptr);
    EXPECT_EQ(panelImg->sprite, before);
}

TEST_F(Translation, DomesticBuildTranslatesTextsFontsAndImagesOfTheWholeSubtree) {
    start(true);
    build();
    lm->font = font;
    engine::SpritePtr pauseIcon = earlierFolderImg->sprite;
    lm->changeTextPart(*panel);
    EXPECT_TRUE(log.contains("1+2"));
    EXPECT_EQ(player->text, "玩家");
    EXPECT_EQ(pause->text, "暂停") << "inactive objects are translated too";
    EXPECT_EQ(unknown->text, "Not in the table");
    EXPECT_EQ(bothText->text, "会员");
    // The list includes the text without a row, since the font doesn't depend on a successful
    // lookup.
    for (engine::Text* t : {player, unknown, pause, bothText}) EXPECT_EQ(t->font, font) << t->object().name();
    ASSERT_TRUE(panelImg->sprite);
    // The replacement has the same file name, panel.png, as the original "ui/panel.png"; only the
    // folder differs.
    EXPECT_EQ(panelImg->sprite->path, "chinese/UI 2.0/2.0/panel.png");
    EXPECT_EQ(earlierFolderImg->sprite, pauseIcon) << "only the last folder's pictures are used";
    EXPECT_EQ(emptyImg->sprite, nullptr);
    EXPECT_EQ(bothImg->sprite->path, "ui/panel.png") << "an object with a text keeps its image";

    // A second pass finds the translations in the other column and leaves them.
    lm->changeTextPart(*panel);
    EXPECT_EQ(player->text, "玩家");
    EXPECT_EQ(pause->text, "暂停");
}

TEST_F(Translation, AManagerWithoutAFontKeepsEachTextsOwn) {
    start(true);
    build();
    // The manager's own font is left unset, and a null font must not overwrite this one. The
    // translation itself goes on as usual.
    player->font = font;
    lm->changeTextPart(*panel);
    EXPECT_EQ(player->font, font);
    EXPECT_EQ(player->text, "玩家");
}

TEST_F(Translation, ChineseAuthoringInAnOverseasBuild) {
    start(false, true);
    build();
    // Now the Chinese column is searched, so this text finds row 25 and becomes "PAUSE". "Player"
    // stands only in the English column, finds nothing and stays.
    pause->text = "暂停";
    lm->changeText();  // the object named "Canvas"
    EXPECT_TRUE(log.contains("2+1"));
    EXPECT_EQ(pause->text, "PAUSE");
    EXPECT_EQ(player->text, "Player");
}

TEST_F(Translation, ChangeTextWithoutACanvasDoesNothing) {
    start(true);
    // build() wasn't called, so there is no canvas. The call must return without throwing, and the
    // absent "1+2" line shows that no pass was begun.
    lm->changeText();
    EXPECT_FALSE(log.contains("1+2"));
}

}  // namespace
}  // namespace loctest
