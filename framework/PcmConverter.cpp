/*
 * Buffers pushed audio as stereo s16 frames and hands it out at the mix rate by a fixed-point walk
 * over the source. Push appends to `pending`, Pull moves `head` over used frames and keeps the
 * leftover position in `phase`, so chunk borders leave no seam. Finish belongs after the last
 * Push; until then a resampling Pull holds back the newest frame. Reset readies the converter for
 * new input at the same rate.
 */
#include "framework/PcmConverter.h"

#include "framework/AudioFormat.h"

#include <algorithm>

namespace Sexy {

// A rate of zero or less counts as the mix rate, which makes `step` exactly one and selects the
// plain copy in Pull.
PcmConverter::PcmConverter(long sourceRate, int sourceChannels)
    : sourceChannels(std::max(sourceChannels, 1)),
      step((static_cast<uint64_t>(sourceRate > 0 ? sourceRate : kMixRate) << kFractionBits) / kMixRate)
{
}

void PcmConverter::Push(const int16_t* samples, size_t frames)
{
    Compact();
    pending.reserve(pending.size() + frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const int16_t* frame = samples + i * sourceChannels;
        pending.push_back(frame[0]);
        pending.push_back(sourceChannels > 1 ? frame[1] : frame[0]);
    }
}

void PcmConverter::Finish()
{
    // Interpolation needs a frame after the current one; a copy of the last lets it reach the end.
    if (!finished && step != (uint64_t{1} << kFractionBits) && PendingFrames() > 0) {
        const int16_t left = pending[pending.size() - 2];
        const int16_t right = pending[pending.size() - 1];
        pending.push_back(left);
        pending.push_back(right);
    }
    finished = true;
}

size_t PcmConverter::Pull(int16_t* out, size_t frames)
{
    constexpr uint64_t kOne = uint64_t{1} << kFractionBits;
    const size_t available = PendingFrames();
    size_t written = 0;
    if (step == kOne) {
        written = std::min(frames, available);
        std::copy_n(pending.begin() + head * 2, written * 2, out);
        head += written;
        return written;
    }
    const int16_t* base = pending.data() + head * 2;
    while (written < frames) {
        const size_t index = static_cast<size_t>(phase >> kFractionBits);
        if (index + 1 >= available)
            break;
        const int64_t fraction = static_cast<int64_t>(phase & (kOne - 1));
        for (int c = 0; c < 2; ++c) {
            const int64_t a = base[index * 2 + c];
            const int64_t b = base[index * 2 + 2 + c];
            // With a = 100, b = 200 and a fraction of 2^31, which is one half, the result is 150.
            out[written * 2 + c] = static_cast<int16_t>(a + (((b - a) * fraction) >> kFractionBits));
        }
        phase += step;
        ++written;
    }
    // A large step can carry `phase` past the buffered input: at step 3 with two frames, one is
    // written, two are consumed and the remaining phase of 1 skips a frame of the next Push.
    const size_t consumed = std::min(static_cast<size_t>(phase >> kFractionBits), available);
    head += consumed;
    phase -= static_cast<uint64_t>(consumed) << kFractionBits;
    if (finished && PendingFrames() <= 1 && written < frames) {
        // Nothing more will arrive: the last frame has been used as far as it can be.
        head = pending.size() / 2;
        phase = 0;
    }
    return written;
}

void PcmConverter::Reset()
{
    pending.clear();
    head = 0;
    phase = 0;
    finished = false;
}

void PcmConverter::Compact()
{
    if (head == 0)
        return;
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(head * 2));
    head = 0;
}

} // namespace Sexy
