// The level's interface: one canvas "Canvas" laid out for 1280 × 720 and scaled with the
// screen. Panels are its direct children so that scripts and the localisation layer find them by
// path: Canvas/BeginPanel/Play, Canvas/ContinuePanel/Continue, Canvas/TimeOutPanel/Close,
// Canvas/GotKeyBox/Close, Canvas/VictoryPanel/Restart, Canvas/DefeatPanel/Restart,
// Canvas/PauseMenu/Resume.
//
// Every text is written in English and has its row in the translation table, which the
// canvas's TranslateObject applies in a domestic build (the scene-text test holds each text to
// that). The publisher's pieces sit where such a game shows them: the game-centre offer on the
// begin panel (domestic builds only), a native ad on the pause menu and on both outcome panels,
// an interstitial asked for as the pause menu comes in, and the rewarded continue on the
// defeat panel; everything that only exists with ads carries ADGGType.
#include "tools/level/LevelParts.h"

namespace tools::level {

namespace {

const char* const kGameManager = "GameManager";
const char* const kPauseManager = "PauseManager";

enum Align { kMiddleLeft = 3, kMiddleCenter = 4 };

Json rect(double ax0, double ay0, double ax1, double ay1, double px, double py, double w, double h) {
    return {{"type", "RectTransform"},
            {"anchorMin", vec(ax0, ay0)},
            {"anchorMax", vec(ax1, ay1)},
            {"anchoredPosition", vec(px, py)},
            {"sizeDelta", vec(w, h)}};
}
// Anchored at one point of the parent.
Json rectAt(double ax, double ay, double px, double py, double w, double h) { return rect(ax, ay, ax, ay, px, py, w, h); }
Json stretch() { return rect(0, 0, 1, 1, 0, 0, 0, 0); }

Json image(const std::string& sprite, Json color = nullptr) {
    Json c = {{"type", "Image"}};
    if (!color.is_null()) c["color"] = std::move(color);
    c["sprite"] = sprite;
    return c;
}
Json text(const std::string& s, int size, int alignment = kMiddleCenter, Json color = vec(1, 1, 1, 1)) {
    return {{"type", "Text"}, {"color", std::move(color)}, {"text", s}, {"fontSize", size}, {"alignment", alignment}};
}

Json label(const std::string& name, const std::string& s, int size, double ax, double ay, double px, double py,
           double w, double h) {
    return object(name, {rectAt(ax, ay, px, py, w, h), text(s, size)});
}

// A menu button: a picture, a caption and the calls of its click.
Json button(const std::string& name, const std::string& caption, double ax, double ay, double px, double py,
            std::vector<Json> onClick, std::vector<Json> extra = {}) {
    std::vector<Json> comps = {rectAt(ax, ay, px, py, 260, 70), image("ui/button.png"),
                               {{"type", "Button"}, {"onClick", Json(onClick)}}};
    for (Json& e : extra) comps.push_back(std::move(e));
    return object(name, comps, {object("Label", {stretch(), text(caption, 30)})});
}

Json panel(const std::string& name, std::vector<Json> children, std::vector<Json> extra = {}) {
    std::vector<Json> comps = {stretch(), image("ui/panel.png", vec(0, 0, 0, 0.85))};
    for (Json& e : extra) comps.push_back(std::move(e));
    return object(name, comps, children);
}

Json managerCall(const std::string& method) { return call(kGameManager, method, nullptr, "GAmeManger"); }

Json hud() {
    Json keyLabel = object("KeyLabel", {rect(0, 1, 0, 1, 170, -45, 300, 50), text("Keys: 0", 32, kMiddleLeft)});
    Json prompt = object("DoorPrompt", {rectAt(0.5, 0.3, 0, 0, 760, 60), text("", 30, kMiddleCenter, vec(1, 0.85, 0.6, 1))});
    return object("HUD", {stretch()}, {keyLabel, inactive(prompt)});
}

Json controls() {
    // The joystick lives in the left part of the screen and the look pad in the right; the
    // buttons sit over the pad's lower right corner, where a right thumb rests.
    Json knob = object("Knob", {rectAt(0.5, 0.5, 0, 0, 90, 90), image("ui/joystick_knob.png")});
    Json ring = object("Background", {rectAt(0, 0, 200, 200, 200, 200), image("ui/joystick_bg.png")}, {knob});
    Json stick = object("Joystick",
                        {rect(0, 0, 0.45, 1, 0, 0, 0, 0),
                         {{"type", "FloatingJoystick"},
                          {"backgroundWidth", 200},
                          {"background", refTo("Canvas/Controls/Joystick/Background", "RectTransform")},
                          {"knob", refTo("Canvas/Controls/Joystick/Background/Knob", "RectTransform")}}},
                        {ring});
    Json pad = object("TouchPad", {rect(0.55, 0, 1, 1, 0, 0, 0, 0), image("ui/panel.png", vec(1, 1, 1, 0)),
                                   {{"type", "TouchPad"}, {"sensitivity", vec(1, 1)}}});
    auto control = [](const std::string& name, const std::string& icon, double px, double py, double size,
                      std::vector<Json> onPress, std::vector<Json> onRelease) {
        Json c = {{"type", "ControlButton"}, {"onPress", Json(onPress)}};
        if (!onRelease.empty()) c["onRelease"] = Json(onRelease);
        return object(name, {rectAt(1, 0, px, py, size, size), image(icon), c});
    };
    Json interact = control("Interact", "ui/interact_icon.png", -330, 210, 130,
                            {call("Player", "EPresd", true, "PlayerInteractions")}, {});
    Json sprint = control("Sprint", "ui/sprint_icon.png", -170, 130, 130, {call("Player", "SprintBtn", true, "Trevant")},
                          {call("Player", "SprintBtn", false, "Trevant")});
    Json flash = control("Flashlight", "ui/flashlight_icon.png", -170, 300, 110,
                         {call("Player", "FlashBtn", nullptr, "FlashLightScript")}, {});
    Json pause = object("Pause", {rectAt(1, 1, -70, -70, 90, 90), image("ui/pause_icon.png"),
                                  {{"type", "Button"},
                                   {"onClick", Json::array({call(kPauseManager, "PauseGame", nullptr, "PauseManager"),
                                                            managerCall("HideController"),
                                                            call("Canvas/PauseMenu", "SetActive", true),
                                                            call("Canvas/PauseMenu", "play", "Menu In", "Animator")})}}});
    return object("Controls", {stretch()}, {stick, pad, interact, sprint, flash, pause});
}

// A native ad card: the host is told where its picture and click button are and answers with
// the ad, whose picture, logo and caption replace the placeholders. Everything but the card's
// frame sits below the picture ("Bg"), so a card with no ad shows nothing. Ad-only; translated
// again each time it is switched on, as the host may fill its caption in between.
Json nativeAd(const std::string& panelPath, double ax, double ay, double px, double py, const std::string& posid,
              int adIndex, const std::string& buttonBackground) {
    const std::string path = panelPath + "/NativeAd";
    Json tag = object("Tag", {rectAt(0, 1, 36, -20, 60, 30), image("ui/panel.png", vec(1, 1, 1, 1))},
                      {object("Label", {stretch(), text("AD", 18, kMiddleCenter, vec(1, 0.82, 0.3, 1))})});
    Json logo = object("Logo", {rectAt(0, 0, 70, 40, 120, 60), image("ui/logo.png", vec(1, 1, 1, 1))});
    Json click = object("ClickBtn",
                        {rectAt(1, 0, -95, 36, 170, 52), image("ui/button.png"),
                         {{"type", "Button"}, {"onClick", Json::array({call(path, "onAdClick", nullptr, "Native_Selfad")})}}},
                        {object("Label", {stretch(), text("Learn more", 24)})});
    Json bg = object("Bg", {stretch(), image("ui/panel.png", vec(0.25, 0.22, 0.2, 1))}, {tag, logo, click});
    return object("NativeAd",
                  {rectAt(ax, ay, px, py, 360, 160),
                   {{"type", "Native_Selfad"},
                    {"adtext", refTo(path + "/Bg/ClickBtn/Label", "Text")},
                    {"logo", refTo(path + "/Bg/Logo", "Image")},
                    {"bg", refTo(path + "/Bg", "Image")},
                    {"clickBtn", refTo(path + "/Bg/ClickBtn")},
                    {"posid", posid},
                    {"adIndex", adIndex},
                    {"btnbgname", buttonBackground}},
                   {{"type", "ADGGType"}},
                   {{"type", "TranslateObject_enable"}}},
                  {inactive(bg)});
}

// A page of the pause menu, brought in and out by the menu's panel manager.
Json menuPage(const std::string& name, std::vector<Json> comps, std::vector<Json> children) {
    auto scaleTrack = [](double from, double to) {
        return Json::array({{{"path", ""},
                             {"property", "localScale"},
                             {"keys", Json::array({{{"t", 0}, {"v", vec(from, from, 1)}},
                                                   {{"t", num(0.25)}, {"v", vec(to, to, 1)}}})}}});
    };
    comps.insert(comps.begin(), rectAt(0.5, 0.5, 120, -40, 760, 420));
    comps.push_back({{"type", "Animator"},
                     {"states", Json::array({{{"name", "Panel In"}, {"length", num(0.25)}, {"tracks", scaleTrack(0.9, 1)}},
                                             {{"name", "Panel Out"}, {"length", num(0.25)}, {"tracks", scaleTrack(1, 0)}}})}});
    return object(name, comps, children);
}

Json pauseMenu() {
    // The controls come back before the resume proper, which takes them away again when an
    // outcome came while the menu was up.
    std::vector<Json> resume = {call("Canvas/PauseMenu", "SetActive", false)};
    for (const std::string& c : controlPaths()) resume.push_back(call(c, "SetActive", true));
    resume.push_back(call(kPauseManager, "UnpauseGame", nullptr, "PauseManager"));

    // Sensitivity as a few fixed steps; the settings take them up at the next resume.
    std::vector<Json> options = {label("Title", "Sensibility", 34, 0.5, 1, 0, -40, 400, 50)};
    const double steps[] = {3, 5, 6.5, 8, 10};
    for (int i = 0; i < 5; ++i) {
        std::string v = (steps[i] == 6.5) ? "6.5" : std::to_string(int(steps[i]));
        Json b = button("Sens" + v, v, 0.5, 1, -300 + 150 * i, -120,
                        {call("Canvas/PauseMenu/Panels/Options", "SetMouseSensitivity", num(steps[i]), "OptionsControls")});
        b["components"][0]["sizeDelta"] = vec(130, 70);
        options.push_back(b);
    }
    options.push_back(label("PostLabel", "Post-processing", 30, 0.5, 1, 0, -220, 400, 50));
    options.push_back(button("PostOn", "On", 0.5, 1, -150, -300,
                             {call("Canvas/PauseMenu/Panels/Options", "PostProcessingEnabler", nullptr, "OptionsControls")}));
    options.push_back(button("PostOff", "Off", 0.5, 1, 150, -300,
                             {call("Canvas/PauseMenu/Panels/Options", "PostProcessingDisabler", nullptr, "OptionsControls")}));
    // Brightness, kept in the key-value store by the RenderSettings object's BrightnessSetting.
    options.push_back(label("BrightLabel", "Brightness", 30, 0.5, 1, 0, -400, 400, 50));
    const int brightness[] = {75, 100, 130, 160};
    for (int i = 0; i < 4; ++i) {
        const std::string v = std::to_string(brightness[i]);
        Json b = button("Bright" + v, v + "%", 0.5, 1, -225 + 150 * i, -480,
                        {call("RenderSettings", "SetBrightness", brightness[i], "BrightnessSetting")});
        b["components"][0]["sizeDelta"] = vec(130, 70);
        options.push_back(b);
    }

    // Developer switches: they set process-wide flags; the enemy switch takes effect with the
    // next level, the others at the next resume.
    const std::string dev = "Canvas/PauseMenu/Panels/Developer";
    std::vector<Json> developer = {label("Title", "Developer", 34, 0.5, 1, 0, -40, 400, 50)};
    const char* const rows[3][3] = {{"Enemy", "GrimbyEnabled", "GrimbyDisabled"},
                                    {"Fullbright", "FullbrightEnabled", "FullbrightDisabled"},
                                    {"Console", "DevConsoleOn", "DevConsoleOff"}};
    for (int r = 0; r < 3; ++r) {
        const std::string what = rows[r][0];
        developer.push_back(label(what + "Label", what, 28, 0.5, 1, -250, -120 - 100 * r, 200, 50));
        developer.push_back(button(what + "On", "On", 0.5, 1, 0, -120 - 100 * r, {call(dev, rows[r][1], nullptr, "DevSettings")}));
        developer.push_back(button(what + "Off", "Off", 0.5, 1, 280, -120 - 100 * r, {call(dev, rows[r][2], nullptr, "DevSettings")}));
    }

    const std::string pages = "Canvas/PauseMenu/Panels";
    Json developerPage = menuPage("Developer", {{{"type", "DevSettings"}}}, developer);
    Json panels = object("Panels",
                         {stretch(),
                          {{"type", "MenuPanelManager"},
                           {"panels", Json::array({{{"panelName", "Options"}, {"panelObject", refTo(pages + "/Options")}},
                                                   {{"panelName", "Developer"}, {"panelObject", refTo(pages + "/Developer")}}})},
                           {"currentPanelIndex", 0}}},
                         {menuPage("Options", {{{"type", "OptionsControls"}}}, options),
                          inactive(developerPage)});
    Json categories = object("Categories", {rectAt(0, 0.5, 200, 0, 300, 400)},
                             {button("OptionsTab", "Options", 0.5, 0.5, 0, 60,
                                     {call(pages, "OpenPanel", "Options", "MenuPanelManager")}),
                              button("DeveloperTab", "Developer", 0.5, 0.5, 0, -60,
                                     {call(pages, "OpenPanel", "Developer", "MenuPanelManager")})});
    // The menu grows in each time the pause button opens it, so its interstitial is asked for
    // a moment later (isdelay), once the menu is there behind it.
    auto grow = Json::array({{{"path", ""},
                              {"property", "localScale"},
                              {"keys", Json::array({{{"t", 0}, {"v", vec(0.92, 0.92, 1)}}, {{"t", num(0.2)}, {"v", vec(1, 1, 1)}}})}}});
    Json menu = panel("PauseMenu",
                      {label("Title", "PAUSE", 56, 0.5, 1, 0, -60, 400, 80), button("Resume", "Resume", 0, 1, 200, -60, resume),
                       button("Restart", "Restart", 0, 0, 200, 60, {managerCall("Restart")}), categories, panels,
                       nativeAd("Canvas/PauseMenu", 1, 1, -200, -110, "native_pause", 0, "native_btn_gold")},
                      {{{"type", "Animator"}, {"states", Json::array({{{"name", "Menu In"}, {"length", num(0.2)}, {"tracks", grow}}})}},
                       {{"type", "InertEnable"}, {"isdelay", true}}});
    return inactive(menu);
}

}  // namespace

std::vector<std::string> controlPaths() {
    return {"Canvas/Controls/Joystick", "Canvas/Controls/TouchPad", "Canvas/Controls/Interact",
            "Canvas/Controls/Sprint",   "Canvas/Controls/Flashlight", "Canvas/Controls/Pause"};
}

Json buildCanvas() {
    // The vendor's game centre exists only on domestic channels (Chinese_show): an offer of a
    // daily reward, shown until today's is taken, opening a dialog that sends the player there.
    const std::string centre = "Canvas/BeginPanel/GameCenter";
    Json dialog = panel("Dialog",
                        {label("Title", "Game centre", 44, 0.5, 0.5, 0, 110, 700, 60),
                         label("Hint", "Visit the game centre to collect today's reward.", 30, 0.5, 0.5, 0, 40, 1000, 60),
                         button("Enter", "Enter", 0.5, 0.5, -150, -80, {call(centre, "open", nullptr, "LumoScript")}),
                         button("Close", "Close", 0.5, 0.5, 150, -80, {call(centre + "/Dialog", "SetActive", false)})},
                        {{{"type", "InertEnable"}, {"isdelay", false}}});
    Json gameCentre = object("GameCenter",
                             {stretch(),
                              {{"type", "LumoScript"},
                               {"gamecenterLayer", refTo(centre + "/Dialog")},
                               {"btn1", refTo(centre + "/Offer")},
                               {"btn2", refTo(centre + "/Dialog/Enter")}},
                              {{"type", "Chinese_show"}, {"showType", 0}}},
                             {button("Offer", "Daily reward", 1, 1, -170, -60, {call(centre, "clickbtn", nullptr, "LumoScript")}),
                              inactive(dialog)});
    Json begin = panel("BeginPanel",
                       {object("Logo", {rectAt(0.5, 0.5, 0, 190, 440, 220), image("ui/logo.png")}),
                        label("Hint", "Six keys open the way out. Find them in the dark.", 32, 0.5, 0.5, 0, 40, 1000, 60),
                        button("Play", "Play", 0.5, 0.5, 0, -70, {managerCall("Play")}),
                        button("Privacy", "Privacy policy", 0, 0, 170, 60, {managerCall("yszc")}, {{{"type", "YszcScripte"}}}),
                        button("More", "More games", 1, 0, -170, 60, {managerCall("more")}, {{{"type", "MoreScript"}}}),
                        gameCentre});
    // The tutorial's sentences are this panel's own, so each carries its Chinese form with it
    // (an ItemTransalte pair) rather than a table row.
    auto paired = [](Json o, const std::string& chinese) {
        o["components"].push_back({{"type", "ItemTransalte"}, {"transstr", chinese}});
        return o;
    };
    Json cont = panel("ContinuePanel",
                      {paired(label("Hint", "Grimby wakes when the first key is taken. He is faster than you walk.", 30,
                                    0.5, 0.5, 0, 120, 1100, 60),
                              "拿走第一把钥匙时，格林比就会醒来。他比你走得快。"),
                       paired(label("Hint2", "Hold the sprint button to outrun him. Keep your light on.", 30, 0.5, 0.5, 0,
                                    60, 1100, 60),
                              "按住冲刺键甩掉他。别让手电筒熄灭。"),
                       button("Continue", "Continue", 0.5, 0.5, 0, -80, {managerCall("ContinuetoPlay")})});
    // Shown with or without keys in hand, so it says only what holds either way.
    Json timeout = panel("TimeOutPanel", {label("Hint", "The keys lie on tables, and they glow.", 32, 0.5, 0.5, 0, 60,
                                                1000, 60),
                                          button("Close", "Close", 0.5, 0.5, 0, -80, {managerCall("hideTimeOutPanel")})});
    Json gotKey = panel("GotKeyBox", {label("Hint", "You found a key!", 40, 0.5, 0.5, 0, 60, 800, 70),
                                      button("Close", "Close", 0.5, 0.5, 0, -80, {managerCall("CloseGotKeyBox")})});
    Json victory = panel("VictoryPanel",
                         {label("Title", "YOU ESCAPED", 80, 0.5, 0.5, 0, 120, 900, 110),
                          button("Restart", "Play again", 0.5, 0.5, 0, -80, {managerCall("Restart")}),
                          nativeAd("Canvas/VictoryPanel", 0.5, 0.5, 420, -80, "native_victory", 1, "native_btn_gold")},
                         {{{"type", "ModalWindowManager"}, {"closeOnStart", false}}});
    // One rewarded continue a game, ad-only: the bridge would pay it at once without ads.
    Json watch = button("WatchVideo", "Watch a video to continue", 0.5, 0.5, 0, -180,
                        {call("Canvas/DefeatPanel/WatchVideo", "WatchVideo", nullptr, "RewardedContinue")},
                        {{{"type", "ADGGType"}},
                         {{"type", "RewardedContinue"},
                          {"killTrigger", refTo("Grimby/KillVolume", "GrimbyKillTriggerScript")},
                          {"gameManager", refTo(kGameManager, "GAmeManger")},
                          {"grimby", refTo("Grimby", "GrimbyPatrolling")},
                          {"player", refTo("Player")}}});
    watch["components"][0]["sizeDelta"] = vec(440, 70);
    Json defeat = panel("DefeatPanel",
                        {label("Title", "KILLED", 80, 0.5, 0.5, 0, 120, 900, 110),
                         button("Restart", "Try again", 0.5, 0.5, 0, -80, {managerCall("Restart")}), watch,
                         nativeAd("Canvas/DefeatPanel", 0.5, 0.5, 420, -80, "native_defeat", 2, "native_btn_red")},
                        {{{"type", "ModalWindowManager"}, {"closeOnStart", false}}});
    Json blur = object("Blur", {stretch(), {{"type", "BlurManager"}, {"blurAmount", 1}, {"animationSpeed", 4}}});

    return object("Canvas",
                  {{{"type", "Canvas"}, {"sortingOrder", 0}},
                   {{"type", "CanvasScaler"},
                    {"uiScaleMode", 1},
                    {"referenceResolution", vec(1280, 720)},
                    {"matchWidthOrHeight", num(0.5)}},
                   {{"type", "TranslateObject"}}},
                  {hud(), controls(), blur, begin, inactive(cont), inactive(timeout), inactive(gotKey),
                   inactive(victory), inactive(defeat), pauseMenu()});
}

}  // namespace tools::level
