#pragma once

namespace Sexy {

class ButtonListener {
public:
    virtual ~ButtonListener() = default;

    virtual void OnButtonDown(int /*id*/) {}
    virtual void OnButtonActivated(int /*id*/) {}
};

} // namespace Sexy
