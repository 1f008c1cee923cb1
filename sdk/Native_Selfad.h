#pragma once
// A native ad drawn by the game: the panel tells the host, through the bridge, where on the
// screen its ad image and click button are; the host answers with a short description
// (caption, logo and image addresses); the panel downloads the pictures and shows them. At
// most one panel shows an ad at a time: the last to receive a description.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine { class SceneObject; }

namespace sdk {

// The host's description of an ad, read whole: "key,value;key,value;...".
struct NativeAdDescription {
    std::map<std::string, std::string> values;
    std::vector<std::string> problems;  // what was wrong with the text, for one log line

    // The value of `key`; empty when the description lacks it.
    std::string get(const std::string& key) const;

    // An entry without a comma is skipped, a repeated key keeps its first value, and of the
    // four keys the panel reads, a missing one reads as empty; each is noted in `problems`.
    // Empty entries (a trailing ";") are harmless. A value ending in ".short.webp" loses every
    // ".short.webp" in it.
    static NativeAdDescription parse(const std::string& text);
};

class Native_Selfad : public engine::Component {
public:
    static void describe(engine::TypeInfo<Native_Selfad>& t);

    // Scene settings.
    engine::Ref<engine::Text> adtext;           // caption of the click button
    engine::Ref<engine::Image> logo;            // the ad's logo
    engine::Ref<engine::Image> bg;              // the ad image; its object is the shown ad
    engine::Ref<engine::SceneObject> clickBtn;  // the click button, with an image
    std::string posid = "0";                    // placement id for the host
    int adIndex = 0;                            // index for the host
    std::string btnbgname;                      // button background, a .png in streaming assets

    // Every panel enabled so far, by its scene object, in the order they came. Weak on both
    // sides: a panel that has gone is skipped, never touched.
    static std::vector<std::pair<engine::Ref<engine::SceneObject>, engine::Ref<Native_Selfad>>> allAd;

    void onEnable() override;

    void flushAd();    // asks the host for an ad now
    void onAdClick();  // for the panel's button

    // Placement rectangle "x;y;w;h" of an object: its top-left corner from the screen's left
    // and top edges and its size, in screen pixels.
    std::string tran(engine::SceneObject& o);
    // The receiver of this panel's descriptions; nullopt or empty: no ad.
    void receive(const std::optional<std::string>& description);

    engine::Sequence loadImg(engine::Ref<engine::Image> _Image, std::string url);
    engine::Sequence loadBtnbg(engine::Ref<engine::Image> _Image, std::string btnname);

    // Read-outs for tests and tools.
    float canvasWidth() const { return sw; }
    float canvasHeight() const { return sh; }
    const std::string& lastAdRect() const { return adstr; }
    const std::string& lastButtonRect() const { return btnstr; }

private:
    void measure();
    void registerPanel();

    float sw = 0, sh = 0;     // root canvas size, canvas units
    std::string adstr, btnstr;  // rectangles last sent
};

}  // namespace sdk
