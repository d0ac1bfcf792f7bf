#pragma once

#include "framework/Color.h"
#include "framework/ScrollListener.h"
#include "framework/Widget.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace Sexy {

class Font;
class ListListener;
class ScrollbarWidget;

// Rows of text, one line spacing of the font apart. A click reports the row and does not
// select it: the selection is an index that changes only through SetSelected, whatever rows
// are inserted or removed, except that it is cleared once it lies past the last row. Indices
// outside the rows are ignored everywhere.
class ListWidget : public Widget, public ScrollListener {
public:
    enum ColorIndex {
        COLOR_BKG = 0,
        COLOR_OUTLINE = 1,
        COLOR_TEXT = 2,
        COLOR_TEXT_HILITE = 3,
        COLOR_SELECT = 4,
        COLOR_SELECT_TEXT = 5,
    };

    ListWidget(int listId, Font* listFont, ListListener* listListener);

    int AppendRow(const std::string& text);
    // index 0 .. row count; else ignored.
    void InsertRow(int index, const std::string& text);
    void RemoveRow(int index);
    void ClearRows();
    int GetRowCount() const { return static_cast<int>(rows.size()); }
    // Empty outside the rows.
    std::string GetRowText(int index) const;
    // Keeps the row's colour and the selection.
    void SetRowText(int index, const std::string& text);
    // -1 (or any index outside the rows) clears the selection.
    void SetSelected(int index);

    void SetColors(const std::array<Color, 6>& colorTable) { colors = colorTable; }
    void SetColor(int index, const Color& c);
    // Replaces the text colours of that one row.
    void SetRowColor(int row, const Color& c);
    // The bar scrolls the list by rows; the list keeps its range up to date.
    void SetScrollbar(ScrollbarWidget* bar);
    int GetRowHeight() const;
    // The row under a point relative to the list, or -1.
    int GetRowAt(int mx, int my) const;

    void SetBounds(int left, int top, int w, int h) override;
    void Draw(Graphics* g) override;
    void OnMouseDown(int mx, int my, int clickCount) override;
    void OnMouseMove(int mx, int my) override;
    void OnMouseLeave() override;
    void OnMouseWheel(int delta) override;
    void OnScrolled(int scrollbarId, double value) override;

    int id;
    Font* font;
    ListListener* listener;
    int selectedIndex = -1;
    bool drawOutline = false;
    // -1 left, 0 centred, 1 right.
    int justification = -1;

private:
    struct Row {
        std::string text;
        std::optional<Color> color;
    };

    bool IsRow(int index) const { return index >= 0 && index < GetRowCount(); }
    void UpdateScrollRange();

    std::vector<Row> rows;
    std::array<Color, 6> colors{Color(0, 0, 0, 0),  Color(255, 255, 255), Color(255, 255, 255),
                                Color(255, 255, 0), Color(90, 90, 90),    Color(255, 255, 255)};
    ScrollbarWidget* scrollbar = nullptr;
    int topRow = 0;
    int hoverRow = -1;
};

} // namespace Sexy
