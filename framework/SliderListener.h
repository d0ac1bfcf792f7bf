#pragma once

namespace Sexy {

class SliderListener {
public:
    virtual ~SliderListener() = default;

    virtual void OnSliderValueChanged(int /*id*/, double /*value*/) {}
};

} // namespace Sexy
