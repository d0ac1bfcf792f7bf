#include "app/DecodedPictures.h"

#include "framework/Image.h"

#include <algorithm>

namespace Sexy {

void DecodedPictures::Note(const std::string& path, const Image& picture)
{
    if (decoded.size() == kRemembered)
        decoded.pop_front();
    decoded.emplace_back(picture.GetContentId(), path);
}

bool DecodedPictures::Holds(const Image* picture, const std::string& path) const
{
    if (picture == nullptr)
        return false;
    // The id changes whenever the pixels may have, and is never given to other pixels.
    const std::pair<std::uint64_t, std::string> wanted(picture->GetContentId(), path);
    return std::find(decoded.begin(), decoded.end(), wanted) != decoded.end();
}

} // namespace Sexy
