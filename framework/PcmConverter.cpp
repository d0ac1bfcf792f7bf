#include "framework/PcmConverter.h"

#include "framework/AudioFormat.h"

#include <algorithm>

namespace Sexy {

PcmConverter::PcmConverter(long sourceRate, int sourceChannels)
    : sourceChannels_(std::max(sourceChannels, 1)),
      step_((static_cast<uint64_t>(sourceRate > 0 ? sourceRate : kMixRate) << kFractionBits) / kMixRate)
{
}

void PcmConverter::Push(const int16_t* samples, size_t frames)
{
    Compact();
    pending_.reserve(pending_.size() + frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const int16_t* frame = samples + i * sourceChannels_;
        pending_.push_back(frame[0]);
        pending_.push_back(sourceChannels_ > 1 ? frame[1] : frame[0]);
    }
}

void PcmConverter::Finish()
{
    // Interpolation needs a frame after the current one; a copy of the last lets it reach the end.
    if (!finished_ && step_ != (uint64_t{1} << kFractionBits) && PendingFrames() > 0) {
        const int16_t left = pending_[pending_.size() - 2];
        const int16_t right = pending_[pending_.size() - 1];
        pending_.push_back(left);
        pending_.push_back(right);
    }
    finished_ = true;
}

size_t PcmConverter::Pull(int16_t* out, size_t frames)
{
    constexpr uint64_t kOne = uint64_t{1} << kFractionBits;
    const size_t available = PendingFrames();
    size_t written = 0;
    if (step_ == kOne) {
        written = std::min(frames, available);
        std::copy_n(pending_.begin() + head_ * 2, written * 2, out);
        head_ += written;
        return written;
    }
    const int16_t* base = pending_.data() + head_ * 2;
    while (written < frames) {
        const size_t index = static_cast<size_t>(phase_ >> kFractionBits);
        if (index + 1 >= available)
            break;
        const int64_t fraction = static_cast<int64_t>(phase_ & (kOne - 1));
        for (int c = 0; c < 2; ++c) {
            const int64_t a = base[index * 2 + c];
            const int64_t b = base[index * 2 + 2 + c];
            out[written * 2 + c] = static_cast<int16_t>(a + (((b - a) * fraction) >> kFractionBits));
        }
        phase_ += step_;
        ++written;
    }
    const size_t consumed = std::min(static_cast<size_t>(phase_ >> kFractionBits), available);
    head_ += consumed;
    phase_ -= static_cast<uint64_t>(consumed) << kFractionBits;
    if (finished_ && PendingFrames() <= 1 && written < frames) {
        // Nothing more will arrive: the last frame has been used as far as it can be.
        head_ = pending_.size() / 2;
        phase_ = 0;
    }
    return written;
}

void PcmConverter::Reset()
{
    pending_.clear();
    head_ = 0;
    phase_ = 0;
    finished_ = false;
}

void PcmConverter::Compact()
{
    if (head_ == 0)
        return;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(head_ * 2));
    head_ = 0;
}

} // namespace Sexy
