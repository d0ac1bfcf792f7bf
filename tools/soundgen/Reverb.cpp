/*
 * Turns a mono send into wet stereo sound in two ways. Reverberate passes the send through Tail
 * once per output channel, the second time with longer delay lines, then blends the two tails by
 * the room's width; Echo runs one feedback loop that crosses between the channels. Delay lines and
 * filters are built anew inside each call, so nothing carries over between calls, and the output
 * has as many frames as the send.
 */
#include "tools/soundgen/Reverb.h"

#include "tools/soundgen/Filter.h"

#include <array>
#include <vector>

namespace soundgen {

namespace {

class Comb {
public:
    Comb(std::size_t length, double feedback, double damping)
        : buffer_(length, 0.0f), feedback_(feedback), damping_(damping)
    {
    }

    float Process(float x)
    {
        const float out = buffer_[index_];
        // A low-pass inside the loop: each trip round dulls the tone further, while a steady level
        // passes at full gain and leaves the decay to feedback_.
        store_ = static_cast<float>(out * (1.0 - damping_) + store_ * damping_);
        buffer_[index_] = static_cast<float>(x + store_ * feedback_);
        index_ = (index_ + 1) % buffer_.size();
        return out;
    }

private:
    std::vector<float> buffer_;
    double feedback_, damping_;
    float store_ = 0.0f;
    std::size_t index_ = 0;
};

class AllPass {
public:
    explicit AllPass(std::size_t length) : buffer_(length, 0.0f) {}

    float Process(float x)
    {
        const float delayed = buffer_[index_];
        buffer_[index_] = x + delayed * 0.5f;
        index_ = (index_ + 1) % buffer_.size();
        // A single 1 comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one buffer length
        // apart.
        return delayed - x;
    }

private:
    std::vector<float> buffer_;
    std::size_t index_ = 0;
};

// Mutually prime delays in samples at 44.1 kHz; the right channel is spread a little longer.
constexpr std::array<std::size_t, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> kAllPasses = {556, 441, 341, 225};
constexpr std::size_t kSpread = 23;

std::vector<float> Tail(const std::vector<float>& mono, std::size_t spread, const RoomSettings& room)
{
    std::vector<Comb> combs;
    // A size of 0 to 1 gives a feedback of 0.7 to 0.98; it must stay below 1 for the tail to die
    // away.
    for (const std::size_t length : kCombs)
        combs.emplace_back(length + spread, 0.7 + 0.28 * room.size, room.damping * 0.4);
    std::vector<AllPass> allPasses;
    for (const std::size_t length : kAllPasses)
        allPasses.emplace_back(length + spread);

    std::vector<float> out(mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const float in = mono[i] * 0.015f;
        float sum = 0.0f;
        for (Comb& comb : combs)
            sum += comb.Process(in);
        for (AllPass& allPass : allPasses)
            sum = allPass.Process(sum);
        out[i] = sum;
    }
    return out;
}

} // namespace

Signal Reverberate(const Signal& send, const RoomSettings& room)
{
    const std::size_t frames = send.Frames();
    const std::vector<float> left = Tail(send.samples, 0, room);
    const std::vector<float> right = Tail(send.samples, kSpread, room);

    Signal wet = Signal::Stereo(frames);
    // The two weights add up to 1: width 1 keeps the tails apart, width 0 puts their average on
    // both sides.
    const float direct = static_cast<float>(0.5 + 0.5 * room.width);
    const float cross = static_cast<float>(0.5 - 0.5 * room.width);
    for (std::size_t i = 0; i < frames; ++i) {
        wet.samples[2 * i] = left[i] * direct + right[i] * cross;
        wet.samples[2 * i + 1] = right[i] * direct + left[i] * cross;
    }
    return wet;
}

Signal Echo(const Signal& send, double delaySeconds, double feedback, double toneCutoff)
{
    const std::size_t frames = send.Frames();
    const std::size_t delay = ToFrames(delaySeconds);
    Signal wet = Signal::Stereo(frames);
    OnePole toneLeft(toneCutoff), toneRight(toneCutoff);
    // Tone filter aside, a single 1 in the send appears on the left after one delay, on the right
    // at `feedback` after two, and on the left at its square after three.
    for (std::size_t i = delay; i < frames; ++i) {
        const std::size_t j = i - delay;
        // Repeats go from left to right and back, so the echoes wander across the field.
        wet.samples[2 * i] = toneLeft.Process(static_cast<float>(send.samples[j] + feedback * wet.samples[2 * j + 1]));
        wet.samples[2 * i + 1] = toneRight.Process(static_cast<float>(feedback * wet.samples[2 * j]));
    }
    return wet;
}

} // namespace soundgen
