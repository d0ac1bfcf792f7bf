#pragma once

#include "framework/Widget.h"

namespace Sexy {

class Image;
class SliderListener;

// A horizontal slider: a track drawn as a box over the width and a thumb at value x (width -
// thumb width), both centred vertically. Values run from 0 to 1.
class Slider : public Widget {
public:
    Slider(const Image* track, const Image* thumb, int sliderId, SliderListener* sliderListener);

    // Moves the thumb without telling the listener.
    void SetValue(double v);

    void Draw(Graphics* g) override;
    void OnMouseDown(int mx, int my, int clickCount) override;
    void OnMouseDrag(int mx, int my) override;
    void OnMouseUp(int mx, int my, int clickCount) override;

    int id;
    SliderListener* listener;
    double value = 0.0;
    bool isDragging = false;

private:
    int ThumbWidth() const;
    int ThumbLeft() const;
    // The value that puts the thumb's grab point under mx.
    double ValueAt(int mx) const;
    void Report();

    const Image* trackImage;
    const Image* thumbImage;
    int grabOffset = 0;
};

} // namespace Sexy
