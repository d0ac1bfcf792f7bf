#pragma once

namespace Sexy {

class CheckboxListener {
public:
    virtual ~CheckboxListener() = default;

    virtual void OnCheckboxToggled(int /*id*/, bool /*checked*/) {}
};

} // namespace Sexy
