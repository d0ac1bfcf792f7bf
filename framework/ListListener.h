#pragma once

namespace Sexy {

class ListListener {
public:
    virtual ~ListListener() = default;

    virtual void OnListItemClicked(int /*listId*/, int /*row*/, int /*clickCount*/) {}
};

} // namespace Sexy
