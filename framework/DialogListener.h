#pragma once

namespace Sexy {

class DialogListener {
public:
    virtual ~DialogListener() = default;

    virtual void OnDialogButtonDown(int /*dialogId*/, int /*buttonId*/) {}
    virtual void OnDialogButtonActivated(int /*dialogId*/, int /*buttonId*/) {}
};

} // namespace Sexy
