#pragma once

#include <string>

namespace Sexy {

class EditListener {
public:
    virtual ~EditListener() = default;

    virtual void OnTextSubmitted(int /*id*/, const std::string& /*text*/) {}
    virtual void OnTextChanged(int /*id*/, const std::string& /*text*/) {}
    virtual bool AcceptsChar(int /*id*/, char32_t /*ch*/) { return true; }
    virtual bool AcceptsKey(int /*id*/, int /*key*/) { return true; }
    virtual bool AcceptsText(int /*id*/, const std::string& /*text*/) { return true; }
};

} // namespace Sexy
