// Key collection by the camera ray and the exit door's look-at prompt, run together in frames as
// the level runs them.
#include "game/interaction/DoorOpenRotation.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/PlayerLookAtInteractable.h"
#include "game/rules/RulesFixture.h"

namespace rulestest {
namespace {

using game::PlayerLookAtInteractable;

// Sets boxes in front of a camera, runs frames and checks how key collection and the door prompt
// share one button and one press. PlayerInteractions looks for keys on kKeyLayer and
// PlayerLookAtInteractable for the door on kDoorLayer; both act on KeyButton and the flag E, so
// their order within a frame matters. A press comes through EPresd, the flag itself or the EKey
// button, and the frame after it decides whether a key is taken, the door opens or the press is
// spent.
constexpr int kKeyLayer = 9;
constexpr int kDoorLayer = 10;

class InteractionTest : public RulesTest {
protected:
    void SetUp() override {
        withPhysics();
        withAudio();
        engine::addAnimSystems(e);
        makeBridge();
        makeHolders();
        gm = &makeGameManager();
        cam = &makeCamera({0, 1.6f, 0});
        // The reset of the button by the prompt must still run ahead of the key ray, so the order
        // within a frame cannot rest on the order of creation.
        keys = &makeInteractions();  // created before the look-at prompt on purpose
        keys->interactableLayerMask = engine::LayerMask::only(kKeyLayer);
        keys->keyText->text = "钥匙: 0";

        engine::SceneObject& o = e.createObject("LookAt");
        look = &o.addComponent<PlayerLookAtInteractable>();
        look->playerInteractions = keys;
        look->_exitDoorLayerMask = engine::LayerMask::only(kDoorLayer);
        engine::SceneObject& prompt = panel("InteractText", false);
        prompt.addComponent<engine::Text>();
        look->_interactText = &prompt;
        auto& sound = e.createObject("DoorSound").addComponent<engine::AudioSource>();
        sound.playOnAwake = false;
        sound.clip = engine::AudioClip::silence("door", 2.0);
        look->_doorOpenSound = &sound;
        // The components get through their first frame here, and what they log in it is dropped
        // before the test begins.
        frames(1);
        log.clear();
    }

    // A key straight ahead of the camera, taking itself out of reach when collected.
    engine::SceneObject& key(float distance, int layer = kKeyLayer, bool interactable = true) {
        // Centred at the camera's height of 1.6, so the level ray along +z meets it. The size is
        // the full edge, which puts the near face 0.15 m closer than the centre.
        engine::BoxCollider& b = box("Key", {0, 1.6f, distance}, {0.3f, 0.3f, 0.3f}, layer);
        if (interactable) {
            auto& i = b.object().addComponent<game::Interactable>();
            // Collecting the key fires this event, so the key's own active flag tells a test
            // whether it was taken.
            i.onInteract.calls.push_back({&b.object(), "", "SetActive", false});
        }
        return b.object();
    }
    game::DoorOpenRotation& door(float distance) {
        // The distance is to the centre; the near face is 0.1 m closer. Three metres high around y
        // = 1.5, the door reaches from the floor to above the ray.
        engine::BoxCollider& b = box("Door", {0, 1.5f, distance}, {2, 3, 0.2f}, kDoorLayer);
        auto& anim = b.object().addComponent<engine::Animator>();
        anim.states.push_back({"DoorHingeAnimation", 1, false, 1, {}});
        auto& d = b.object().addComponent<game::DoorOpenRotation>();
        d.doorAnim = &anim;
        look->doorOpenRotation = &d;
        return d;
    }
    void tapE() {
        e.input().tapButton("EKey");
        frames(1);
    }
    // The button counts as shown only if its parents are active too, while promptShown looks at
    // the prompt's own flag alone.
    bool buttonShown() const { return keys->KeyButton->activeInHierarchy(); }
    bool promptShown() const { return look->_interactText->activeSelf(); }
    std::string promptText() const { return look->_interactText->getComponent<engine::Text>()->text; }

