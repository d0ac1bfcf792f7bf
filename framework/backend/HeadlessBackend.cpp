/*
 * Stands in for a window in memory: queued events, including the moves WarpMouse makes, come out
 * once at the next poll in order, and presented frames are merely counted.
 */
#include "framework/backend/HeadlessBackend.h"

namespace Sexy {

bool HeadlessBackend::Open(const DisplaySettings& settings)
{
    display = settings;
    open = true;
    return true;
}

void HeadlessBackend::PollEvents(std::vector<InputEvent>& out)
{
    out.insert(out.end(), queued.begin(), queued.end());
    queued.clear();
}

bool HeadlessBackend::Present(const MemoryImage& /*frame*/)
{
    ++presentedFrames;
    return true;
}

void HeadlessBackend::WarpMouse(int x, int y)
{
    InputEvent move;
    move.kind = InputEvent::Kind::MouseMove;
    move.x = x;
    move.y = y;
    QueueEvent(move);
}

} // namespace Sexy
