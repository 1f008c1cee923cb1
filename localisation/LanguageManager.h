#pragma once
// The one language manager of the process. It decides the interface language from the ad
// bridge (Chinese exactly in a domestic build), keeps the Chinese interface pictures, and
// translates a piece of interface when it first appears: every text below a marked object is
// looked up in the translation table and replaced by the same row's other column, and every
// image is swapped for the same-named Chinese picture.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Resources.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace loc {

// Language codes; they are also the table's column numbers.
inline constexpr int kChinese = 1;
inline constexpr int kEnglish = 2;

class LanguageManager : public engine::Component {
public:
    static void describe(engine::TypeInfo<LanguageManager>& t);

    // The one manager; missing before the first creation and once it is gone.
    static engine::Ref<LanguageManager> _instance;
    // Language the scenes are written in: 2 English, 1 Chinese. Settled by the first manager.
    static int changeType;

    int languagType = 1;       // 1 Chinese, 0 otherwise; replaced by every language query
    bool isChinese = false;    // the scenes' texts are written in Chinese
    engine::FontPtr font;      // given to every translated text
    bool printTextArrr = false;  // lets the developer text collector write its file
    std::vector<engine::SpritePtr> spriteArr;  // the pictures of the last folder loaded

    // Folders of Chinese pictures, loaded in this order; each replaces the previous one's.
    static const char* const kPictureFolders[4];

    void onCreate() override;

    // The interface language: kChinese in a domestic build, else kEnglish. Needs the bridge
    // and the manager; without either it throws MissingReference (the caller's step ends).
    static int getLanguageType();
    // `str` in the interface language: the first table row whose authoring-language column
    // holds exactly `str` gives its other form; no such row gives `str` back.
    static std::string getLanguageText(const std::string& str);
    // A text the game's own code writes in Chinese (the key label, the door prompt) in the
    // interface language: its row's text in the table's Chinese column gives the other form.
    // Without the bridge or the manager (a level started on its own in a tool) the Chinese
    // text stands, as it did before the overseas build translated it.
    static std::string fromChinese(const std::string& chinese);

    // Translates the subtree of the first active object named "Canvas", if there is one.
    void changeText();
    // Translates `gopart` and everything below it, inactive objects included.
    void changeTextPart(engine::SceneObject& gopart);
    // The same-named picture of spriteArr in place of the image's sprite, if there is one.
    void changeEnglishImage(engine::Image& img);
};

}  // namespace loc