    game::GAmeManger* gm = nullptr;
    engine::Camera* cam = nullptr;
    game::PlayerInteractions* keys = nullptr;
    PlayerLookAtInteractable* look = nullptr;
};

TEST_F(InteractionTest, KeysAreOfferedAndTakenOnlyWithinFiveMetresOnTheirLayers) {
    struct Case {
        const char* what;
        float distance;
        int layer;
        bool interactable;
        bool taken;
    };
    const Case cases[] = {
        {"in reach", 4.5f, kKeyLayer, true, true},
        {"beyond reach", 5.5f, kKeyLayer, true, false},
        {"on another layer", 3, kDoorLayer + 1, true, false},
        {"no Interactable", 3, kKeyLayer, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keys->keysCollected = 0;
        // The ray measures to the face, so half the key's depth is added: 4.5 puts the centre at
        // 4.65.
        engine::SceneObject& k = key(c.distance + 0.15f, c.layer, c.interactable);  // the near face at distance
        frames(1);
        EXPECT_EQ(buttonShown(), c.taken);
        tapE();
        EXPECT_EQ(keys->keysCollected, c.taken ? 1 : 0);
        EXPECT_EQ(k.activeSelf(), !c.taken);
        EXPECT_FALSE(buttonShown());
        // A key that was not taken is still active and would stand in the ray of the next case.
        e.destroy(k);
        frames(1);
    }
}

TEST_F(InteractionTest, ThePressIsUsedByTheKeyItTakes) {
    tapE();  // nothing in reach: nothing happens
    EXPECT_EQ(keys->keysCollected, 0);

    engine::SceneObject& first = key(3);
    frames(1);
    ASSERT_TRUE(buttonShown());
    // With the button showing, the press itself opens the got-key dialog, switches the controls
    // off and records the tag, before any frame has run. The count, the sound and the key's
    // removal follow in the next frame.
    keys->EPresd(true);
    EXPECT_FALSE(gm->ObjectOff[0]->activeSelf());
    EXPECT_TRUE(keys->GotKeyBox->activeSelf());
    EXPECT_EQ(tags(), std::vector<int>{game::kTagGotKey});
    frames(1);
    EXPECT_EQ(keys->keysCollected, 1);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FALSE(keys->E);
    EXPECT_EQ(keys->keyText->text, "钥匙: 1");
    EXPECT_TRUE(keys->_keyPickupSound->isPlaying());

    key(3);  // the next key in reach waits for a press
    frames(3);
    EXPECT_EQ(keys->keysCollected, 1);
    EXPECT_TRUE(buttonShown());
}

TEST_F(InteractionTest, APressThatTakesNothingIsSpentAndTakesNoLaterKey) {
    keys->EPresd(true);  // the button is hidden: only the flag is set
    EXPECT_FALSE(keys->GotKeyBox->activeSelf());
    EXPECT_TRUE(tags().empty());
    frames(1);
    EXPECT_FALSE(keys->E) << "a press counts for the frame after it";
    // The key arrives after the frame that spent the press. Had the flag stayed set, it would be
    // taken on sight.
    key(3);
    frames(3);
    EXPECT_EQ(keys->keysCollected, 0) << "the next key in view waits for its own press";
    EXPECT_TRUE(buttonShown());
}

// At the shut exit door the interact button stands for the door: its press shows the door's
// prompt and takes nothing (no got-key dialog, no interstitial, no flag left for a key).
TEST_F(InteractionTest, AtTheShutDoorTheButtonShowsThePromptAndTakesNothing) {
    door(3);
    keys->keysCollected = 2;
    // Switched on first, so that finding them still active after the press proves the dialog did
    // not open.
    for (auto& o : gm->ObjectOff) o->setActive(true);  // in play
    frames(1);
    ASSERT_TRUE(buttonShown());
    keys->EPresd(true);
    EXPECT_FALSE(keys->GotKeyBox->activeSelf());
    EXPECT_TRUE(gm->ObjectOff[0]->activeSelf()) << "the controls stay";
    EXPECT_TRUE(tags().empty());
    frames(1);
    EXPECT_FALSE(look->_exitDoorOpen);
    EXPECT_FALSE(keys->E);
    EXPECT_TRUE(promptShown());
    // Six keys are needed and two are held, so four are missing.
    EXPECT_EQ(promptText(), " 要打开这扇门还需要4把钥匙");
    key(2);  // a key comes into reach in front of the door: taken only with a press
    frames(3);
    EXPECT_EQ(keys->keysCollected, 2);

    keys->keysCollected = 6;
    // The key at z = 2 stands between the camera and the door at z = 3, so it has to go before the
    // press can be meant for the door.
    e.destroy(*e.findPath("Key"));
    frames(1);
    keys->EPresd(true);
    frames(1);
    EXPECT_TRUE(look->_exitDoorOpen) << "with six keys the press opens the door";
    EXPECT_FALSE(keys->GotKeyBox->activeSelf());
    EXPECT_TRUE(tags().empty());
}

TEST_F(InteractionTest, TheButtonShowsExactlyWhileAKeyIsInReach) {
    engine::SceneObject& k = key(3);
    // Its near face is at 11.9 m: too far to count as a key or door in reach, near enough for the
    // 25 m ray to hit something once the key is gone.
    box("FarWall", {0, 1.6f, 12}, {20, 5, 0.2f});
    frames(2);
    EXPECT_TRUE(buttonShown()) << "the prompt's reset runs before the key ray";
    k.setActive(false);
    frames(1);
    EXPECT_FALSE(buttonShown()) << "the far wall within 25 m resets it";
    // Switched on by hand and then left with nothing in view: with no hit, neither component
    // changes the button.
    keys->KeyButtonOn(true);
    cam->object().transform().setEulerAngles({0, 180, 0});  // into open space
    frames(2);
    EXPECT_TRUE(buttonShown()) << "nothing within 25 m: the state stays";
}

TEST_F(InteractionTest, PromptCountsTheMissingKeys) {
    // The number is six less the keys held. At six the text is empty, yet the prompt object and
    // the button still show, as the door is shut until a press.
    const std::pair<int, const char*> cases[] = {
        {0, " 要打开这扇门还需要6把钥匙"},
        {2, " 要打开这扇门还需要4把钥匙"},
        {5, " 要打开这扇门还需要1把钥匙"},
        {6, ""},
    };
    door(3);
    for (auto [count, text] : cases) {
        SCOPED_TRACE(count);
        EXPECT_EQ(PlayerLookAtInteractable::promptFor(count), text);
        // The count changes while the camera keeps looking at the door, so the text has to be
        // rewritten from frame to frame, not just when the door comes into view.
        keys->keysCollected = count;
        frames(1);
        EXPECT_TRUE(promptShown());
        EXPECT_TRUE(buttonShown());
        EXPECT_EQ(promptText(), text);
    }
}

TEST_F(InteractionTest, TheDoorOpensOnceWithSixKeysAndAPress) {
    auto& d = door(3);
    keys->keysCollected = 5;
    // One key short, with both kinds of press given at once; neither may open the door, and the
    // flag must not wait for the sixth key.
    keys->E = true;
    tapE();
    EXPECT_FALSE(look->_exitDoorOpen);
    EXPECT_FALSE(keys->E) << "a press that opens nothing is spent all the same";

    keys->keysCollected = 6;
    keys->E = true;
    e.input().tapButton("EKey");  // both in one frame
    frames(1);
    EXPECT_TRUE(look->_exitDoorOpen);
    EXPECT_FALSE(keys->E);
    EXPECT_TRUE(look->_doorOpenSound->isPlaying());
    EXPECT_EQ(d.doorAnim->currentState(), "DoorHingeAnimation");

    // Half a second leaves the two-second sound and the door's animation partway through, so a
    // second start would throw both back to the beginning and show in the checks below.
    run(0.5);
    const double soundAt = look->_doorOpenSound->time();
    tapE();
    keys->E = true;
    frames(1);
    EXPECT_GE(look->_doorOpenSound->time(), soundAt) << "not restarted";
    EXPECT_GT(d.doorAnim->normalizedTime(), 0.4f) << "not restarted";
    // The camera still faces the door with six keys in hand; it is the open door that ends the
    // prompt and the button.
    EXPECT_FALSE(promptShown());
    EXPECT_FALSE(buttonShown());
}

TEST_F(InteractionTest, TheDoorPromptNeedsTheDoorWithinFiveMetres) {
    // The near face is at 5.2 m, just past the limit, where a door centred at 5.0 would have its
    // face at 4.9 and be in reach.
    door(5.3f);
    frames(2);
    EXPECT_FALSE(promptShown());
    EXPECT_FALSE(buttonShown());
}

}  // namespace
}  // namespace rulestest
