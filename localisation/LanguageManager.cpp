#include "localisation/LanguageManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Text.h"
#include "engine/host/HostBridge.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localisation/LanguageConfig.h"
#include "sdk/ADManager.h"

namespace loc {

engine::Ref<LanguageManager> LanguageManager::_instance;
int LanguageManager::changeType = kEnglish;

const char* const LanguageManager::kPictureFolders[4] = {"chinese/Textures", "chinese/Textures/LevelIcon",
                                                         "chinese/UI 2.0", "chinese/UI 2.0/2.0"};

void LanguageManager::describe(engine::TypeInfo<LanguageManager>& t) {
    t.field("languagType", &LanguageManager::languagType)
        .field("isChinese", &LanguageManager::isChinese)
        .field("font", &LanguageManager::font)
        .field("printTextArrr", &LanguageManager::printTextArrr)
        .field("spriteArr", &LanguageManager::spriteArr)
        .method("changeText", &LanguageManager::changeText);
}

void LanguageManager::onCreate() {
    // A copy made by a reload of the first scene goes, but finishes its own creation: it
    // touches nothing the live manager owns except the authoring language, which is the same.
    if (!_instance) _instance = this;
    else engine().destroy(object());
    object().surviveLoads();
    engine().log().info("==LanguageManager awake==");
    if (isChinese) changeType = kChinese;
    // The host's answer decides nothing (the bridge does), so a failing query must not cost
    // the pictures below: it is logged and the scene value stays.
    engine().guarded(*this, "getLanguageType", [&] { languagType = engine().host().callActivityInt("getLanguageType"); });
    for (const char* folder : kPictureFolders)
        spriteArr = engine::Resources::with(engine(), [&](engine::Resources& r) { return r.loadAllSprites(folder); });
}

int LanguageManager::getLanguageType() {
    LanguageManager& self = *_instance;
    self.languagType = sdk::ADManager::_instance->isGuoNei ? 1 : 0;
    return self.languagType == 1 ? kChinese : kEnglish;
}

std::string LanguageManager::getLanguageText(const std::string& str) {
    const int target = getLanguageType();
    auto row = LanguageConfig::findRow(std::size_t(changeType), str);
    if (!row) return str;
    return std::string(LanguageConfig::at(*row, std::size_t(target)));
}

std::string LanguageManager::fromChinese(const std::string& chinese) {
    if (!_instance || !sdk::ADManager::_instance) return chinese;
    if (getLanguageType() == kChinese) return chinese;
    auto row = LanguageConfig::findRow(LanguageConfig::kChineseColumn, chinese);
    return row ? std::string(LanguageConfig::at(*row, LanguageConfig::kEnglishColumn)) : chinese;
}

void LanguageManager::changeText() {
    if (engine::SceneObject* canvas = engine().find("Canvas")) changeTextPart(*canvas);
}

namespace {
template <class Fn>
void eachBelow(engine::SceneObject& o, Fn& fn) {
    fn(o);
    // By index: a translator never adds children, but a copy keeps this safe if one did.
    for (std::size_t i = 0; i < o.children().size(); ++i) eachBelow(*o.children()[i], fn);
}
}  // namespace

void LanguageManager::changeTextPart(engine::SceneObject& gopart) {
    const int source = changeType == kEnglish ? kEnglish : kChinese;
    const int language = getLanguageType();
    engine().log().info(engine::toText(language) + "+" + engine::toText(source));
    if (language == source) return;
    auto translate = [&](engine::SceneObject& o) {
        if (auto* text = o.getComponent<engine::Text>()) {
            // A manager without a font keeps each text's own: a null font would leave the
            // text with nothing to draw with.
            if (font) text->font = font;
            text->text = getLanguageText(text->text);
        } else if (auto* img = o.getComponent<engine::Image>()) {
            changeEnglishImage(*img);
        }
    };
    eachBelow(gopart, translate);
}

void LanguageManager::changeEnglishImage(engine::Image& img) {
    if (!img.sprite) return;
    for (const engine::SpritePtr& s : spriteArr)
        if (s && s->name == img.sprite->name) {
            img.sprite = s;
            return;
        }
}

}  // namespace loc
