#include "screens/dialogs/MonsterDescDialog.h"

#include "app/GameApp.h"
#include "app/ResourceIds.h"
#include "battlefield/Board.h"
#include "framework/Graphics.h"
#include "framework/ImageFont.h"
#include "framework/MemoryImage.h"
#include "screens/dialogs/DialogIds.h"
#include "screens/dialogs/GameDialogLook.h"

#include <cctype>

namespace Sexy {

namespace {

constexpr int kTextColumn = 165;
constexpr int kPictureX = 15;
constexpr int kPictureY = 79;
constexpr int kTitleTop = 19;
const Color kTitleColor(0, 255, 232);

} // namespace

MonsterDescDialog::MonsterDescDialog(Board* owner, const std::string& monsterKey)
    : Dialog(IMAGE_PRESENTATION_BACKGROUND, IMAGE_DIALOG_BUTTON, DIALOG_MONSTER_DESC, true, "", "", "", BUTTONS_NONE),
      board(owner)
{
    ApplyGameDialogLook(*this, {0, 55, 10, 20}, 0);
    linesOffsetX = kTextColumn;
    LoadDescription(monsterKey);
}

MonsterDescDialog::~MonsterDescDialog() = default;

void MonsterDescDialog::LoadDescription(const std::string& monsterKey)
{
    std::string key = monsterKey;
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::map<std::string, std::string>& texts = gApplication->textTable;
    const auto text = texts.find(key);
    lines = text != texts.end() ? text->second : monsterKey;
    const auto title = texts.find(key + "_HEADER");
    monsterTitle = title != texts.end() ? title->second : monsterKey;

    const std::string path = "media/images/presentation/" + monsterKey;
    picture = gApplication->LoadImageFile(path);
    if (picture == nullptr)
        LogMessage("Can't find file " + path, LOG_ERROR, gApplication->log);
}

void MonsterDescDialog::Draw(Graphics* g)
{
    Dialog::Draw(g);
    Font* font = gApplication->font12.get();
    if (font != nullptr) {
        g->SetFont(font);
        g->SetColor(kTitleColor);
        g->DrawString(monsterTitle, width / 2 - font->MeasureString(monsterTitle) / 2,
                      kTitleTop + font->GetHeight() / 2 + font->GetAscender() / 2);
    }
    if (picture != nullptr)
        g->DrawImage(picture.get(), kPictureX, kPictureY);
    if (font != nullptr) {
        const std::string& press = gApplication->textTable["STR_PRESS_ANY_KEY"];
        g->SetColor(gColorWhite);
        g->DrawString(press, width / 2 - font->MeasureString(press) / 2, height - contentInsets.bottom);
    }
}

void MonsterDescDialog::OnKeyDown(int) { Close(); }

void MonsterDescDialog::OnMouseDown(int mouseX, int mouseY, int clickCount)
{
    Dialog::OnMouseDown(mouseX, mouseY, clickCount);
    Close();
}

void MonsterDescDialog::Close()
{
    GameApp* app = gApplication;
    if (board != nullptr)
        board->stopped = 0;
    app->RemoveDialogById(DIALOG_MONSTER_DESC);
    app->FocusBoard(true);
    app->SetGamePaused(false);
}

} // namespace Sexy
