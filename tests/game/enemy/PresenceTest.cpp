// How Grimby shows himself: his figure stands upright under the billboard, his gait picks the
// animation by speed and freezes with his steps when he is held, a chase starts with one sting,
// and the heartbeat rises as he comes near.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/enemy/GrimbyBillboarding.h"
#include "game/enemy/GrimbyDread.h"
#include "game/enemy/GrimbyGait.h"
#include "game/enemy/SwitchAIStates.h"
#include "game/rules/RulesFixture.h"

namespace rulestest {
namespace {

constexpr int kPlayerLayer = 8;

class PresenceTest : public RulesTest {
protected:
    void SetUp() override {
        withPhysics();
        withNavigation();
        withAudio();
        engine::addAnimSystems(e);
        box("Floor", {0, -0.5f, 0}, {80, 1, 80});
    }
    // An awake enemy with a figure of three looping states and a looping footstep source.
    game::GrimbyGait& makeWalker() {
        makeEnemy({0, 0, 0}, true);
        patrol->setEnabled(false);  // the test sends him where it likes
        chase->setEnabled(false);
        engine::SceneObject& figure = e.createObject("Figure", enemy);
        anim = &figure.addComponent<engine::Animator>();
        for (const char* s : {game::GrimbyGait::kIdle, game::GrimbyGait::kWalk, game::GrimbyGait::kChase}) {
            engine::AnimState st;
            st.name = s;
            st.length = 1;
            st.loop = true;
            anim->states.push_back(st);
        }
        steps = &enemy->addComponent<engine::AudioSource>();
        steps->clip = engine::AudioClip::silence("step", 0.5);
        steps->loop = true;
        steps->playOnAwake = false;
        auto& g = enemy->addComponent<game::GrimbyGait>();
        g.animator = anim;
        g.footsteps = steps;
        return g;
    }
    // An awake enemy standing still with a heartbeat under him, paced by his dread. `looping`
    // is how the scene's clip was once set up; the dread must beat at its own pace either way.
    game::GrimbyDread& makeDreadful(bool looping) {
        makeEnemy({0, 0, 0}, true);
        patrol->setEnabled(false);
        chase->setEnabled(false);
        engine::SceneObject& beatObj = e.createObject("Heartbeat", enemy);
        heartbeat = &beatObj.addComponent<engine::AudioSource>();
        heartbeat->clip = engine::AudioClip::silence("beat", 0.9);
        heartbeat->loop = looping;
        heartbeat->playOnAwake = false;
        auto& d = enemy->addComponent<game::GrimbyDread>();
        d.heartbeat = heartbeat;
        return d;
    }
    engine::Animator* anim = nullptr;
    engine::AudioSource* steps = nullptr;
    engine::AudioSource* heartbeat = nullptr;
};

TEST_F(PresenceTest, TheAnimationStateFollowsHisSpeed) {
    struct Case { float speed; const char* state; };
    const Case table[] = {{0, "Idle"}, {0.29f, "Idle"}, {0.3f, "Walk"}, {3.49f, "Walk"}, {3.5f, "Chase"}, {9, "Chase"}};
    for (const Case& c : table) EXPECT_STREQ(game::GrimbyGait::stateFor(c.speed, 0.3f, 3.5f), c.state) << c.speed;
    EXPECT_STREQ(game::GrimbyGait::stateFor(std::nanf(""), 0.3f, 3.5f), "Idle");

    // And on a walking agent: standing, then sent off at a walk, then at a run.
    game::GrimbyGait& g = makeWalker();
    agent->acceleration = 100;
    run(0.5);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_FALSE(steps->isPlaying()) << "no steps while he stands";
    struct Leg { float speed; const char* state; };
    for (Leg leg : {Leg{2.2f, "Walk"}, Leg{4.5f, "Chase"}}) {
        SCOPED_TRACE(leg.state);
        agent->speed = leg.speed;
        agent->setDestination({30, 0, 0});
        run(0.5);
        EXPECT_EQ(anim->currentState(), leg.state);
        EXPECT_EQ(g.state, leg.state);
        EXPECT_TRUE(steps->isPlaying());
    }
}

TEST_F(PresenceTest, HeldHeFreezesInHisPoseAndHisStepsStop) {
    game::GrimbyGait& g = makeWalker();
    agent->speed = 2.2f;
    agent->acceleration = 100;
    agent->setDestination({30, 0, 0});
    run(0.5);
    ASSERT_TRUE(steps->isPlaying());
    ASSERT_EQ(anim->currentState(), "Walk");

    agent->isStopped = true;  // what the pause menu, an outcome or a dialog does
    frames(1);
    EXPECT_TRUE(g.held);
    EXPECT_FALSE(steps->isPlaying()) << "silent from the first held frame";
    const float pose = anim->normalizedTime();
    run(1.0);
    EXPECT_EQ(anim->currentState(), "Walk") << "caught mid-stride, not sent to stand";
    EXPECT_FLOAT_EQ(anim->normalizedTime(), pose);
    EXPECT_FALSE(steps->isPlaying());

    agent->isStopped = false;
    run(0.3);
    EXPECT_FALSE(g.held);
    EXPECT_TRUE(steps->isPlaying());
    EXPECT_GT(anim->normalizedTime(), pose);
}

TEST_F(PresenceTest, AChaseStartsWithOneSting) {
    makeEnemy({0, 0, 0}, true);
    auto& sw = enemy->addComponent<game::SwitchAIStates>();
    sw.sightRange = 7;
    sw.whatIsPlayer = engine::LayerMask::only(kPlayerLayer);
    sw.GrimbyChasePlayer = chase;
    sw.GrimbyPatrolling = patrol;
    patrol->patrolPoints = {enemy};
    engine::SceneObject& voiceObj = e.createObject("Voice", enemy);
    auto& voice = voiceObj.addComponent<engine::AudioSource>();
    voice.playOnAwake = false;
    auto& d = enemy->addComponent<game::GrimbyDread>();
    d.sight = &sw;
    d.voice = &voice;
    d.chaseSting = engine::AudioClip::silence("sting", 2.6);
    d.stingRest = 4;
    makeCamera({0, 1.6f, 20});
    engine::SceneObject& body = box("PlayerBody", {0, 1, 20}, {0.6f, 1.8f, 0.6f}, kPlayerLayer).object();
    auto place = [&](float z) { body.transform().setPosition({0, 1, z}); };

    run(0.5);
    EXPECT_EQ(d.stings, 0) << "out of sight";
    place(5);
    run(0.1);
    EXPECT_EQ(d.stings, 1);
    EXPECT_EQ(voice.oneShotsPlaying(), 1);
    run(2);
    EXPECT_EQ(d.stings, 1) << "once for the whole chase";
    place(20);
    run(1);
    place(5);
    run(0.5);
    EXPECT_EQ(d.stings, 1) << "a chase taken up again within the rest does not sting";
    place(20);
    run(4.5);
    agent->isStopped = true;  // held: seeing the player is no chase
    place(5);
    run(0.5);
    EXPECT_EQ(d.stings, 1);
    agent->isStopped = false;
    run(0.1);
    EXPECT_EQ(d.stings, 2) << "a new chase after the rest stings again";
}

TEST_F(PresenceTest, TheHeartbeatRisesAsHeComesNear) {
    // The curve: silent from the range out, loudest within `near`, rising all the way between.
    EXPECT_EQ(game::GrimbyDread::nearness(14, 2, 14), 0);
    EXPECT_EQ(game::GrimbyDread::nearness(30, 2, 14), 0);
    EXPECT_EQ(game::GrimbyDread::nearness(2, 2, 14), 1);
    EXPECT_EQ(game::GrimbyDread::nearness(0, 2, 14), 1);
    float last = 0;
    for (float d = 13.5f; d > 2; d -= 0.5f) {
        const float v = game::GrimbyDread::nearness(d, 2, 14);
        EXPECT_GT(v, last) << d;
        last = v;
    }

    // And heard: the camera walks up to him; the heartbeat plays louder at every stop.
    makeDreadful(true);
    engine::AudioSource& beat = *heartbeat;
    engine::Camera& cam = makeCamera({0, 1.6f, 20});
    frames(2);
    EXPECT_FALSE(beat.isPlaying()) << "too far to hear";
    float before = 0;
    for (float z : {12.0f, 8.0f, 4.0f, 1.5f}) {
        SCOPED_TRACE(z);
        cam.object().transform().setPosition({0, 1.6f, z});
        frames(1);
        EXPECT_TRUE(beat.isPlaying());
        EXPECT_GT(beat.volume, before);
        before = beat.volume;
    }
    agent->isStopped = true;
    frames(1);
    EXPECT_FALSE(beat.isPlaying()) << "held, he is silent";
}

TEST_F(PresenceTest, TheHeartbeatQuickensAsHeComesNear) {
    // The pace: silent from the range out, slow at its edge, quickest within `near`.
    struct Pace { float distance, bpm; };
    for (const Pace& p : {Pace{14, 0}, Pace{30, 0}, Pace{13.99f, 60}, Pace{8, 105}, Pace{2, 150}, Pace{0, 150}})
        EXPECT_NEAR(game::GrimbyDread::pace(p.distance, 2, 14, 60, 150), p.bpm, 0.1f) << p.distance;

    // Heard: beats counted over a minute of game time with the camera standing still, far, then
    // nearer, then at his elbow. The beats a player hears must come at the pace, and quicker.
    game::GrimbyDread& d = makeDreadful(false);
    engine::AudioSource& beat = *heartbeat;
    engine::Camera& cam = makeCamera({0, 0, 30});
    frames(2);
    EXPECT_EQ(d.beats, 0) << "too far to hear";
    float slower = 0;
    for (float z : {13.0f, 8.0f, 1.5f}) {
        SCOPED_TRACE(z);
        cam.object().transform().setPosition({0, 0, z});
        frames(1);
        const int before = d.beats;
        run(60);
        const float measured = float(d.beats - before);
        EXPECT_NEAR(measured, game::GrimbyDread::pace(z, 2, 14, 60, 150), 4);
        EXPECT_GT(measured, slower + 20);
        slower = measured;
    }
    EXPECT_EQ(d.beatsPerMinute, 150);
    agent->isStopped = true;
    const int atHold = d.beats;
    run(2);
    EXPECT_EQ(d.beats, atHold) << "held, his heartbeat stops";
    EXPECT_FALSE(beat.isPlaying());
}

// The billboard turns the visual with a quarter-turn pitch; the figure beneath takes it back, so
// he stands upright wherever the viewer is, his face (-z) turned to them.
TEST_F(PresenceTest, HisFigureStandsUprightAndFacesTheViewer) {
    engine::Camera& cam = makeCamera({0, 1.6f, -5});
    engine::SceneObject& visual = e.createObject("Visual");
    visual.transform().setPosition({0, 0, 5});
    visual.addComponent<game::GrimbyBillboarding>();
    engine::SceneObject& figure = e.createObject("Figure", &visual);
    figure.transform().setLocalEulerAngles({-90, 0, 0});
    for (engine::Vec3 at : {engine::Vec3(0, 1.6f, -5), engine::Vec3(6, 3, 5), engine::Vec3(-4, 0.5f, 9)}) {
        SCOPED_TRACE(at.x);
        cam.object().transform().setPosition(at);
        frames(1);
        const engine::Transform& f = figure.transform();
        EXPECT_NEAR(glm::dot(f.up(), engine::Vec3(0, 1, 0)), 1, 1e-4) << "upright";
        engine::Vec3 toViewer = at - f.position();
        toViewer.y = 0;
        EXPECT_NEAR(glm::dot(-f.forward(), glm::normalize(toViewer)), 1, 1e-4) << "facing the viewer";
    }
}

}  // namespace
}  // namespace rulestest
