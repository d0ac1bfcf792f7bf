/*
 * Builds a yes/no dialog with six more widgets and writes the events they report to the stream it
 * was given. WidgetImages paints the pictures beforehand; the dialog passes on bare pointers to
 * them, so they have to outlive it. The six widgets are members of the dialog but are registered
 * with the widget manager separately, so SetBounds places them and the attach and detach handlers
 * add and remove them along with the dialog. The handlers at the end are the listener calls, told
 * apart by widget id.
 */
#include "tools/demo/WidgetsDialog.h"

#include "framework/Graphics.h"
#include "framework/KeyCodes.h"
#include "framework/SexyAppBase.h"
#include "framework/WidgetManager.h"

#include <cstdio>

namespace Sexy::Demo {

namespace {

// These numbers appear in the journal lines, so changing one changes the output.
enum WidgetId { ID_CHECKBOX = 2, ID_SLIDER = 3, ID_LIST = 4, ID_SCROLLBAR = 5, ID_EDIT = 6, ID_LINK = 7 };

// A framed rectangle drawn into part of an image, lit on its upper half unless flat.
void Bevel(MemoryImage& image, const Rect& r, const Color& face, const Color& edge, bool flat = false)
{
    Graphics g(image);
    g.SetColor(edge);
    // Filling the whole rectangle and then a smaller one leaves a 2-pixel edge: a 48 by 24 button
    // frame keeps a 44 by 20 face, and the highlight below covers its upper 10 rows.
    g.FillRect(r);
    g.SetColor(face);
    g.FillRect(r.x + 2, r.y + 2, r.width - 4, r.height - 4);
    if (flat)
        return;
    g.SetColor(Color(255, 255, 255, 90));
    g.FillRect(r.x + 2, r.y + 2, r.width - 4, (r.height - 4) / 2);
}

std::unique_ptr<MemoryImage> Picture(int w, int h) { return std::make_unique<MemoryImage>(w, h); }

} // namespace

WidgetImages::WidgetImages()
    : box(Picture(48, 48)), button(Picture(3 * 48, 24)), checkbox(Picture(40, 20)), track(Picture(24, 8)),
      thumb(Picture(14, 22))
{
    Bevel(*box, Rect(0, 0, 48, 48), Color(36, 48, 86, 235), Color(210, 190, 120), true);
    Bevel(*button, Rect(0, 0, 48, 24), Color(70, 90, 150), Color(20, 20, 40));
    Bevel(*button, Rect(48, 0, 48, 24), Color(100, 130, 210), Color(20, 20, 40));
    Bevel(*button, Rect(96, 0, 48, 24), Color(40, 50, 90), Color(250, 220, 120));
    // The strip is 144 pixels wide, one 48-pixel frame for each of the three bevels above.
    button->SetFrameGrid(3);
    Bevel(*checkbox, Rect(0, 0, 20, 20), Color(230, 230, 230), Color(20, 20, 40));
    Bevel(*checkbox, Rect(20, 0, 20, 20), Color(230, 230, 230), Color(20, 20, 40));
    Graphics g(*checkbox);
    g.SetColor(Color(20, 140, 40));
    // Marks only the second cell, which starts at x = 20: the square covers 25 to 34, leaving 5
    // pixels on each side.
    g.FillRect(25, 5, 10, 10);
    Bevel(*track, Rect(0, 0, 24, 8), Color(20, 20, 30), Color(120, 120, 140));
    Bevel(*thumb, Rect(0, 0, 14, 22), Color(220, 180, 60), Color(60, 40, 10));
}

WidgetsDialog::WidgetsDialog(Font* font, const WidgetImages& images, std::ostream& out)
    : Dialog(images.box.get(), images.button.get(), kId, true, "Every widget", "A dialog with one of each kind.", "",
             BUTTONS_YES_NO),
      journal(out), checkbox(ID_CHECKBOX, this), slider(images.track.get(), images.thumb.get(), ID_SLIDER, this),
      list(ID_LIST, font, this), scrollbar(ID_SCROLLBAR, &list), edit(ID_EDIT, this), link(ID_LINK, this)
{
    SetHeaderFont(font);
    SetLinesFont(font);
    SetButtonFont(font);
    SetColor(COLOR_HEADER, Color(255, 230, 120));
    // The first rectangle is the plain cell, the second the one with the green square.
    checkbox.SetImages(images.checkbox.get(), Rect(0, 0, 20, 20), Rect(20, 0, 20, 20));
    list.SetColors({Color(0, 0, 0, 120), Color(210, 190, 120), Color(230, 230, 230), Color(255, 255, 0),
                    Color(90, 110, 170), Color(255, 255, 255)});
    list.drawOutline = true;
    for (const char* row : {"Apple", "Birch", "Cedar", "Damson", "Elder", "Fir", "Gorse"})
        list.AppendRow(row);
    list.SetRowColor(0, Color(255, 120, 120));
    list.SetSelected(2);
    list.SetScrollbar(&scrollbar);
    edit.SetFont(font);
    edit.maxChars = 16;
    link.label = "A link";
    link.font = font;
    link.color = Color(120, 200, 255);
    link.overColor = Color(255, 255, 255);
}

void WidgetsDialog::SetBounds(int left, int top, int w, int h)
{
    Dialog::SetBounds(left, top, w, h);
    // Positions are offset by the dialog's own left and top. For bounds of 200, 80, 400, 440 the
    // column is 240, the list runs from 240 to 530, and the scrollbar starts at 530, flush against
    // it.
    const int column = left + 40;
    checkbox.SetBounds(column, top + 130, 20, 20);
    slider.SetBounds(column + 40, top + 129, w - 120, 22);
    list.SetBounds(column, top + 165, w - 110, 100);
    scrollbar.SetBounds(column + w - 110, top + 165, 16, 100);
    edit.SetBounds(column, top + 280, w - 80, 28);
    link.SetBounds(column, top + 318, w - 80, 24);
}

void WidgetsDialog::OnAttachedToManager(WidgetManager* manager)
{
    Dialog::OnAttachedToManager(manager);
    for (Widget* widget : std::initializer_list<Widget*>{&checkbox, &slider, &list, &scrollbar, &edit, &link})
        manager->AddWidget(widget);
    list.SetScrollbar(&scrollbar);
}

void WidgetsDialog::OnDetachedFromManager(WidgetManager* manager)
{
    Dialog::OnDetachedFromManager(manager);
    // This list has to match the one used on attaching: the widgets die with the dialog, and one
    // left out would stay registered with the manager.
    for (Widget* widget : std::initializer_list<Widget*>{&checkbox, &slider, &list, &scrollbar, &edit, &link})
        manager->RemoveWidget(widget);
}

void WidgetsDialog::OnKeyDown(int key)
{
    // Escape closes the dialog directly instead of going through a button, so this path writes no
    // button line.
    if (key == KEYCODE_ESCAPE)
        gSexyAppBase->RemoveDialog(this);
    else
        Dialog::OnKeyDown(key);
}

void WidgetsDialog::OnButtonDown(int buttonId)
{
    Dialog::OnButtonDown(buttonId);
    journal << "button down " << buttonId << '\n';
}

void WidgetsDialog::OnButtonActivated(int buttonId)
{
    Dialog::OnButtonActivated(buttonId);
    journal << "button " << buttonId << '\n';
}

void WidgetsDialog::OnCheckboxToggled(int id, bool checked)
{
    journal << "checkbox " << id << (checked ? " on" : " off") << '\n';
}

void WidgetsDialog::OnSliderValueChanged(int id, double value)
{
    char text[32];
    // Two decimals keep the journal lines uniform, so 0.5 is written as 0.50; snprintf cuts the
    // text off at the buffer's size.
    std::snprintf(text, sizeof text, "%.2f", value);
    journal << "slider " << id << ' ' << text << (slider.isDragging ? " dragging" : "") << '\n';
}

void WidgetsDialog::OnListItemClicked(int listId, int row, int clickCount)
{
    journal << "list " << listId << " row " << row << " clicks " << clickCount << '\n';
    // The clicked row is made the selected one here, after the click has been written down.
    list.SetSelected(row);
}

void WidgetsDialog::OnTextSubmitted(int id, const std::string& text)
{
    journal << "edit " << id << " submitted " << text << '\n';
}

void WidgetsDialog::OnTextChanged(int id, const std::string& text)
{
    journal << "edit " << id << " changed " << text << '\n';
}

} // namespace Sexy::Demo
