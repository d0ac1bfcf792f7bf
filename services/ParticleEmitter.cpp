/*
 * Runs a particle emitter: it reads the definition, emits, moves and removes particles, and draws
 * them. The live particles fill the slots from 0 to particleCount - 1 without gaps, which Update
 * and Emit maintain and Draw relies on. The emitter's age is either its running time or one of the
 * marks kStopped and kEndless. Its previous and current positions span the path on which new
 * particles appear, so a move belongs before the Update that should show it.
 */
#include "services/ParticleEmitter.h"

#include "framework/FileUtil.h"
#include "framework/Graphics.h"
#include "framework/ImageLib.h"
#include "framework/MemoryImage.h"
#include "services/ParticleMath.h"
#include "services/TurnedSpriteCache.h"
#include "services/TruncateToInt.h"

#include <cmath>
#include <iostream>

namespace Sexy {

namespace {

constexpr float kHalfPi = 1.5707963705062866f;

std::vector<Point> ToPoints(const std::vector<ParticlePoint>& points)
{
    std::vector<Point> out;
    out.reserve(points.size());
    for (const ParticlePoint& p : points)
        out.push_back({p.x, p.y});
    return out;
}

bool ReadWholeFile(const std::string& fileName, std::string& bytes)
{
    ResourceFile file;
    if (!file.Open(fileName))
        return false;
    char chunk[4096];
    // A read that does not fill the chunk is taken as the end. A file of exactly 8192 bytes
    // therefore needs a third read, which returns 0.
    for (;;) {
        const std::size_t n = file.Read(chunk, sizeof chunk);
        bytes.append(chunk, n);
        if (n < sizeof chunk)
            return true;
    }
}

// A channel that starts at `start` and may lie up to `variation` of the way towards `end`.
float Varied(float start, float end, float variation)
{
    // Start 1, end 3 and variation 0.5 ask for a number between 1 and 2; variation 0 leaves just
    // the start value.
    return GetParticleRandom(start, start + (end - start) * variation);
}

} // namespace

ParticleEmitter::ParticleEmitter(const std::string& fileName, Image* defaultImage)
{
    std::string bytes;
    // Load is not reached for an unreadable file, so the default image is not taken over either.
    if (!ReadWholeFile(fileName, bytes))
        return;
    const ParticleDefinition definition = ReadParticleDefinition(bytes);
    std::string problem;
    // A damaged file gives an emitter that shows nothing, as a missing one does.
    if (HasOnlyFiniteValues(definition, problem))
        Load(definition, defaultImage);
    else
        std::cerr << "Particle file " << fileName << " is damaged: " << problem << "\n";
}

ParticleEmitter::ParticleEmitter(const ParticleDefinition& definition, Image* defaultImage)
{
    Load(definition, defaultImage);
}

void ParticleEmitter::Load(const ParticleDefinition& definition, Image* defaultImage)
{
    // The default image stays in use if none of the named ones loads. It is held by plain pointer
    // and must outlive its use here.
    image = defaultImage;
    params = definition.params;
    clipPolygon = ToPoints(definition.clipPolygon);
    pathPoints = ToPoints(definition.pathPoints);
    additive = definition.additive.value_or(0);
    pathMode = definition.pathMode.value_or(0);
    if (definition.position) {
        previousX = currentX = definition.position->first;
        previousY = currentY = definition.position->second;
    }
    // This is the last name in the list even when its file does not load and an earlier image is
    // shown instead.
    if (!definition.imageNames.empty())
        imageName = definition.imageNames.back();
    // Of several image records the last one that loads wins.
    for (auto name = definition.imageNames.rbegin(); name != definition.imageNames.rend(); ++name) {
        if (std::unique_ptr<MemoryImage> loaded = ImageLib::LoadImage(*name)) {
            ownImage = std::move(loaded);
            image = ownImage.get();
            break;
        }
    }
}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::Start(float x, float y)
{
    // Being stopped makes SetPosition put both positions on the new point. Otherwise a restart
    // elsewhere would strew particles along the line from the old place. Particles still alive are
    // kept.
    age = kStopped;
    SetPosition(x, y);
    age = params.lifetime == kEndless ? kEndless : 0.0f;
}

void ParticleEmitter::SetPosition(float x, float y)
{
    if (IsStopped()) {
        previousX = x;
        previousY = y;
    } else {
        previousX = currentX;
        previousY = currentY;
    }
    currentX = x;
    currentY = y;
}

void ParticleEmitter::Update(float dt)
{
    if (age >= 0.0f) {
        age += dt;
        // This ends the emission only; particles already out go on until their own life is over.
        if (age >= params.lifetime)
            age = kStopped;
    }

    // The index is not advanced in the loop head, because a slot freed by a dead particle is
    // refilled from the end and must be looked at again. If the dead one is itself the last, the
    // loop simply ends.
    for (int i = 0; i < particleCount;) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle takes the slot and is moved in this same step.
            --particleCount;
            p = particles[particleCount];
            continue;
        }
        float nx = p.x - currentX;
        float ny = p.y - currentY;
        NormalizeVector(nx, ny);
        // The vector n points from the emitter to the particle, and the tangential part acts along
        // n turned by a quarter. For n = (1, 0) the acceleration is (radial, tangential).
        const float ax = nx * p.radial - ny * p.tangential;
        const float ay = ny * p.radial + nx * p.tangential;
        p.vx += ax * dt;
        p.vy += ay * dt;
        p.vy += p.gravity * dt;
        // The velocity is a distance per call and is not scaled by dt, unlike the accelerations
        // above and the changes below.
        p.x += p.vx;
        p.y += p.vy;
        p.spin += p.spinChange * dt;
        p.size += p.sizeChange * dt;
        p.red += p.redChange * dt;
        p.green += p.greenChange * dt;
        p.blue += p.blueChange * dt;
        p.alpha += p.alphaChange * dt;
        ++i;
    }

    if (!IsStopped()) {
        // The fraction is carried over so that low rates still emit: with dt 0.25 and rate 10, the
        // first call has 2.5, emits 2 and keeps 0.5, and the next has 3.0 and emits 3. Particles
        // that find no free slot are dropped, not carried over.
        const float m = dt * static_cast<float>(params.emissionRate) + emissionResidue;
        const int n = TruncateToInt(m);
        emissionResidue = m - static_cast<float>(n);
        for (int k = 0; k < n && particleCount < kMaxParticles; ++k)
            Emit();
    }

    // Must follow the emission, which still needs the path covered since the last step.
    previousX = currentX;
    previousY = currentY;
}

