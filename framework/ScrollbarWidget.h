#pragma once

#include "framework/Color.h"
#include "framework/Widget.h"

namespace Sexy {

class ScrollListener;

// A flat vertical scroll bar over a range of 0 .. maxValue with a visible page of pageSize.
// With autoHide it hides itself while the whole range fits in one page.
class ScrollbarWidget : public Widget {
public:
    ScrollbarWidget(int scrollbarId, ScrollListener* scrollListener);

    void SetMaxValue(double max);
    void SetPageSize(double size);
    // Clamped to 0 .. maxValue - pageSize; tells the listener when it changed.
    void SetValue(double v);
    double GetValue() const { return value; }
    double GetMaxValue() const { return maxValue; }
    double GetPageSize() const { return pageSize; }
    bool NeedsScrolling() const { return maxValue > pageSize; }

    void Draw(Graphics* g) override;
    void OnMouseDown(int mx, int my, int clickCount) override;
    void OnMouseDrag(int mx, int my) override;
    void OnMouseUp(int mx, int my, int clickCount) override;

    int id;
    ScrollListener* listener;
    bool autoHide = true;
    Color trackColor{40, 40, 40, 160};
    Color thumbColor{200, 200, 200, 220};

private:
    Rect ThumbRect() const;
    void UpdateVisibility();

    double maxValue = 0.0;
    double pageSize = 1.0;
    double value = 0.0;
    bool dragging = false;
    int grabOffset = 0;
};

} // namespace Sexy
