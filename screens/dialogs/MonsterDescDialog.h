#pragma once

#include "framework/Dialog.h"

#include <memory>
#include <string>

namespace Sexy {

class Board;
class MemoryImage;

// The first sight of a monster type: its picture, name and description, while the level
// waits. Any key or click lets it go on.
class MonsterDescDialog : public Dialog {
public:
    MonsterDescDialog(Board* board, const std::string& monsterKey);
    ~MonsterDescDialog() override;

    void Draw(Graphics* g) override;
    void OnKeyDown(int key) override;
    void OnMouseDown(int mouseX, int mouseY, int clickCount) override;

    // Texts from the text table by the key in upper case, the key itself where it has none;
    // the picture from "media/images/presentation/", logged when missing.
    void LoadDescription(const std::string& monsterKey);
    void Close();

    Board* board;
    std::string monsterTitle;
    std::unique_ptr<MemoryImage> picture;
};

} // namespace Sexy