// The random numbers are drawn in a fixed order, so that a run repeats exactly.
void ParticleEmitter::Emit()
{
    // The caller makes sure that this slot exists; it counts as live only once particleCount goes
    // up at the end.
    Particle& p = particles[particleCount];
    p.age = 0.0f;
    p.life = GetParticleRandom(params.lifeMin, params.lifeMax);

    // One factor serves both axes, which keeps the point on the line between the two positions
    // before the scatter of up to 2 is added.
    const float f = GetParticleRandom(0.0f, 1.0f);
    p.x = previousX + (currentX - previousX) * f;
    p.y = previousY + (currentY - previousY) * f;
    p.x += GetParticleRandom(-2.0f, 2.0f);
    p.y += GetParticleRandom(-2.0f, 2.0f);

    // The spread is centred on the direction, and direction 0 means the negative y axis.
    float angle = GetParticleRandom(0.0f, params.spread) + (params.direction - kHalfPi) - params.spread * 0.5f;
    // Direction 0 now means back along the path: a move from (0, 0) to (10, 0) gives atan2(0,
    // -10), which is pi, so the particle flies to the left. The added quarter turn cancels the one
    // taken off above.
    if (params.relative)
        angle += std::atan2(previousY - currentY, previousX - currentX) + kHalfPi;
    const float speed = GetParticleRandom(params.speedMin, params.speedMax);
    p.vx = std::cos(angle) * speed;
    p.vy = std::sin(angle) * speed;

    p.gravity = GetParticleRandom(params.gravityMin, params.gravityMax);
    p.radial = GetParticleRandom(params.radialMin, params.radialMax);
    p.tangential = GetParticleRandom(params.tangentialMin, params.tangentialMax);

    p.size = Varied(params.sizeStart, params.sizeEnd, params.sizeVariation);
    // Worked out from the size actually drawn, so that every particle reaches sizeEnd when its
    // life ends, wherever it began: from 1 to 3 in a life of 4 is 0.5 per unit of time. Spin and
    // colours follow the same rule.
    p.sizeChange = (params.sizeEnd - p.size) / p.life;
    p.spin = Varied(params.spinStart, params.spinEnd, params.spinVariation);
    p.spinChange = (params.spinEnd - p.spin) / p.life;

    const float* start = params.colorStart;
    const float* end = params.colorEnd;
    p.red = Varied(start[0], end[0], params.colorVariation);
    p.green = Varied(start[1], end[1], params.colorVariation);
    p.blue = Varied(start[2], end[2], params.colorVariation);
    p.alpha = Varied(start[3], end[3], params.alphaVariation);
    p.redChange = (end[0] - p.red) / p.life;
    p.greenChange = (end[1] - p.green) / p.life;
    p.blueChange = (end[2] - p.blue) / p.life;
    p.alphaChange = (end[3] - p.alpha) / p.life;

    ++particleCount;
}

