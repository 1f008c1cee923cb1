// The level's objects and every reference between its behaviours. Paths named here are the
// contract with the scenario scripts and the autonomous player: keep them when moving things.
#include "tools/level/LevelGenerator.h"

#include "tools/level/LevelGrimby.h"
#include "tools/level/LevelParts.h"

namespace tools {

using level::at;
using level::call;
using level::House;
using level::inactive;
using level::object;
using level::onLayer;
using level::refTo;
using level::scaled;
using level::turned;
using level::V3;

namespace {

// References are written as paths, and these two follow the nesting player() builds below: Player,
// Head, Camera, Flashlight. Between them they serve player(), grimby() and managers(), so renaming
// or moving one of those objects means changing the constant too.
const char* const kCamera = "Player/Head/Camera";
const char* const kFlashlight = "Player/Head/Camera/Flashlight";

// The player: a capsule of 2 m on a rigid body, eyes 1.7 m above the feet (the head joint sits
// at the capsule's top, the camera 0.3 m below it), the flashlight held low and to the right.
Json player(V3 start) {
    // The hierarchy is built from the inside out. Each child is placed before it is listed in its
    // parent, because the list takes a copy of the Json value and a later at() on the local
    // variable would not reach it.
    Json flashlight = object("Flashlight", {{{"type", "Light"},
                                             {"kind", "spot"},
                                             {"color", vec(1, 0.95, 0.85)},
                                             {"intensity", num(1.6)},
                                             {"range", 18},
                                             {"spotAngle", 55},
                                             {"innerSpotAngle", 30}},
                                            {{"type", "FlashLightSway"}, {"smooth", 4}, {"swayMultiplier", 2}},
                                            {{"type", "SwayFlashLightMotion"},
                                             {"amount", num(0.02)},
                                             {"maxAmount", num(0.06)},
                                             {"smoothAmount", 6}}});
    // Relative to the camera, so the light turns with the view. Looking level, it is 1.7 - 0.25 =
    // 1.45 m above the feet.
    at(flashlight, {0.25, -0.25, 0.35});
    Json camera = object("Camera", {{{"type", "Camera"}, {"fieldOfView", 60}, {"nearClip", num(0.05)}, {"farClip", 60},
                                     {"isMain", true}}},
                         {flashlight});
    at(camera, {0, -0.3, 0});
    Json head = object("Head", {}, {camera});
    // The Player's origin is the middle of the 2 m capsule, so the feet are at -1 and this joint
    // at +1. With the camera's -0.3 the eyes come to 1 + 1 - 0.3 = 1.7 m. A different capsule
    // height means moving this joint too.
    at(head, {0, 1, 0});

    // Each of these sounds gets a child object of its own, so that a behaviour can name exactly
    // one source by path. playOnAwake is off so that none of them plays as the level starts.
    auto sound = [](const std::string& name, const std::string& clip, double volume) {
        return object(name, {{{"type", "AudioSource"}, {"clip", clip}, {"volume", num(volume)}, {"playOnAwake", false}}});
    };
    Json footsteps = Json::array();
    for (int i = 1; i <= 4; ++i) footsteps.push_back("sounds/footstep_wood_" + std::to_string(i) + ".wav");

    // The AudioSource on the Player has no clip: Trevant is given that source together with the
    // jump, landing and footstep files. The two look masks depend on layers set elsewhere:
    // interactableLayerMask covers the keys because keys() puts them on kKeyLayer, and
    // _exitDoorLayerMask expects the door on kExitDoorLayer.
    Json p = object(
        "Player",
        {
            {{"type", "RigidBody"},
             {"mass", 70},
             {"useGravity", true},
             {"constraints", 16 | 32 | 64},  // no turning: the controller owns the yaw
             {"interpolation", 2},
             {"collisionDetection", 1}},
            {{"type", "CapsuleCollider"}, {"radius", num(0.5)}, {"height", 2}},
            {{"type", "AudioSource"}, {"volume", num(0.6)}, {"playOnAwake", false}},
            {{"type", "Trevant"},
             {"joyStick", refTo("Canvas/Controls/Joystick")},
             {"touchPad", refTo("Canvas/Controls/TouchPad")},
             {"mouseSensitivity", num(6.5)},
             {"playerCamera", refTo(kCamera)},
             {"autoCrosshair", true},
             {"drawStaminaMeter", true},
             {"Crosshair", "ui/crosshair.png"},
             {"walkSpeed", num(3.2)},
             {"sprintSpeed", num(6.4)},
             {"jumpPower", 4},
             // 50 units drained at 2 × 5 a second: five seconds of sprint.
             {"staminaDepletionSpeed", 5},
             {"staminaLevel", 50},
             {"head", refTo("Player/Head")},
             {"audioSource", refTo("Player", "AudioSource")},
             {"jumpSound", "sounds/jump.wav"},
             {"landSound", "sounds/land.wav"},
             {"footStepSounds", footsteps},
             {"fsmode", 0}},
            {{"type", "FlashLightScript"},
             {"isOn", true},
             {"lightSource", refTo(kFlashlight)},
             {"flashLightOn", refTo("Player/FlashlightOnSound")},
             {"flashLightOff", refTo("Player/FlashlightOffSound")}},
            {{"type", "PlayerLookAtInteractable"},
             {"doorOpenRotation", refTo("ExitDoor")},
             {"playerInteractions", refTo("Player")},
             {"_camera", refTo(kCamera)},
             {"_interactText", refTo("Canvas/HUD/DoorPrompt")},
             {"_exitDoorLayerMask", Json::array({kExitDoorLayer})},
             {"_doorOpenSound", refTo("ExitDoor")}},
            {{"type", "PlayerInteractions"},
             {"interactableLayerMask", Json::array({kKeyLayer})},
             {"GotKeyBox", refTo("Canvas/GotKeyBox")},
             {"_camera", refTo(kCamera)},
             {"keyText", refTo("Canvas/HUD/KeyLabel")},
             {"_keyPickupSound", refTo("Player/KeyPickupSound")},
             {"KeyButton", refTo("Canvas/Controls/Interact")}},
        },
        {head, sound("FlashlightOnSound", "sounds/flashlight_on.wav", 0.8),
         sound("FlashlightOffSound", "sounds/flashlight_off.wav", 0.8), sound("KeyPickupSound", "sounds/key_pickup.wav", 1)});
    // SwitchAIStates in grimby() names this same layer in whatIsPlayer; on another layer the
    // player would fall outside that mask.
    onLayer(p, kPlayerLayer);
    at(p, start);
    return turned(p, 0, 0);  // facing north, into the house
}

// Keys lie where someone put them down, still: a brass model that glints in a light, with a
// faint glow of its own so that one at the edge of the flashlight's cone still shows.
Json keys(const House& h) {
    Json root = object("Keys");
    for (size_t i = 0; i < h.keys.size(); ++i) {
        // Names count from 1, so h.keys[0] is Keys/Key1. The number follows the order of h.keys,
        // and reordering that list gives an existing path to a key in another place.
        const std::string name = "Key" + std::to_string(i + 1);
        Json mesh = object("Mesh", {{{"type", "ModelRenderer"}, {"model", "models/key.glb"}}});
        Json glow = object("Glow", {{{"type", "Light"}, {"kind", "point"}, {"color", vec(1, 0.8, 0.4)}, {"intensity", num(0.9)},
                                     {"range", num(1.8)}}});
        at(glow, {0, 0.25, 0});
        // A key's onInteract switches off the key itself by its full path, so name serves both the
        // object and the call and the two cannot drift apart. Json::array keeps the single call a
        // list, as plain braces round one value are ambiguous in this JSON library.
        Json key = object(name,
                          {{{"type", "SphereCollider"}, {"radius", num(0.3)}},
                           {{"type", "Interactable"}, {"onInteract", Json::array({call("Keys/" + name, "SetActive", false)})}}},
                          {mesh, glow});
        onLayer(key, kKeyLayer);
        at(key, h.keys[i].position);
        root["children"].push_back(turned(key, 0, h.keys[i].yaw));
    }
    return root;
}

// Grimby walks his rounds at 2.2 m/s, runs at 4.5 m/s at a player he sees, and sees 7 m: a
// walking player (3.2 m/s) he has seen is caught, a sprinting one (6.4 m/s for 5 s) gains about
// 9 m and is out of sight before the stamina ends.
Json grimby(const House& h) {
    // Uses the same list and numbering as patrolPoints(): three points give references to P1, P2
    // and P3 here and objects of those names there. A change to the naming belongs in both
    // functions.
    Json patrol = Json::array();
    for (size_t i = 0; i < h.patrolPoints.size(); ++i) patrol.push_back(refTo("PatrolPoints/P" + std::to_string(i + 1)));
    // Centred 1 m above Grimby's origin, the 0.9 m sphere spans heights from 0.1 to 1.9 m. At its
    // middle it meets the player's 0.5 m capsule when the two centres are 1.4 m apart, while his
    // own 0.5 m agent radius would meet it only at 1.0 m.
    Json kill = object("KillVolume", {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", num(0.9)}},
                                      {{"type", "GrimbyKillTriggerScript"},
                                       {"gameoverui", refTo("Canvas/DefeatPanel")},
                                       {"blurManager", refTo("Canvas/Blur")},
                                       {"modalWindowManager", refTo("Canvas/DefeatPanel")},
                                       {"flashLightScript", refTo("Player")},
                                       {"grimbyPatrolling", refTo("Grimby")},
                                       {"grimbyChasePlayer", refTo("Grimby")},
                                       {"flashLightSway", refTo(kFlashlight)},
                                       {"trevant", refTo("Player")},
                                       {"scare", refTo("Grimby")}}});
    onLayer(at(kill, {0, 1, 0}), kIgnoreRaycastLayer);
    Json visual = level::grimbyVisual(kCamera);
    onLayer(visual, kIgnoreRaycastLayer);
    // Heard flat, at the player: the heartbeat his nearness sets (one beat, restarted at the
    // pace GrimbyDread keeps), and his sting and scream.
    Json heartbeat = object("Heartbeat", {{{"type", "AudioSource"},
                                           {"clip", "sounds/heartbeat.wav"},
                                           {"volume", 0},
                                           {"loop", false},
                                           {"playOnAwake", false}}});
    // No clip is set because two behaviours share this source: GrimbyDread brings the chase sting
    // and GrimbyScare the scream.
    Json voice = object("Voice", {{{"type", "AudioSource"}, {"playOnAwake", false}}});
    // The speeds and thresholds belong together. GrimbyGait's chaseFrom of 3.5 lies between
    // GrimbyPace's 2.2 and 4.5, and walkFrom of 0.3 below both, so standing, walking and running
    // fall into separate bands; a new speed has to stay in its band. The heartbeat's range of 14
    // is twice the sight range of 7, and from 60 to 150 beats a minute the gap between beats
    // shrinks from 1 s to 0.4 s. The looping steps are the only AudioSource on Grimby himself, and
    // footsteps names him.
    Json g = object("Grimby",
                    {{{"type", "NavAgent"},
                      {"speed", num(4.5)},
                      {"acceleration", 12},
                      {"angularSpeed", 360},
                      {"stoppingDistance", 0},
                      {"radius", num(0.5)},
                      {"height", 2},
                      {"baseOffset", 0}},
                     {{"type", "SwitchAIStates"},
                      {"whatIsPlayer", Json::array({kPlayerLayer})},
                      {"sightRange", 7},
                      {"GrimbyChasePlayer", refTo("Grimby")},
                      {"GrimbyPatrolling", refTo("Grimby")}},
                     {{"type", "GrimbyPatrolling"}, {"patrolPoints", patrol}, {"agent", refTo("Grimby")}},
                     {{"type", "GrimbyChasePlayer"}, {"agent", refTo("Grimby")}, {"_camera", refTo(kCamera)}},
                     // His steps: the gait starts and stops them with his walking.
                     {{"type", "AudioSource"},
                      {"clip", "sounds/grimby_step_1.wav"},
                      {"volume", num(0.7)},
                      {"loop", true},
                      {"playOnAwake", false},
                      {"spatial", true}},
                     {{"type", "GrimbyPace"}, {"sight", refTo("Grimby")}, {"walkSpeed", num(2.2)}, {"chaseSpeed", num(4.5)}},
                     {{"type", "GrimbyGait"},
                      {"animator", refTo(level::kGrimbyFigure)},
                      {"footsteps", refTo("Grimby")},
                      {"walkFrom", num(0.3)},
                      {"chaseFrom", num(3.5)}},
                     {{"type", "GrimbyDread"},
                      {"sight", refTo("Grimby")},
                      {"listener", refTo(kCamera)},
                      {"voice", refTo("Grimby/Voice")},
                      {"heartbeat", refTo("Grimby/Heartbeat")},
                      {"chaseSting", "sounds/chase_sting.wav"},
                      {"stingRest", 4},
                      {"heartbeatRange", 14},
                      {"heartbeatNear", 2},
                      {"slowBeatsPerMinute", 60},
                      {"fastBeatsPerMinute", 150}},
                     {{"type", "GrimbyScare"},
                      {"face", refTo(level::kGrimbyHead)},
                      {"camera", refTo(kCamera)},
                      {"voice", refTo("Grimby/Voice")},
                      {"scream", "sounds/grimby_scream.wav"},
                      {"animator", refTo(level::kGrimbyFigure)},
                      {"pose", "Scare"},
                      {"standOff", num(1.1)},
                      {"seconds", num(1.4)}}},
                    {kill, visual, heartbeat, voice});
    // Asleep until the first key is taken; the spawn watcher wakes him where he stands.
    inactive(g);
    return at(g, h.grimbyStart);
}

// The points stand under a root of their own, not under Grimby, so that they stay put while he
// walks between them.
Json patrolPoints(const House& h) {
    Json root = object("PatrolPoints");
    for (size_t i = 0; i < h.patrolPoints.size(); ++i) {
        Json p = object("P" + std::to_string(i + 1));
        root["children"].push_back(at(p, h.patrolPoints[i]));
    }
    return root;
}

// Returns a list of root objects, not a single one, so levelScene() adds them one by one.
Json managers() {
    Json objectOff = Json::array();
    // The list comes from level::controlPaths(), so a control added there reaches GameManager's
    // ObjectOff without a change here.
    for (const std::string& c : level::controlPaths()) objectOff.push_back(refTo(c));
    // Two fields may name one object for different behaviours on it: PauseManager's
    // flashLightScript and trevant both point at Player, which carries a FlashLightScript and a
    // Trevant. The paths FullBright, PostProcessing/General and PostProcessing/ChaseEffects have
    // to match the names given in look().
    return Json::array({
        object("StateNameController", {{{"type", "StateNameController"}}}),
        object("GameManager", {{{"type", "GAmeManger"},
                                {"beginPanel", refTo("Canvas/BeginPanel")},
                                {"continuePanel", refTo("Canvas/ContinuePanel")},
                                {"TimeOutPanel", refTo("Canvas/TimeOutPanel")},
                                {"GotKeyBox", refTo("Canvas/GotKeyBox")},
                                {"ObjectOff", objectOff},
                                {"trevant", refTo("Player")},
                                {"persistTime", 20}}}),
        object("PauseManager", {{{"type", "PauseManager"},
                                 {"_menuManager", refTo("Canvas/PauseMenu/Panels")},
                                 {"_categoryButtonList", refTo("Canvas/PauseMenu/Categories")},
                                 {"flashLightScript", refTo("Player")},
                                 {"grimbyPatrolling", refTo("Grimby")},
                                 {"grimbyChasePlayer", refTo("Grimby")},
                                 {"flashLightSway", refTo(kFlashlight)},
                                 {"trevant", refTo("Player")},
                                 {"prefsLoader", refTo("SettingsLoader")}}}),
        object("GrimbySpawner", {{{"type", "GrimbySpawn"},
                                  {"playerInteractions", refTo("Player")},
                                  {"grimby", refTo("Grimby")},
                                  {"OneTime", false}}}),
        object("SettingsLoader", {{{"type", "GrimbySettingsLoader"},
                                   {"trevant", refTo("Player")},
                                   {"StateNameController", refTo("StateNameController")},
                                   {"grimbySpawn", refTo("GrimbySpawner")},
                                   {"generalPostProcessingVolume", refTo("PostProcessing/General")},
                                   {"grimbyChaseEffectsVolume", refTo("PostProcessing/ChaseEffects")},
                                   {"fullbrightenabler", refTo("FullBright")},
                                   {"grimbyEnemy", refTo("Grimby")}}}),
    });
}

Json look() {
    // Fog and clear colour are both black, so geometry fading with distance merges into the empty
    // background. The fog ends at 16, short of the flashlight's range of 18 and the camera's far
    // clip of 60, so darkness rather than the far plane limits the view.
    Json settings = object("RenderSettings", {{{"type", "RenderSettings"},
                                               {"ambientColor", vec(0.015, 0.015, 0.02)},
                                               {"fogColor", vec(0, 0, 0)},
                                               {"fogStart", 3},
                                               {"fogEnd", 16},
                                               {"fullBright", false},
                                               {"clearColor", vec(0, 0, 0)}},
                                              {{"type", "BrightnessSetting"}}});
    // The chase volume is the stronger one: vignette 0.65 against 0.35, grain 0.3 against 0.12,
    // and a tint that keeps red at 1 but takes green and blue down to 0.85.
    Json post = object("PostProcessing",
                       {},
                       {object("General", {{{"type", "PostProcessVolume"}, {"vignette", num(0.35)}, {"grain", num(0.12)},
                                            {"tint", vec(1, 1, 1)}}}),
                        object("ChaseEffects", {{{"type", "PostProcessVolume"}, {"vignette", num(0.65)},
                                                 {"grain", num(0.3)}, {"tint", vec(1, 0.85, 0.85)}}})});
    // Switched on and off by the settings loader from the full-bright developer switch.
    Json bright = object("FullBright", {{{"type", "FullBright"}}});
    // FullBright starts inactive, in step with fullBright false in RenderSettings, so the level
    // opens dark.
    return Json::array({settings, post, inactive(bright)});
}

}  // namespace

Json levelScene() {
    // The house is built once and shared, so keys, patrol points and both starting places come
    // from the same plan.
    const House h = level::buildHouse();
    // A root may refer to one added further down, as Player does to Canvas, which comes last:
    // references are paths, not places in this list. The order of the calls is the order of the
    // objects in the written text.
    Json roots = Json::array();
    for (const Json& o : look()) roots.push_back(o);
    roots.push_back(h.walkable);
    roots.push_back(h.ceiling);
    roots.push_back(h.decor);
    roots.push_back(h.exitDoor);
    roots.push_back(h.exitVolume);
    roots.push_back(keys(h));
    roots.push_back(player(h.playerStart));
    roots.push_back(grimby(h));
    roots.push_back(patrolPoints(h));
    for (const Json& o : managers()) roots.push_back(o);
    roots.push_back(level::buildCanvas());
    return roots;
}

std::string levelText() { return sceneText(levelScene()); }

}  // namespace tools
