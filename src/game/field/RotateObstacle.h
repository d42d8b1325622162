#pragma once
// A turning part that carries the pucks inside its area with it: each becomes its child and,
// while it stays inside, is slowed down. A puck that leaves the area is let go where it is,
// with the drag it came in with.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Puck;

class RotateObstacle : public Engine::Component {
public:
    static constexpr float HELD_DRAG = 4.0f;

    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerStay2D(Engine::Collider2D& other) override;
    void FixedUpdate() override;
    void OnDisable() override;

    // Pucks it carries now.
    size_t HeldCount() const { return _held.size(); }

private:
    struct Held {
        Engine::Ref<Puck> puck;
        float drag = 0;     // its drag before it came in
        bool seen = true;   // a contact with the area was reported since the last step began
    };
    // Parents the puck, remembering it the first time.
    Held* Hold(Puck& puck);
    void LetGo(Held& held) const;
    std::vector<Held> _held;
};
