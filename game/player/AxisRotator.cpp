#include "game/player/AxisRotator.h"

#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Transform.h"

void Rotator::Reflect(Engine::TypeBuilder<Rotator>& type) {
    type.Field("speed", &Rotator::speed)
        .Field("ForwardX", &Rotator::ForwardX)
        .Field("ForwardY", &Rotator::ForwardY)
        .Field("ForwardZ", &Rotator::ForwardZ)
        .Field("ReverseX", &Rotator::ReverseX)
        .Field("ReverseY", &Rotator::ReverseY)
        .Field("ReverseZ", &Rotator::ReverseZ);
}

void Rotator::Update() {
    const float angle = speed * Engine::Time::DeltaTime();
    Engine::Transform& transform = GetTransform();
    // A forward and a reverse flag on one axis are dropped together, so that they cancel exactly
    // instead of leaving a rounding drift (or a real turn when another axis lies between them).
    const bool x = ForwardX != ReverseX;
    const bool y = ForwardY != ReverseY;
    const bool z = ForwardZ != ReverseZ;
    if (x && ForwardX) {
        transform.Rotate({angle, 0.0f, 0.0f});
    }
    if (y && ForwardY) {
        transform.Rotate({0.0f, angle, 0.0f});
    }
    if (z && ForwardZ) {
        transform.Rotate({0.0f, 0.0f, angle});
    }
    if (x && ReverseX) {
        transform.Rotate({-angle, 0.0f, 0.0f});
    }
    if (y && ReverseY) {
        transform.Rotate({0.0f, -angle, 0.0f});
    }
    if (z && ReverseZ) {
        transform.Rotate({0.0f, 0.0f, -angle});
    }
}
