// Particle effects: bursts, streams and confetti of textured dots.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/gfx.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/render.h"

namespace eng {

// A value picked uniformly between min and max for each particle.
struct MinMax {
    float min = 0, max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 0;
};

struct ParticleEmission {
    float rateOverTime = 10;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType {
    Circle,  // in the object's XY plane, moving outward from the centre
    Sphere,  // in all directions of space, seen flattened
    Cone,    // from a line across the object's X axis, moving up its +Y within `angle`
};

struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Circle;
    float radius = 1;
    // 0 emits from the outline only, 1 from anywhere inside.
    float radiusThickness = 1;
    float arc = 360;   // Circle: degrees of the circle used, counter-clockwise from +X
    float angle = 25;  // Cone: half the opening, degrees
};

// Colour and size multipliers that go from start to end over each particle's life.
struct ColorOverLifetime {
    bool enabled = false;
    Color start{1, 1, 1, 1};
    Color end{1, 1, 1, 0};
};
struct SizeOverLifetime {
    bool enabled = false;
    float start = 1, end = 0;
};

enum class SimulationSpace {
    Local,  // particles move with the object
    World,  // particles stay where they were emitted
};

enum class ParticleStopAction {
    None,
    Disable,   // deactivates the object
    Destroy,   // destroys the object
    Callback,  // calls onParticlesStopped() on every component of the object
};

// Emits for `duration` seconds (again and again when looping) once played. The object's
// world scale scales the shape, speeds and sizes. Randomness comes from a generator of
// the system's own, seeded from its object's id and the number of plays, so effects are
// the same on every run and never shift the game's own random sequence.
//
// When a played system has finished — no longer emitting, every particle dead, and so
// for every active particle system below it — its stop action runs, once per play.
class ParticleEffect : public Renderer {
public:
    ParticleEffect() {
        timed_ = true;
        afterSimulate_ = true;
    }
    // --- main ---------------------------------------------------------------------
    float duration = 5;
    bool looping = true;
    bool playOnActivate = true;  // plays each time it is enabled or its object activated
    MinMax startLifetime = 5;
    MinMax startSpeed = 5;
    MinMax startSize = 1;
    MinMax startRotation = 0;    // degrees, counter-clockwise
    MinMax angularVelocity = 0;  // degrees per second
    Color startColor;
    std::optional<Color> startColor2;  // set: each particle picks between the two
    float gravityModifier = 0;         // times 9.81 units/s² downwards
    float drag = 0;                    // fraction of speed lost per second
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    ParticleStopAction stopAction = ParticleStopAction::None;
    uint32_t randomSeed = 0;  // mixed into the automatic seed: variants of one effect

    ParticleEmission emission;
    ParticleShape shape;
    ColorOverLifetime colorOverLifetime;
    SizeOverLifetime sizeOverLifetime;

    // --- renderer -----------------------------------------------------------------
    SpritePtr texture;  // null: a soft round dot
    BlendMode blend = BlendMode::Alpha;

    // One start colour for every particle (clears startColor2), as an effect tinted by
    // a ball's colour wants.
    void setStartColor(Color c) {
        startColor = c;
        startColor2.reset();
    }

    // Starts emitting from the beginning of the duration, this system and every particle
    // system below it. A system already playing keeps playing undisturbed.
    void play();
    // Stops emitting here and below; the particles already out live on.
    void stop();
    // Removes every particle here and below (emission goes on if playing).
    void clear();
    bool isPlaying() const { return playing_; }  // played and not yet stopped or done
    bool isEmitting() const { return emitting_; }
    // Emitting or with live particles; withChildren includes active systems below.
    bool isAlive(bool withChildren = true) const;
    int particleCount() const { return int(particles_.size()); }
    float time() const { return time_; }  // seconds into the current cycle

    void simulate(float dt) override;
    bool worldBounds(Bounds2D& out) const override;
    void draw(GfxDevice& gfx, const RenderView& view) override;
    const char* typeName() const override { return "ParticleEffect"; }

    // Engine-internal: runs the stop action when a played system has just finished.
    // Called by the render system after every system has simulated.
    void checkStopped();
    void afterSimulate() override { checkStopped(); }

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    struct Particle {
        Vec3 pos, vel;  // world or object space, as simulationSpace says
        float age = 0, lifetime = 1;
        float size = 1;  // world units, scale applied when emitted in world space
        float rotation = 0, angularVelocity = 0;
        Color color;
    };

    void playSelf();
    void stopSelf();
    void emit(int count);
    void emitOne();
    void advanceEmission(float dt);
    std::vector<ParticleEffect*> childSystems() const;
    float worldScale() const;  // of the object, for sizes

    std::vector<Particle> particles_;
    Random random_{0};
    float time_ = 0;
    float rateCarry_ = 0;  // fraction of a particle owed to the continuous rate
    uint32_t plays_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool stopPending_ = false;  // played, and the stop action has not run since
};

}  // namespace eng
