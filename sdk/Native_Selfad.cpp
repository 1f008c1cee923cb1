/*
 * Places a host-described native ad in a panel of the game's own interface. Enabling the panel
 * hides its background and schedules flushAd, which sends the bridge the screen rectangles of
 * background and button. The answer comes back to receive, which parses the text, shows the
 * background, hides those of the other panels and starts the picture downloads. Panels know each
 * other through the static list allAd. Sizes must be measured before rectangles are computed,
 * since the canvas size is the divisor.
 */
#include "sdk/Native_Selfad.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Text.h"
#include "engine/net/NetSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "sdk/ADManager.h"

namespace sdk {

// Shared by all panels and filled as they are enabled; receive walks it to hide the other
// backgrounds. The entries are references that read as null once their object or panel is gone, so
// the list keeps nothing alive.
std::vector<std::pair<engine::Ref<engine::SceneObject>, engine::Ref<Native_Selfad>>> Native_Selfad::allAd;

namespace {

// The keys parse expects in a description. A missing one is reported but does not reject the rest.
const char* const kKeys[] = {"clickBnText", "logo", "img", "icon"};
constexpr std::string_view kShortWebp = ".short.webp";

// Keeps empty pieces: "a,,b" gives three and an empty string gives one empty piece. The result
// therefore has at least one element, which lets parse read pieces[0] unchecked.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = s.find(sep, from);
        out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

// Turns "a.png.short.webp" into "a.png". A value that does not end with the suffix comes back
// unchanged, even if the suffix occurs inside it.
std::string withoutShortWebp(std::string v) {
    if (!v.ends_with(kShortWebp)) return v;
    // Each search starts again from the front, so repeated suffixes go too, as do ones formed by
    // joining the text around a removed piece.
    for (std::size_t at; (at = v.find(kShortWebp)) != std::string::npos;) v.erase(at, kShortWebp.size());
    return v;
}

// The address's last path segment, for the texture's name in log lines.
std::string nameOf(const std::string& where) {
    std::string s = where.substr(0, where.find_first_of("?#"));
    if (auto slash = s.find_last_of('/'); slash != std::string::npos) s = s.substr(slash + 1);
    return engine::printable(s, 80);
}

// A sprite of the whole picture, pivot at its centre.
engine::SpritePtr spriteOf(engine::DecodedImage&& picture, const std::string& where) {
    // The pixel buffer is moved, not copied, so the decoded picture is used up here.
    auto tex = std::make_shared<engine::Texture>();
    tex->name = nameOf(where);
    tex->width = picture.width;
    tex->height = picture.height;
    tex->pixels = std::move(picture.rgba);
    return engine::Sprite::ofTexture(std::move(tex));
}

using PutSprite = std::function<void(engine::SpritePtr)>;

// Returns null after logging what could not be loaded; both loaders then end without touching the
// image.
engine::NetSystem* netOf(engine::Engine& e, const std::string& what) {
    engine::NetSystem* net = e.findSystem<engine::NetSystem>();
    if (!net) e.log().error("no download facility; " + engine::printable(what) + " not loaded");
    return net;
}

// Downloads run in the engine's facility (http and https only, with its limits) and resume
// here on the main thread. A failure has been logged there with the address and the reason;
// the image keeps the picture it had.
engine::Sequence downloadSprite(engine::Engine& e, std::string url, PutSprite put) {
    engine::NetSystem* net = netOf(e, url);
    if (!net) co_return;
    // The coroutine is suspended here while the download runs. url and put are by-value
    // parameters, so its frame keeps them after the caller's own strings are gone.
    engine::ImageResult r = co_await net->fetch(url);
    if (!r.ok()) co_return;
    put(spriteOf(std::move(r.image), url));
}

// The same flow as downloadSprite, for a picture in a local file.
engine::Sequence loadSpriteFile(engine::Engine& e, std::string path, PutSprite put) {
    engine::NetSystem* net = netOf(e, path);
    if (!net) co_return;
    engine::ImageResult r = co_await net->fetchFile(path);
    if (!r.ok()) co_return;
    put(spriteOf(std::move(r.image), path));
}

}  // namespace

// ---- the description ----

std::string NativeAdDescription::get(const std::string& key) const {
    // A missing key and a key with an empty value both read as an empty string, so callers need
    // just one test.
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

// Reads "key,value" entries separated by semicolons. "clickBnText,Go;img,a.png.short.webp;" yields
// clickBnText = Go and img = a.png, plus two problems for the missing logo and icon. Faulty
// entries are noted in problems and reading goes on, so a partly usable description still gives
// its good values.
NativeAdDescription NativeAdDescription::parse(const std::string& text) {
    NativeAdDescription d;
    for (const std::string& entry : split(text, ';')) {
        std::vector<std::string> pieces = split(entry, ',');
        const std::string& key = pieces[0];
        // Covers the empty piece after a trailing semicolon, which is not a problem worth
        // reporting.
        if (key.empty()) continue;
        if (pieces.size() < 2) {
            d.problems.push_back("entry without a comma: \"" + engine::printable(key) + "\"");
            continue;
        }
        // emplace does not overwrite, so the first value of a repeated key stands and the repeat
        // is only noted.
        if (!d.values.emplace(key, withoutShortWebp(pieces[1])).second)
            d.problems.push_back("repeated key " + engine::printable(key) + " (first value kept)");
    }
    // icon is reported even when img is present, although receive needs it only as a substitute.
    for (const char* key : kKeys)
        if (!d.values.count(key)) d.problems.push_back(std::string("missing key ") + key);
    return d;
}

// ---- the panel ----

void Native_Selfad::describe(engine::TypeInfo<Native_Selfad>& t) {
    // flushAd is also started by this name from onEnable, through the timer table or invoke, so
    // the string there and the one bound here must stay the same.
    t.field("adtext", &Native_Selfad::adtext)
        .field("logo", &Native_Selfad::logo)
        .field("bg", &Native_Selfad::bg)
        .field("clickBtn", &Native_Selfad::clickBtn)
        .field("posid", &Native_Selfad::posid)
        .field("adIndex", &Native_Selfad::adIndex)
        .field("btnbgname", &Native_Selfad::btnbgname)
        .method("flushAd", &Native_Selfad::flushAd)
        .method("onAdClick", &Native_Selfad::onAdClick);
}

// Sets sw and sh, the canvas size that tran divides by. The canvas is looked for from the root of
// the panel's hierarchy downwards, not among the panel's parents alone.
void Native_Selfad::measure() {
    engine::Canvas* canvas = object().root()->getComponentInChildren<engine::Canvas>();
    if (canvas) {
        engine::Rect r = engine::RectTransform::ensure(canvas->object()).rect();
        sw = r.width;
        sh = r.height;
    }
    if (!canvas || sw <= 0 || sh <= 0) {
        // Without a canvas to measure, canvas units are taken for screen pixels rather than
        // sending the host sizes divided by zero.
        engine().log().error(describeSelf() + ": no canvas with a size above the panel; measured in screen pixels");
        const engine::Vec2 screen = engine::screenSizeOf(engine());
        sw = screen.x;
        sh = screen.y;
    }
}

void Native_Selfad::registerPanel() {
    // Entries of panels that have gone are dropped on the way: they would only be skipped.
    std::erase_if(allAd, [](const auto& e) { return !e.first || !e.second; });
    // The scene object is the identity, so enabling a panel again does not add a second entry.
    const engine::SceneObject* self = &object();
    bool known = std::any_of(allAd.begin(), allAd.end(), [&](const auto& e) { return e.first.get() == self; });
    if (!known) allAd.emplace_back(&object(), this);
}

void Native_Selfad::onEnable() {
    measure();
    engine().log().info(engine::toText(sw) + ":" + engine::toText(sh));
    engine().log().info("==Native_Selfad==");
    registerPanel();
    // Hidden until receive gets a description with content; if the host has no ad, the panel stays
    // without a background.
    bg->object().setActive(false);
    // isWaiting must be asked first because setTimeOut throws for a callback that is already
    // waiting. The key has to name the same owner and method as the call.
    if (ADManager* ad = ADManager::_instance.get()) {
        // Real time, so that a paused game still asks. An enabling while a request waits is
        // served by that request.
        if (!ad->isWaiting(TimerKey{objectId(), "flushAd"})) ad->setTimeOut(*this, "flushAd", 0.01f);
    } else {
        // flushAd looks the bridge up again when it runs, so one created during this short wait is
        // used.
        engine().invoke(*this, "flushAd", 0.01);
    }
}

// Gives the object's place on screen as "x;y;w;h", with x and y at its top-left corner and y
// counted downwards from the top of the screen.
std::string Native_Selfad::tran(engine::SceneObject& o) {
    if (sw <= 0 || sh <= 0) measure();  // asked before the panel was ever enabled
    engine::RectTransform* rt = o.getComponent<engine::RectTransform>();
    // Thrown before flushAd reaches the bridge, so no request goes out with an unknown rectangle.
    if (!rt) throw engine::MissingReference(o.path() + " has no RectTransform to place a native ad by");
    const engine::Vec3 topLeft = rt->worldCorners()[1];
    const engine::Rect r = rt->rect();
    const engine::Vec2 screen = engine::screenSizeOf(engine());
    // The canvas spans the interface's area, which a shown banner makes lower than the screen.
    const engine::Rect area = engine::interfaceAreaOf(engine());
    const float x = topLeft.x;
    // World y grows upwards and the result downwards: on a screen 1920 high, a top edge at 1500
    // gives 420.
    const float y = screen.y - topLeft.y;
    // area.width / sw is the number of pixels per canvas unit: an area 540 wide over a canvas of
    // 1080 turns a width of 200 into 100. Height has its own factor.
    const float w = area.width / sw * r.width;
    const float h = area.height / sh * r.height;
    return engine::toText(x) + ";" + engine::toText(y) + ";" + engine::toText(w) + ";" + engine::toText(h);
}

// Sends one request for this panel. The button is optional: without it the ad is still requested,
// with an empty btnstr. Its background loads as a separate sequence, so the request does not wait
// for the file.
void Native_Selfad::flushAd() {
    engine::SceneObject* button = clickBtn.get();
    if (button) {
        if (auto* img = button->getComponent<engine::Image>()) engine().startSequence(*this, loadBtnbg(img, btnbgname));
        else engine().log().error(describeSelf() + ": clickBtn " + button->path() + " has no Image for its background");
    }
    const engine::Vec2 screen = engine::screenSizeOf(engine());
    engine().log().info(engine::toText(int(screen.x)) + "," + engine::toText(int(screen.y)));
    adstr = tran(bg->object());
    if (button) {
        // Five fields: the button's rectangle, then the name of its background picture.
        btnstr = tran(*button) + ";" + btnbgname;
    } else {
        engine().log().info("btnstr=null");
        btnstr.clear();
    }
    engine().log().info(adstr);
    engine().log().info(btnstr);
    // The bridge may hold the receiver longer than the panel lives, so it captures a checkable
    // reference instead of this.
    engine::Ref<Native_Selfad> self(this);
    ADManager::_instance->showNativeImageId(
        [self](std::optional<std::string> description) {
            // The bridge keeps the receiver of the panel that asked last; that panel may have
            // gone since, and then the answer has nobody to go to.
            Native_Selfad* panel = self.get();
            if (!panel) return;
            panel->engine().guarded(*panel, "native ad description", [&] { panel->receive(description); });
        },
        posid, adstr, btnstr, adIndex);
}

void Native_Selfad::receive(const std::optional<std::string>& description) {
    // An empty text counts as no ad, like nullopt; the background and the other panels stay as
    // they are.
    if (!description || description->empty()) return;
    // Shown before the pictures arrive; until then the image keeps its earlier sprite.
    bg->object().setActive(true);
    const NativeAdDescription d = NativeAdDescription::parse(*description);
    // Problems are joined into one log line and do not stop the ad: whatever was read is still
    // shown.
    if (!d.problems.empty()) {
        std::string line = "native ad description: ";
        for (std::size_t i = 0; i < d.problems.size(); ++i) line += (i ? "; " : "") + d.problems[i];
        engine().log().error(line);
    }
    // Leaves at most this panel's ad visible among the listed ones. Only the other backgrounds are
    // switched off; their panels stay enabled and can ask again.
    for (auto& [object, panel] : allAd) {
        Native_Selfad* other = panel.get();
        if (!object || !other || other == this) continue;
        engine::Image* otherBg = other->bg.get();
        if (!otherBg) continue;
        if (otherBg->object().activeSelf()) otherBg->object().setActive(false);
    }
    adtext->text = d.get("clickBnText");
    const std::string logoUrl = d.get("logo"), img = d.get("img"), icon = d.get("icon");
    // Without an address no download starts, and the logo keeps the picture it had.
    if (!logoUrl.empty()) {
        engine().log().info(engine::printable(logoUrl));
        engine().startSequence(*this, loadImg(logo, logoUrl));
    }
    // Both pictures would go into bg, so only one is fetched: img when given, otherwise icon.
    if (!img.empty()) {
        engine().log().info("img：" + engine::printable(img));
        engine().startSequence(*this, loadImg(bg, img));
    } else if (!icon.empty()) {
        engine().log().info("icon:" + engine::printable(icon));
        engine().startSequence(*this, loadImg(bg, icon));
    }
}

// Reports the click to the bridge, then takes the ad away; it returns only when a later
// description reaches receive.
void Native_Selfad::onAdClick() {
    ADManager::_instance->nativeImageBtnClicked();
    bg->object().setActive(false);
}

engine::Sequence Native_Selfad::loadImg(engine::Ref<engine::Image> _Image, std::string url) {
    engine::Ref<Native_Selfad> self(this);
    return downloadSprite(engine(), std::move(url), [self, _Image](engine::SpritePtr s) {
        // Logged before the assignment below, because the move leaves s empty.
        self->engine().log().info("sprite " + s->name + " " + engine::toText(int(s->rect.width)) + "x" +
                                  engine::toText(int(s->rect.height)));
        _Image->sprite = std::move(s);
    });
}

engine::Sequence Native_Selfad::loadBtnbg(engine::Ref<engine::Image> _Image, std::string btnname) {
    const std::string& dir = engine().config().streamingAssetsDir;
    // The name is scene content, but it becomes a path: keep it a plain file name.
    if (dir.empty() || btnname.empty() || btnname.find('/') != std::string::npos || btnname == "..") {
        engine().log().error(describeSelf() + ": no button background \"" + engine::printable(btnname) +
                             "\" in the streaming-assets folder \"" + dir + "\"");
        // An empty sequence: the button keeps its background and flushAd goes on to request the
        // ad.
        return {};
    }
    // The name comes without its extension: "blue" loads blue.png from the streaming-assets
    // folder.
    return loadSpriteFile(engine(), dir + "/" + btnname + ".png",
                                    [_Image](engine::SpritePtr s) { _Image->sprite = std::move(s); });
}

}  // namespace sdk
