#pragma once

namespace Sexy {

class ScrollListener {
public:
    virtual ~ScrollListener() = default;

    virtual void OnScrolled(int /*id*/, double /*value*/) {}
};

} // namespace Sexy
