#pragma once

#include <memory>
#include <string>

namespace Sexy {

class MemoryImage;

// One row of "media/properties/monsters.csv". Types with the same image name share their
// pictures.
struct MonsterType {
    std::string name;
    std::string imageName;
    int startLife = 0;
    int life = 0;
    int reach = 0;
    bool flying = false;
    int speed = 0;
    int reward = 0;
    int column8 = 0;
    int villageDamage = 0;
    std::shared_ptr<MemoryImage> walkImage; // 45 frame columns
    std::shared_ptr<MemoryImage> idleImage; // 9 frame columns; may be null
};

// One accepted row of "media/properties/logos.csv".
struct LogoEntry {
    std::string name; // picture "media/images/logos/" + name
    int fadeTime = 0; // 1 to 19999
    int holdTime = 0; // below 20000; negative holds until a key or click
};

} // namespace Sexy
