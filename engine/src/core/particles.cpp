/*
 * Simulates particles on the CPU and draws them as one batch of textured quads. Playing arms
 * emission; simulate then ages and moves the particles, drops the expired ones and emits new ones.
 * Emission can end while particles live on, and playing_ falls in simulate once both are over.
 * stopPending_, set by each start, lets checkStopped run the stop action once per play. Positions
 * are in world or object space according to simulationSpace, and emission, gravity, bounds and
 * drawing each convert to match.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "render_art.h"

namespace eng {

namespace {

constexpr float kGravity = 9.81f;
// A looping system shorter than this would spin the emission loop forever.
constexpr float kMinDuration = 1e-3f;
// Keeps the division by lifetime in draw away from zero.
constexpr float kMinLifetime = 1e-4f;

uint64_t splitMix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Equal bounds return the exact value and take nothing from the random sequence.
float pick(Random& r, MinMax m) {
    return m.min == m.max ? m.min : r.range(m.min, m.max);
}

}  // namespace

// --- control -----------------------------------------------------------------------

std::vector<ParticleEffect*> ParticleEffect::childSystems() const {
    // Starts at the children, so this object's own systems are not in the list.
    std::vector<ParticleEffect*> all;
    const Object* o = object();
    for (size_t i = 0; i < o->childCount(); ++i)
        o->child(i)->collectInTree<ParticleEffect>(all, true);
    return all;
}

// Ignored while already playing. After a stop it restarts time and emission, but particles left
// from the last play stay.
void ParticleEffect::playSelf() {
    if (playing_) return;
    ++plays_;
    // The id separates effects that share a randomSeed, and the play count gives each replay a
    // different sequence.
    random_.seed(
        splitMix(object()->id() ^ (uint64_t(plays_) << 40) ^ (uint64_t(randomSeed) << 20)));
    time_ = 0;
    rateCarry_ = 0;
    playing_ = emitting_ = true;
    stopPending_ = true;
}

// Leaves living particles and stopPending_ alone: the particles finish their lives, and the stop
// action follows when the last is gone.
void ParticleEffect::stopSelf() {
    playing_ = false;
    emitting_ = false;
}

void ParticleEffect::play() {
    if (!alive()) return;
    playSelf();
    // Hidden children stay out: they play on their own when shown, if they play on activation.
    for (ParticleEffect* c : childSystems())
        if (c->isLive()) c->playSelf();
}

void ParticleEffect::stop() {
    stopSelf();
    if (!alive()) return;
    for (ParticleEffect* c : childSystems()) c->stopSelf();
}

void ParticleEffect::clear() {
    particles_.clear();
    if (!alive()) return;
    for (ParticleEffect* c : childSystems()) c->particles_.clear();
}

bool ParticleEffect::isAlive(bool withChildren) const {
    if (emitting_ || !particles_.empty()) return true;
    if (!withChildren || !alive()) return false;
    // The list already reaches below the direct children, so each entry is asked about itself
    // only.
    for (ParticleEffect* c : childSystems())
        if (c->isLive() && c->isAlive(false)) return true;
    return false;
}

void ParticleEffect::onActivate() {
    if (playOnActivate) playSelf();
}

void ParticleEffect::onDeactivate() {
    // A hidden system starts over when shown again, as a reused effect expects.
    stopSelf();
    particles_.clear();
    // Hiding a system cancels its stop action.
    stopPending_ = false;
}

void ParticleEffect::checkStopped() {
    if (!stopPending_ || isAlive(true)) return;
    // Cleared before the action runs, since a callback may call play and arm it again.
    stopPending_ = false;
    Object* o = object();
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            o->setActive(false);
            break;
        case ParticleStopAction::Destroy:
            destroy(o);
            break;
        case ParticleStopAction::Callback: {
            // A callback may destroy the object or change its components.
            std::vector<Ref<Component>> comps;
            for (auto& c : o->components()) comps.emplace_back(c.get());
            for (auto& r : comps)
                if (Component* c = r.get()) c->onParticlesStopped();
            break;
        }
    }
}

// --- simulation --------------------------------------------------------------------

float ParticleEffect::worldScale() const {
    // Size is a single number, so uneven scales are averaged: x 2 and y 4 give 3.
    Vec3 s = object()->lossyScale();
    return (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
}

void ParticleEffect::emitOne() {
    Random& r = random_;
    Vec3 pos, dir;
    float rad = shape.radius;
    // With radiusThickness 1 and power 2, inner is 0 and a random 0.25 gives half the radius. With
    // thickness 0, inner is 1 and each particle starts on the rim.
    auto radial = [&](float power) {
        // Uniform over the area (power 2) or volume (power 3) between the inner and outer
        // radius that radiusThickness leaves.
        float inner = std::pow(std::clamp(1 - shape.radiusThickness, 0.0f, 1.0f), power);
        return rad * std::pow(lerp(inner, 1.0f, r.value()), 1 / power);
    };
    switch (shape.type) {
        case ParticleShapeType::Circle: {
            float a = r.range(0.0f, shape.arc) * kDeg2Rad;
            dir = {std::cos(a), std::sin(a), 0};
            pos = dir * radial(2);
            break;
        }
        case ParticleShapeType::Sphere: {
            // An even z with an even angle spreads directions evenly over the sphere; two even
            // angles would crowd the poles.
            float z = r.range(-1.0f, 1.0f), phi = r.range(0.0f, 2 * kPi);
            float xy = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {xy * std::cos(phi), xy * std::sin(phi), z};
            pos = dir * radial(3);
            break;
        }
        case ParticleShapeType::Cone: {
            // A flat fan around +y in the XY plane: angle 0 points straight up, and the start lies
            // on a line of half-width rad.
            float a = r.range(-shape.angle, shape.angle) * kDeg2Rad;
            dir = {-std::sin(a), std::cos(a), 0};
            pos = {r.range(-rad, rad), 0, 0};
            break;
        }
    }
    Particle p;
    float speed = pick(r, startSpeed);
    p.lifetime = std::max(kMinLifetime, pick(r, startLifetime));
    p.size = pick(r, startSize);
    p.rotation = pick(r, startRotation);
    p.angularVelocity = pick(r, angularVelocity);
    p.color = startColor2 ? lerp(startColor, *startColor2, r.value()) : startColor;
    // World particles take the object's transform once, at birth, and stay behind when it moves.
    // Their size is scaled here, so draw does not scale it again. Local ones are converted on each
    // draw.
    if (simulationSpace == SimulationSpace::World) {
        Mat4 m = object()->localToWorld();
        p.pos = m.transformPoint(pos);
        p.vel = m.transformVector(dir) * speed;
        p.size *= worldScale();
    } else {
        p.pos = pos;
        p.vel = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleEffect::emit(int count) {
    // Particles over the limit are dropped, not held back for later.
    int room = std::max(0, maxParticles - int(particles_.size()));
    for (int i = std::min(count, room); i > 0; --i) emitOne();
}

void ParticleEffect::advanceEmission(float dt) {
    float d = std::max(duration, kMinDuration);
    float remaining = dt;
    while (emitting_ && remaining > 0) {
        // A step is cut at the end of the cycle. With duration 1, time 0.75 and dt 0.5, a looping
        // system runs 0.25 to the end and 0.25 of the next cycle, so bursts on both sides fire.
        float step = std::min(remaining, d - time_);
        // Half-open windows [time, time + step): every burst fires once per cycle.
        for (const ParticleBurst& b : emission.bursts)
            if (b.time >= time_ && b.time < time_ + step) emit(b.count);
        // The fraction is carried over so that low rates still emit: 25 per second at dt 0.1 gives
        // 2.5, so 2 now and 0.5 kept, then 3.
        rateCarry_ += std::max(0.0f, emission.rateOverTime) * step;
        int n = int(rateCarry_);
        rateCarry_ -= float(n);
        emit(n);
        time_ += step;
        remaining -= step;
        if (time_ >= d) {
            if (looping) {
                time_ = 0;
            } else {
                time_ = d;
                emitting_ = false;
            }
        }
    }
}

void ParticleEffect::simulate(float dt) {
    if (dt <= 0) return;
    Vec3 g{0, -kGravity * gravityModifier, 0};
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0)
        g = object()->worldToLocal().transformVector(g);  // falls straight down on screen
    // Drag 2 at dt 0.1 keeps 0.8 of the speed. The floor of 0 makes a long step stop the particle
    // instead of reversing it.
    float keep = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.vel = (p.vel + g * dt) * keep;
        p.pos = p.pos + p.vel * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // Expired particles go before emission so that their places count as room under maxParticles.
    // New ones are not moved until the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    advanceEmission(dt);
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// --- drawing -----------------------------------------------------------------------

bool ParticleEffect::worldBounds(Bounds2D& out) const {
    if (particles_.empty()) return false;
    bool local = simulationSpace == SimulationSpace::Local;
    Mat4 m = local ? object()->localToWorld() : Mat4{};
    float biggest = 0;
    bool first = true;
    for (const Particle& p : particles_) {
        Vec2 w = (local ? m.transformPoint(p.pos) : p.pos).xy();
        // The box starts at the first particle; otherwise whatever the caller had in it would be
        // included.
        if (first) out = {w, w};
        out.include(w);
        first = false;
        biggest = std::max(biggest, p.size);
    }
    // The factor runs linearly from start to end, so its largest magnitude is at one of the two.
    float grow = sizeOverLifetime.enabled
                     ? std::max(std::fabs(sizeOverLifetime.start), std::fabs(sizeOverLifetime.end))
                     : 1.0f;
    if (local) biggest *= worldScale();
    // Half the diagonal of the largest turned quad.
    out = out.grown(biggest * grow * 0.7072f);
    return true;
}

void ParticleEffect::draw(GfxDevice& gfx, const RenderView& view) {
    SpritePtr tex = texture ? texture : render_detail::softDotSprite();
    bool local = simulationSpace == SimulationSpace::Local;
    Mat4 m = local ? object()->localToWorld() : Mat4{};
    float sizeScale = local ? worldScale() : 1.0f;
    // Local particles turn with the object (about Z, as seen on screen).
    float baseTurn = local ? object()->eulerAngles().z : 0.0f;
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(particles_.size() * 4);
    idx.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Color c = p.color;
        if (colorOverLifetime.enabled)
            c = c * lerp(colorOverLifetime.start, colorOverLifetime.end, t);
        float size = p.size * sizeScale;
        if (sizeOverLifetime.enabled) size *= lerp(sizeOverLifetime.start, sizeOverLifetime.end, t);
        float half = std::fabs(size) * 0.5f * view.pixelsPerUnit;
        if (c.a <= 0 || half <= 0) continue;
        Vec2 center = view.toScreen(local ? m.transformPoint(p.pos) : p.pos);
        // A corner lies half times the square root of 2 from the centre, so this test holds for
        // any turn.
        float reach = half * 1.4143f;
        if (center.x + reach < view.origin.x || center.y + reach < view.origin.y ||
            center.x - reach > view.origin.x + view.width ||
            center.y - reach > view.origin.y + view.height)
            continue;
        float a = (p.rotation + baseTurn) * kDeg2Rad;
        // The picture's right and down directions on screen (y down, turns counter-clockwise).
        Vec2 right{std::cos(a) * half, -std::sin(a) * half};
        Vec2 down{std::sin(a) * half, std::cos(a) * half};
        // Taken before the corners are added: indices count from this quad's first vertex, and
        // skipped particles leave no gap.
        int base = int(v.size());
        v.push_back({center - right - down, c, {0, 0}});
        v.push_back({center + right - down, c, {1, 0}});
        v.push_back({center + right + down, c, {1, 1}});
        v.push_back({center - right + down, c, {0, 1}});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // New particles are appended and erase_if keeps the order, so younger quads come later in the
    // batch than older ones.
    if (!idx.empty()) gfx.drawTriangles(tex.get(), v, idx, blend);
}

}  // namespace eng
