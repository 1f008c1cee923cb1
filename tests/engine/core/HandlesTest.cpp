/*
 * Checks that a Ref reads as true only while its target lives, and that using it after the target
 * is gone throws MissingReference. destroy() only marks an object, so the test runs a frame before
 * it expects the handles to turn false.
 */
#include <gtest/gtest.h>

#include "Probe.h"

using namespace engine;
using probe::Probe;

namespace {

struct Handles : ::testing::Test, probe::Fixture {};

TEST_F(Handles, ADestroyedTargetReadsAsMissingAndItsSlotIsNotMistaken) {
    Engine e(types);
    auto& o = e.createObject("O");
    Ref<SceneObject> obj = &o;
    Ref<Probe> comp = &o.addComponent<Probe>();
    Ref<SceneObject> never;
    EXPECT_TRUE(obj && comp);
    EXPECT_FALSE(never);
    EXPECT_THROW((void)never->name(), MissingReference);

    e.destroy(o);
    e.runFrame(0.02);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    // isSet() still reports that a target was once assigned, although the bool test now reads
    // false.
    EXPECT_TRUE(obj.isSet());
    EXPECT_THROW((void)obj->name(), MissingReference);

    // A new object may take the freed slot; the old handle must still read as missing.
    auto& fresh = e.createObject("Fresh");
    EXPECT_FALSE(obj);
    EXPECT_EQ(Ref<SceneObject>(&fresh).get(), &fresh);
}

TEST_F(Handles, HandlesOutliveTheirEngine) {
    Ref<SceneObject> kept;
    {
        Engine e(types);
        kept = &e.createObject("Short-lived");
    }
    EXPECT_FALSE(kept) << "a static field holding a handle into a finished engine reads as missing";
}

}  // namespace