// Winding number of the polygon closed by its first point.
bool ParticleEmitter::InsideClip(int x, int y) const
{
    int winding = 0;
    const std::size_t n = clipPolygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point& v0 = clipPolygon[i];
        const Point& v1 = clipPolygon[(i + 1) % n];
        const int64_t side =
            int64_t{v1.x - int64_t{v0.x}} * (y - int64_t{v0.y}) - int64_t{x - int64_t{v0.x}} * (v1.y - int64_t{v0.y});
        // Each edge includes its lower y and excludes its upper one, so a point level with a
        // corner is not counted twice, and horizontal edges never count.
        if (v0.y <= y && v1.y > y && side > 0)
            ++winding;
        else if (v0.y > y && v1.y <= y && side < 0)
            --winding;
    }
    return winding != 0;
}

void ParticleEmitter::Draw(Graphics& g) const
{
    if (!image)
        return;
    const int oldBlendMode = g.GetBlendMode();
    const Color oldColor = g.GetColor();
    // Only modes 0 and 1 are exchanged; any other blend mode of the caller stays in force.
    if (additive && oldBlendMode == 0)
        g.SetBlendMode(1);
    else if (!additive && oldBlendMode == 1)
        g.SetBlendMode(0);
    g.SetTintImages(true);

    TurnedSpriteCache& sprites = TurnedSpriteCache::ForThisThread();
    const bool clipped = clipPolygon.size() >= 3;
    const float width = static_cast<float>(image->GetWidth());
    const float height = static_cast<float>(image->GetHeight());
    for (int i = 0; i < particleCount; ++i) {
        const Particle& p = particles[i];
        // Only the particle's position is tested, so a sprite near the border can reach beyond the
        // polygon.
        if (clipped && !InsideClip(TruncateToInt(p.x), TruncateToInt(p.y)))
            continue;
        const uint32_t argb = ConvertColorToArgb(p.red, p.green, p.blue, p.alpha);
        g.SetColor(Color(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                         static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 24)));
        // The turn is spin times age, computed here and not stored. The stretched form is centred
        // by hand: an image 32 wide at size 0.5 and x 100 starts at 92 and is 16 wide.
        if (g.Is3DEnabled() || !additive) {
            sprites.DrawTurned(g, *image, static_cast<double>(p.spin) * p.age, p.size, p.x, p.y, g.Is3DEnabled());
        } else {
            // Software additive drawing is stretched, without rotation.
            sprites.DrawStretched(g, *image, TruncateToInt(p.x - width * p.size / 2),
                                  TruncateToInt(p.y - height * p.size / 2), TruncateToInt(width * p.size),
                                  TruncateToInt(height * p.size));
        }
    }

    // Colour and blend mode go back to the caller's values, but tinting is always left off,
    // whatever it was before.
    g.SetColor(oldColor);
    g.SetTintImages(false);
    g.SetBlendMode(oldBlendMode);
}

} // namespace Sexy
