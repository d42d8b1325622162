#pragma once
// Size, mass and look of a puck by its value. The size table comes from the stored scales;
// each merge moves one entry up, takes the next material and springs to the new size.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {
class ShapeRenderer;
class Rigidbody2D;
}  // namespace Engine

class PuckMaterial : public Engine::Component {
public:
    static constexpr float START_SIZE_TIME = 0.01f;

    Engine::ShapeRenderer* puckRenderer = nullptr;
    std::vector<Engine::Material> materials;
    std::vector<Engine::Vector3> puckSizes;
    std::vector<float> puckMass;
    int indexOfSize = 0;
    int _indexOfMaterial = 0;
    float springInterval = 0.2f;

    // Next size index and material, with the spring animation.
    void UpgradePuck();
    // Mass and size of the current index, then springs 1.1, 0.9, 1.05, 1 × the size.
    void SpringSize(float interval);

    // Entry of the current index; a value beyond the table (4096 and up) keeps the last.
    Engine::Vector3 CurrentSize() const;
    float CurrentMass() const;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void SetStartSize();
    void SetSettingsSize();
    Engine::Rigidbody2D* Body() const;

    Engine::TweenHandle _sizeTween;  // the start size or the spring, whichever ran last
    Engine::Connection _sizeChanges;
};
