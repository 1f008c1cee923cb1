// The shipped scenes in both builds, as a player meets them: every text the start-up scene and
// the level hold — shown or not yet shown — is in the build's language once the scene's
// translators have run, and the domestic build shows the Chinese pictures. Objects that a
// language widget keeps hidden in a build are the only texts left out of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/Host.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/FirstLaunchCheck.h"
#include "game/interaction/PlayerInteractions.h"
#include "game/interaction/PlayerLookAtInteractable.h"
#include "game/progress/SaveSystem.h"
#include "game/progress/StaticNameController.h"
#include "localisation/Chinese_show.h"
#include "localisation/ItemTransalte.h"
#include "localisation/LanguageManager.h"
#include "sdk/guoneishow.h"
#include "tests/support/ProcessStatics.h"

namespace fs = std::filesystem;

namespace {

enum class Build { Domestic, Overseas };

const char* name(Build b) { return b == Build::Domestic ? "domestic" : "overseas"; }

// Han characters, CJK punctuation and full-width forms: what an overseas player must not see.
bool isChineseScript(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F);
}
bool isLatinLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The first character of `text` that does not belong in the build, or 0.
char32_t foreignCharacter(const std::string& text, Build b) {
    for (char32_t c : engine::gl::decodeUtf8(text))
        if (b == Build::Domestic ? isLatinLetter(c) : isChineseScript(c)) return c;
    return 0;
}

class SceneLanguage : public ::testing::TestWithParam<Build> {
protected:
    SceneLanguage() : data_(fs::temp_directory_path() / ("grimby_scene_language_" + std::to_string(::getpid()))) {
        fs::remove_all(data_);
        fs::create_directories(data_);
        options_.dataDir = data_.string();
        options_.region = GetParam() == Build::Domestic ? 1 : 0;
        options_.channel = 1;
        setup_ = std::make_unique<app::GameSetup>(options_);
        setup_->setHost(app::makeSimulatedHost(e(), options_));
        support::resetProcessStatics();
    }
    ~SceneLanguage() override {
        setup_.reset();
        fs::remove_all(data_);
    }
    engine::Engine& e() { return setup_->engine(); }
    bool chinese() const { return GetParam() == Build::Domestic; }

    // A language widget that keeps this object hidden for the whole of this build.
    bool hiddenInThisBuild(engine::SceneObject& o) {
        if (auto* show = o.getComponent<loc::Chinese_show>())
            if ((show->showType == loc::chinaShow::chinese_show) != chinese()) return true;
        if (!chinese() && o.getComponent<sdk::guoneishow>()) return true;
        for (sdk::guoneishow* g : e().findAll<sdk::guoneishow>(true))
            if (!chinese() && g->loading.get() == &o) return true;
        return false;
    }

    // What the object's text will read once shown: an ItemTransalte pair replaces it when the
    // build's language is not the one its scene was written in.
    std::string shownText(engine::SceneObject& o, const engine::Text& t) {
        if (auto* pair = o.getComponent<loc::ItemTransalte>())
            if (chinese() != loc::LanguageManager::_instance->isChinese) return pair->transstr;
        return t.text;
    }

    // Every text of the loaded scenes, inactive objects included; "path: text" for each one in
    // the other language's script.
    std::vector<std::string> foreignTexts() {
        std::vector<std::string> out;
        std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& o) {
            if (hiddenInThisBuild(o)) return;
            if (auto* t = o.getComponent<engine::Text>()) {
                const std::string s = shownText(o, *t);
                if (foreignCharacter(s, GetParam())) out.push_back(o.path() + ": \"" + s + "\"");
            }
            for (engine::SceneObject* c : o.children()) walk(*c);
        };
        for (engine::SceneObject* root : e().roots()) walk(*root);
        return out;
    }
    int textCount() {
        int n = 0;
        std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& o) {
            n += o.getComponent<engine::Text>() != nullptr;
            for (engine::SceneObject* c : o.children()) walk(*c);
        };
        for (engine::SceneObject* root : e().roots()) walk(*root);
        return n;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e().runFrame(1.0 / 60);
    }
    void enterLevel() {
        for (int i = 0; i < 300 && e().currentScene() != 1; ++i) e().runFrame(1.0 / 60);
        ASSERT_EQ(e().currentScene(), 1);
        frames(2);
    }

    fs::path data_;
    app::Options options_;
    std::unique_ptr<app::GameSetup> setup_;
};

TEST_P(SceneLanguage, EveryTextOfEveryShippedSceneIsInTheBuildsLanguage) {
    ASSERT_TRUE(setup_->start());
    frames(1);
    EXPECT_GT(textCount(), 3);
    EXPECT_EQ(foreignTexts(), std::vector<std::string>{}) << "start-up scene, " << name(GetParam()) << " build";

    enterLevel();
    EXPECT_GT(textCount(), 40);
    EXPECT_EQ(foreignTexts(), std::vector<std::string>{}) << "level, " << name(GetParam()) << " build";
}

// The key label and the door prompt are written by the game as it goes; the given Chinese
// literals are their source, shown as they are at home and through their rows abroad.
TEST_P(SceneLanguage, TheKeyLabelAndTheDoorPromptFollowTheBuild) {
    ASSERT_TRUE(setup_->start());
    enterLevel();
    for (int keys = 0; keys < 6; ++keys) {
        const std::string prompt = game::PlayerLookAtInteractable::promptFor(keys);
        EXPECT_EQ(foreignCharacter(prompt, GetParam()), 0u) << prompt;
        EXPECT_NE(prompt.find(std::to_string(6 - keys)), std::string::npos) << prompt;
    }
    const std::string label = loc::LanguageManager::fromChinese(game::PlayerInteractions::kKeyLabel);
    EXPECT_EQ(label, chinese() ? "钥匙: " : "Keys: ");
    EXPECT_EQ(game::PlayerLookAtInteractable::promptFor(2),
              chinese() ? " 要打开这扇门还需要4把钥匙" : " The door is locked: 4 of 6 keys missing");
}

// Pictures with a Chinese version in the last picture folder are swapped in the domestic build
// only; pictures of the earlier folders never are (each folder replaced the one before).
TEST_P(SceneLanguage, TheDomesticBuildShowsTheChinesePictures) {
    ASSERT_TRUE(setup_->start());
    enterLevel();
    const std::vector<std::string> swapped = {"button", "button_pressed", "panel", "logo"};
    int seen = 0, swappedSeen = 0;
    for (engine::Image* img : e().findAll<engine::Image>(true)) {
        if (!img->sprite) continue;
        std::string path = img->object().path();
        if (path.rfind("Canvas/", 0) != 0) continue;
        ++seen;
        const bool chinesePicture = img->sprite->path.rfind("chinese/", 0) == 0;
        const bool hasChineseVersion =
            std::find(swapped.begin(), swapped.end(), img->sprite->name) != swapped.end();
        if (chinese() && hasChineseVersion) {
            ++swappedSeen;
            EXPECT_EQ(img->sprite->path, "chinese/UI 2.0/2.0/" + img->sprite->name + ".png") << path;
        } else {
            EXPECT_FALSE(chinesePicture) << path << " shows " << img->sprite->path;
        }
    }
    EXPECT_GT(seen, 20);
    if (chinese()) {
        EXPECT_GT(swappedSeen, 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, SceneLanguage, ::testing::Values(Build::Domestic, Build::Overseas),
                         [](const auto& info) { return std::string(name(info.param)); });

}  // namespace
