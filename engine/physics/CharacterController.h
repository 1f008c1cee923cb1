#pragma once
// A capsule moved by collide-and-slide: it never passes through solid colliders, slides along
// walls, climbs steps up to stepOffset and walks up slopes up to slopeLimit. It has no gravity of
// its own; the caller adds a downward part to the move. It is a collider itself (kinematic in
// the world), so triggers see it enter and rays hit it.
#include "engine/physics/Collider.h"

namespace engine {

class CharacterController : public Collider {
public:
    float radius = 0.5f;       // metres
    float height = 2.0f;       // full height along y, caps included (metres)
    float stepOffset = 0.3f;   // highest step climbed without a jump (metres)
    float slopeLimit = 45.0f;  // steepest walkable slope (degrees)
    float skinWidth = 0.08f;   // gap kept to surfaces (metres)
    float minMoveDistance = 0.001f;  // shorter moves are skipped (metres)

    // Moves the object by displacement (world metres), sliding along what it meets.
    void move(Vec3 displacement);
    // Actual displacement of the last move divided by the time step it was made in.
    Vec3 velocity() const { return velocity_; }
    // The last move ended standing on a walkable surface.
    bool isGrounded() const { return grounded_; }

    ShapeParams shapeParams() const override;
    static void describe(TypeInfo<CharacterController>& t);

private:
    Vec3 velocity_{0};
    bool grounded_ = false;
};

}  // namespace engine
