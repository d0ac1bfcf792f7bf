#pragma once

#include "framework/MemoryImage.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace Sexy {

class SoundManager;

// The only exception the platform layer lets through to the game: a lookup of a resource that
// the manifest lacks or that is not loaded.
class ResourceManagerException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A counted reference to a resource-manager image. Releasing it unloads nothing; it only keeps
// the pixels alive should the group be unloaded while the handle is held.
class SharedImageHandle {
public:
    SharedImageHandle() = default;
    explicit SharedImageHandle(std::shared_ptr<MemoryImage> image) : image(std::move(image)) {}

    MemoryImage* GetImage() const { return image.get(); }
    explicit operator bool() const { return image != nullptr; }

private:
    std::shared_ptr<MemoryImage> image;
};

// Resource groups read from an XML manifest, loaded and unloaded group by group. Every member
// locks, so the loading thread may load while the main thread looks resources up; decoding
// happens outside the lock.
class ResourceManager {
public:
    // Returns null when the picture is missing or broken.
    using ImageLoader = std::function<std::unique_ptr<MemoryImage>(const std::string& path)>;

    // Sounds go to `soundManager`; without one every sound fails to load. Sound data stays
    // with the sound manager until a group is unloaded, so the sound manager may be destroyed
    // first.
    explicit ResourceManager(SoundManager* soundManager = nullptr);

    // Replaces the picture decoder (ImageLib::LoadImage by default).
    void SetImageLoader(ImageLoader loader);

    // Adds the groups of a manifest; on any error nothing is added and GetErrorText names
    // the file, line and reason.
    bool ParseResourcesFile(const std::string& path);

    // Loads what is not loaded yet, in manifest order; stops at the first failure.
    bool LoadGroup(const std::string& name);
    // Frees the group's images and sounds; images held by a SharedImageHandle live on until
    // released. Unknown or unloaded groups: nothing.
    void UnloadGroup(const std::string& name);
    // No video-memory copies exist, so there is nothing to release; the group stays loaded.
    void ReleaseGroupImageData(const std::string& name);

    // Step-by-step loading for the loading thread: StartGroupLoad makes `name` current (false
    // for an unknown group, which sets HasLoadError); each LoadNextInGroup then makes one more
    // resource of it loaded and returns true, or returns false when the group is done or the
    // resource failed (then HasLoadError).
    bool StartGroupLoad(const std::string& name);
    bool LoadNextInGroup();
    bool HasLoadError() const;
    // 0 for an unknown group.
    int CountGroupResources(const std::string& name) const;

    // Throw ResourceManagerException when the id is unknown or its resource is not loaded.
    SharedImageHandle GetImageOrThrow(const std::string& id) const;
    int GetSoundOrThrow(const std::string& id) const;

    // The last parse or load error.
    std::string GetErrorText() const;

private:
    enum class Kind { Image, Sound };

    struct Resource {
        Kind kind = Kind::Image;
        std::string id;
        std::string path;
        int cols = 1;
        int rows = 1;
        int soundId = 0;
        std::shared_ptr<MemoryImage> image;
        bool soundLoaded = false;

        bool IsLoaded() const { return kind == Kind::Image ? image != nullptr : soundLoaded; }
    };

    struct Manifest;
    bool ParseManifest(const std::string& path, const std::string& text, Manifest& manifest, std::string& error) const;

    // Loads resources[index] unless already loaded; false (with the error text set) on failure.
    bool LoadResource(std::size_t index);
    bool LoadSoundFile(int soundId, const std::string& path) const;
    void SetError(std::string text);

    SoundManager* const soundManager;
    ImageLoader imageLoader;

    mutable std::mutex mutex;
    std::vector<Resource> resources;
    std::map<std::string, std::vector<std::size_t>> groups;
    std::map<std::string, std::size_t> resourcesById;
    int lastSoundId = 0;
    std::string errorText;

    std::string currentGroup;
    std::size_t currentGroupPosition = 0;
    bool groupLoadError = false;
};

} // namespace Sexy
