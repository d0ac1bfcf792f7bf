/*
 * Keeps rows of text, draws those that fit from topRow on, and reports clicks on them to a
 * listener. Changes to the number of rows, the bounds or the wheel position end in
 * UpdateScrollRange, which clamps topRow and passes the range to the scrollbar. In the other
 * direction, OnScrolled takes the position from the bar. Drawing and hit testing share topRow and
 * GetRowHeight, so the row seen under the mouse is the row reported.
 */
#include "framework/ListWidget.h"

#include "framework/Font.h"
#include "framework/Graphics.h"
#include "framework/ListListener.h"
#include "framework/ScrollbarWidget.h"

#include <algorithm>

namespace Sexy {

ListWidget::ListWidget(int listId, Font* listFont, ListListener* listListener)
    : id(listId), font(listFont), listener(listListener)
{
    handCursor = true;
}

int ListWidget::AppendRow(const std::string& text)
{
    // Without a colour of its own, a row is drawn in the list's text colours until SetRowColor is
    // called.
    rows.push_back(Row{text, std::nullopt});
    UpdateScrollRange();
    return GetRowCount() - 1;
}

void ListWidget::InsertRow(int index, const std::string& text)
{
    if (index < 0 || index > GetRowCount())
        return;
    rows.insert(rows.begin() + index, Row{text, std::nullopt});
    UpdateScrollRange();
}

void ListWidget::RemoveRow(int index)
{
    if (!IsRow(index))
        return;
    rows.erase(rows.begin() + index);
    // The index stays when an earlier row goes: with row 2 of five selected, removing row 0 leaves
    // 2 selected, which was row 3 before.
    if (selectedIndex >= GetRowCount())
        selectedIndex = -1;
    if (hoverRow >= GetRowCount())
        hoverRow = -1;
    UpdateScrollRange();
}

void ListWidget::ClearRows()
{
    rows.clear();
    selectedIndex = -1;
    hoverRow = -1;
    UpdateScrollRange();
}

std::string ListWidget::GetRowText(int index) const { return IsRow(index) ? rows[index].text : std::string(); }

void ListWidget::SetRowText(int index, const std::string& text)
{
    if (IsRow(index))
        rows[index].text = text;
}

void ListWidget::SetSelected(int index) { selectedIndex = IsRow(index) ? index : -1; }

void ListWidget::SetColor(int index, const Color& c)
{
    if (index >= 0 && index < static_cast<int>(colors.size()))
        colors[index] = c;
}

void ListWidget::SetRowColor(int row, const Color& c)
{
    if (IsRow(row))
        rows[row].color = c;
}

void ListWidget::SetScrollbar(ScrollbarWidget* bar)
{
    // Null detaches the bar; the list then still clamps topRow but has nothing to report to.
    scrollbar = bar;
    UpdateScrollRange();
}

// At least 1, because callers divide by it.
int ListWidget::GetRowHeight() const { return font != nullptr ? std::max(1, font->GetLineSpacing()) : 1; }

int ListWidget::GetRowAt(int mx, int my) const
{
    // Tested before dividing, since integer division rounds towards zero: a point slightly above
    // the list would otherwise hit the top row.
    if (mx < 0 || my < 0 || mx >= width || my >= height)
        return -1;
    const int row = topRow + my / GetRowHeight();
    return IsRow(row) ? row : -1;
}

void ListWidget::SetBounds(int left, int top, int w, int h)
{
    Widget::SetBounds(left, top, w, h);
    UpdateScrollRange();
}

void ListWidget::UpdateScrollRange()
{
    // Only whole rows count, but at least one. With 10 rows of height 20 in a list 95 high, 4 are
    // visible and topRow can reach 6.
    const int visibleRows = std::max(1, height / GetRowHeight());
    topRow = std::clamp(topRow, 0, std::max(0, GetRowCount() - visibleRows));
    if (scrollbar == nullptr)
        return;
    scrollbar->SetMaxValue(GetRowCount());
    scrollbar->SetPageSize(visibleRows);
    scrollbar->SetValue(topRow);
}

void ListWidget::Draw(Graphics* g)
{
    g->SetColor(colors[COLOR_BKG]);
    g->FillRect(0, 0, width, height);
    if (drawOutline) {
        g->SetColor(colors[COLOR_OUTLINE]);
        g->DrawRect(0, 0, width - 1, height - 1);
    }
    if (font == nullptr)
        return;
    g->SetFont(font);
    const int rowHeight = GetRowHeight();
    for (int row = topRow; row < GetRowCount(); ++row) {
        const int rowTop = (row - topRow) * rowHeight;
        // Stops at the first row wholly below the list, so a partly visible last row is still
        // drawn: 5 rows in a list 95 high with rows of 20.
        if (rowTop >= height)
            break;
        const bool selected = row == selectedIndex;
        if (selected) {
            g->SetColor(colors[COLOR_SELECT]);
            g->FillRect(0, rowTop, width, rowHeight);
        }
        // Selection wins over hover, and a row's own colour, applied next, wins over both.
        Color textColor = selected          ? colors[COLOR_SELECT_TEXT]
                          : row == hoverRow ? colors[COLOR_TEXT_HILITE]
                                            : colors[COLOR_TEXT];
        if (rows[row].color)
            textColor = *rows[row].color;
        const std::string& text = rows[row].text;
        const int textWidth = font->MeasureString(text);
        // Left and right text keeps 2 pixels from the edge. Centred text wider than the list
        // starts at a negative position.
        const int left = justification < 0 ? 2 : justification == 0 ? (width - textWidth) / 2 : width - textWidth - 2;
        g->SetColor(textColor);
        g->DrawString(text, left, rowTop + font->GetAscender());
    }
}

void ListWidget::OnMouseDown(int mx, int my, int clickCount)
{
    // Lets through left single and double clicks; right clicks are negative and the middle button
    // is 3.
    if (clickCount != 1 && clickCount != 2)
        return;
    const int row = GetRowAt(mx, my);
    if (row >= 0 && listener != nullptr)
        listener->OnListItemClicked(id, row, clickCount);
}

void ListWidget::OnMouseMove(int mx, int my) { hoverRow = GetRowAt(mx, my); }

void ListWidget::OnMouseLeave() { hoverRow = -1; }

void ListWidget::OnMouseWheel(int delta)
{
    if (delta == 0)
        return;
    // One row per event whatever the size of delta, with positive towards the top.
    // UpdateScrollRange then stops it at the ends and moves the bar.
    topRow += delta > 0 ? -1 : 1;
    UpdateScrollRange();
}

void ListWidget::OnScrolled(int, double value)
{
    // Rounds to the nearest row, so 3.6 becomes 4. The clamp is repeated here because
    // UpdateScrollRange would also set the bar's value while the bar is reporting it.
    topRow = static_cast<int>(value + 0.5);
    const int visibleRows = std::max(1, height / GetRowHeight());
    topRow = std::clamp(topRow, 0, std::max(0, GetRowCount() - visibleRows));
}

} // namespace Sexy
