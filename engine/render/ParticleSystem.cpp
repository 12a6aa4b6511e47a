/*
 * Runs a particle effect on the CPU: play() seeds the generator and resets the cycle, then each
 * simulate() call moves live particles before emitting new ones. Emission walks the frame in spans
 * that end at cycle boundaries, and both the steady rate and the bursts reach spawnOne() through
 * emit(), which enforces the particle cap. The emission clock advances whether or not particles
 * are born.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/World.h"
#include "engine/render/NamedEnum.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(ParticleSystem, Component, "ParticleSystem") {
    fields.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startDelay", &ParticleSystem::startDelay)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("bursts", &ParticleSystem::bursts)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startRotation", &ParticleSystem::startRotation)
        .field("startColor", &ParticleSystem::startColor)
        .field("startColorAlt", &ParticleSystem::startColorAlt)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("shape", &ParticleSystem::shape)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("shapeOffset", &ParticleSystem::shapeOffset)
        .field("sizeOverLife", &ParticleSystem::sizeOverLife)
        .field("colorOverLifeStart", &ParticleSystem::colorOverLifeStart)
        .field("colorOverLifeEnd", &ParticleSystem::colorOverLifeEnd)
        .field("material", &ParticleSystem::material);
}

bool FieldCodec<ParticleShape>::read(const FieldSource& s, ParticleShape& v, FieldReadContext& ctx) {
    return detail::readNamedEnum(s, v, ctx,
                                 {{"point", ParticleShape::Point}, {"sphere", ParticleShape::Sphere},
                                  {"hemisphere", ParticleShape::Hemisphere}, {"cone", ParticleShape::Cone},
                                  {"circle", ParticleShape::Circle}});
}

namespace {
constexpr float kGravity = 9.81f;

// Mixes in the float's exact bit pattern, so even a tiny difference in position changes the seed.
std::uint32_t hashBits(float f, std::uint32_t h) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    h ^= bits + 0x9e3779b9u + (h << 6) + (h >> 2);
    return h;
}
} // namespace

float ParticleSystem::random01() {
    // xorshift32: small, fast and private to this system.
    std::uint32_t x = state_.rng;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_.rng = x;
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24: the result is in
    // [0, 1) and never rounds up to 1.
    return float(x >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::play() {
    // Seed from where the effect plays and how often it played, so copies side by side differ
    // while a replayed run looks the same.
    std::uint32_t seed = 0x85ebca6bu + ++state_.plays * 0xc2b2ae35u;
    if (attached()) {
        const Vec3 p = transform().position();
        seed = hashBits(p.x, hashBits(p.y, hashBits(p.z, seed)));
    }
    // Xorshift can't leave zero: a zero state would return 0 for every draw.
    state_.rng = seed ? seed : 1u;
    state_.playing = true;
    state_.time = 0;
    state_.cycleTime = 0;
    state_.cycleEmitted = 0;
    state_.nextBurst = 0;
    // A sorted copy lets simulate() walk the bursts with one index. Changes to `bursts` during
    // play take effect at the next play().
    state_.sortedBursts = bursts;
    std::sort(state_.sortedBursts.begin(), state_.sortedBursts.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
    // The 100000 limit bounds only this reservation; a higher `maxParticles` still applies in
    // emit().
    state_.particles.reserve(std::size_t(std::clamp(maxParticles, 0, 100000)));
}

void ParticleSystem::stop(bool clearParticles) {
    state_.playing = false;
    if (clearParticles) clear();
}

void ParticleSystem::clear() { state_.particles.clear(); }

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count && int(state_.particles.size()) < maxParticles; ++i) spawnOne();
}

void ParticleSystem::spawnOne() {
    Vec3 pos(0), dir(0, 1, 0);
    const float u = random01(), v = random01(), w = random01();
    auto sphereDirection = [&] {
        // An even spread of height gives an even spread over the sphere's surface. The max()
        // guards the root against a slightly negative value from rounding.
        const float z = 2 * u - 1, phi = 2 * kPi * v, r = std::sqrt(std::max(0.0f, 1 - z * z));
        return Vec3(r * std::cos(phi), z, r * std::sin(phi));
    };
    switch (shape) {
    case ParticleShape::Point: dir = sphereDirection(); break;
    case ParticleShape::Sphere:
        dir = sphereDirection();
        // The cube root fills the ball evenly by volume: w = 0.125 lands at half the radius, which
        // encloses an eighth of the volume.
        pos = dir * shapeRadius * std::cbrt(w);
        break;
    case ParticleShape::Hemisphere:
        dir = sphereDirection();
        dir.y = std::abs(dir.y);
        pos = dir * shapeRadius * std::cbrt(w);
        break;
    case ParticleShape::Cone: {
        // The square root fills the disc evenly by area: v = 0.25 lands at half the radius.
        // Without it particles would crowd the centre.
        const float a = 2 * kPi * u, r = shapeRadius * std::sqrt(v);
        pos = Vec3(r * std::cos(a), 0, r * std::sin(a));
        // The root spreads directions outwards in the same way: a 25 degree cone with w = 0.25
        // tilts by 12.5 degrees.
        const float tilt = radians(std::clamp(coneAngle, 0.0f, 180.0f)) * std::sqrt(w), spin = 2 * kPi * random01();
        dir = Vec3(std::sin(tilt) * std::cos(spin), std::cos(tilt), std::sin(tilt) * std::sin(spin));
        break;
    }
    case ParticleShape::Circle: {
        const float a = 2 * kPi * u, r = shapeRadius * std::sqrt(v);
        dir = Vec3(std::cos(a), 0, std::sin(a));
        pos = dir * r;
        break;
    }
    }
    Particle p;
    // Kept above zero because currentSize() and currentColor() divide by it.
    p.lifetime = std::max(1e-3f, randomRange(startLifetime));
    const float speed = randomRange(startSpeed);
    p.size = randomRange(startSize);
    p.rotation = randomRange(startRotation);
    p.color = lerp(startColor, startColorAlt, random01());
    pos += shapeOffset;
    if (worldSpace && attached()) {
        const Transform& t = transform();
        const Vec3 scale = glm::abs(t.lossyScale());
        p.position = t.transformPoint(pos);
        // Speed and size use the largest axis scale, so uneven scale doesn't bend the direction.
        // At scale (1, 2, 1), speed 2 becomes 4.
        p.velocity = t.rotation() * dir * speed * std::max({scale.x, scale.y, scale.z});
        p.size *= std::max({scale.x, scale.y, scale.z});
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    state_.particles.push_back(p);
}

void ParticleSystem::emitDuring(float from, float to, bool spawn) {
    if (to <= from || emissionRate <= 0) return;
    // Counted from the start of the cycle, so a cycle emits rate x duration particles exactly
    // whatever the frame times were (summing small steps would lose one to rounding).
    const int due = int(std::floor(double(emissionRate) * double(to) + 1e-4));
    const int n = due - state_.cycleEmitted;
    if (n <= 0) return;
    // Advanced even when nothing is spawned or the cap drops some, so missed particles don't
    // arrive later in a flood.
    state_.cycleEmitted = due;
    if (spawn) emit(n);
}

void ParticleSystem::simulate(float dt, bool spawnParticles) {
    // Written this way round so that a NaN step is rejected too.
    if (!(dt > 0)) return;
    // Age and move the living first, so particles born this frame start at their birth place.
    auto& ps = state_.particles;
    // Drag 0.5 over 0.1 s keeps 0.95 of the velocity. The floor at 0 stops a long step from
    // reversing it.
    const float dragFactor = std::max(0.0f, 1.0f - drag * dt);
    const Vec3 pull(0, -gravity * kGravity * dt, 0);
    for (std::size_t i = 0; i < ps.size();) {
        Particle& p = ps[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and `i` stays put, so the moved one is still updated
            // this frame. Removal is cheap but doesn't keep the order.
            p = ps.back();
            ps.pop_back();
            continue;
        }
        p.velocity = (p.velocity + pull) * dragFactor;
        p.position += p.velocity * dt;
        p.rotation += rotationSpeed * dt;
        ++i;
    }
    if (!state_.playing) return;

    float remaining = dt;
    state_.time += dt;
    if (state_.time < startDelay) return;
    // With a delay of 0.5, a step of 0.1 that reaches time 0.55 emits for 0.05 only.
    remaining = std::min(remaining, state_.time - startDelay); // the part of dt after the delay
    const float cycle = std::max(duration, 1e-3f);
    // One step may cross cycles: from 0.9 in a looping 1 s cycle, 0.3 s covers 0.9 to 1, then 0 to
    // 0.2.
    while (remaining > 0 && state_.playing) {
        const float from = state_.cycleTime;
        const float to = std::min(cycle, from + remaining);
        if (!(to > from)) break; // a remainder below float resolution of the cycle time
        emitDuring(from, to, spawnParticles);
        // Includes a burst exactly at the end of the span, and one at time 0 on the first step.
        // Bursts timed after the cycle's end don't fire, as `to` stops there.
        while (state_.nextBurst < state_.sortedBursts.size() && state_.sortedBursts[state_.nextBurst].x <= to) {
            if (spawnParticles) emit(int(std::max(0.0f, state_.sortedBursts[state_.nextBurst].y)));
            ++state_.nextBurst;
        }
        remaining -= to - from;
        state_.cycleTime = to;
        if (state_.cycleTime >= cycle) {
            if (looping) {
                state_.cycleTime = 0;
                state_.cycleEmitted = 0;
                state_.nextBurst = 0;
            } else {
                // Ends the loop as well; whatever is left of the step is dropped.
                state_.playing = false;
            }
        }
    }
}

float ParticleSystem::currentSize(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * lerp(sizeOverLife.x, sizeOverLife.y, t);
}

Color ParticleSystem::currentColor(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // With an end alpha of 0, a particle at half its life draws at half its alpha.
    const Color k = lerp(colorOverLifeStart, colorOverLifeEnd, t);
    return {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
}

void ParticleSystem::onEnable() {
    if (auto* r = world().services().find<RenderRegistry>()) r->particles.add(this);
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    if (auto* r = world().services().find<RenderRegistry>()) r->particles.remove(this);
    // Clears the particles too, so enabling again without `playOnAwake` shows nothing until play()
    // or emit().
    stop(true);
}

} // namespace engine
