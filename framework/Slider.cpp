/*
 * Maps mouse presses and drags to a value and derives the drawing from it: the thumb's place is
 * worked out from value each time, not stored. A press decides which point of the thumb stays
 * under the mouse, and later drags use that grab offset until the button comes up. Mouse changes
 * reach the listener, while SetValue stays silent.
 */
#include "framework/Slider.h"

#include "framework/Graphics.h"
#include "framework/Image.h"
#include "framework/SliderListener.h"

#include <algorithm>

namespace Sexy {

Slider::Slider(const Image* track, const Image* thumb, int sliderId, SliderListener* sliderListener)
    : id(sliderId), listener(sliderListener), trackImage(track), thumbImage(thumb)
{
}

void Slider::SetValue(double v) { value = std::clamp(v, 0.0, 1.0); }

int Slider::ThumbWidth() const { return thumbImage != nullptr ? thumbImage->GetWidth() : 0; }

int Slider::ThumbLeft() const { return static_cast<int>(value * (width - ThumbWidth())); }

double Slider::ValueAt(int mx) const
{
    // Pixels the thumb can travel: width 200 with a 20 pixel thumb gives 180. Without any, the
    // division below would have no meaning.
    const int range = width - ThumbWidth();
    if (range <= 0)
        return 0.0;
    return std::clamp(static_cast<double>(mx - grabOffset) / range, 0.0, 1.0);
}

void Slider::Report()
{
    if (listener != nullptr)
        listener->OnSliderValueChanged(id, value);
}

void Slider::Draw(Graphics* g)
{
    if (trackImage != nullptr) {
        const int trackHeight = trackImage->GetHeight();
        g->DrawImageBox(trackImage, Rect(0, (height - trackHeight) / 2, width, trackHeight));
    }
    if (thumbImage != nullptr)
        g->DrawImage(thumbImage, ThumbLeft(), (height - thumbImage->GetHeight()) / 2);
}

void Slider::OnMouseDown(int mx, int, int clickCount)
{
    if (clickCount != 1 && clickCount != 2)
        return;
    const int thumbLeft = ThumbLeft();
    if (mx >= thumbLeft && mx < thumbLeft + ThumbWidth()) {
        grabOffset = mx - thumbLeft;
    } else {
        grabOffset = ThumbWidth() / 2;
        value = ValueAt(mx);
        // The listener sees isDragging as false while it is told of this jump.
        isDragging = false;
        Report();
    }
    isDragging = true;
}

void Slider::OnMouseDrag(int mx, int)
{
    if (!isDragging)
        return;
    const double newValue = ValueAt(mx);
    // Dragging on past either end keeps the clamped value, so nothing is reported.
    if (newValue == value)
        return;
    value = newValue;
    Report();
}

void Slider::OnMouseUp(int, int, int) { isDragging = false; }

} // namespace Sexy
