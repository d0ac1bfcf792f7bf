/*
 * Turns XML manifests into a flat list of resources, with groups and ids stored as indices into
 * it, and loads or frees them group by group. A manifest is first parsed into a separate structure
 * and merged only when it is wholly valid. Loading goes through LoadResource, either for a whole
 * group at once or one step at a time with StartGroupLoad and then LoadNextInGroup. One
 * non-recursive mutex guards the shared state; it is released around decoding and calls to the
 * sound manager, so code that holds it must not call a method that locks.
 */
#include "framework/ResourceManager.h"

#include "framework/Buffer.h"
#include "framework/FileUtil.h"
#include "framework/FormatString.h"
#include "framework/ImageLib.h"
#include "framework/SoundManager.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <utility>

#include <pugixml.hpp>

namespace Sexy {

// The result of one parse, kept apart until it is merged. Its indices count from 0 within this
// manifest, and ParseResourcesFile shifts them when resources from earlier manifests exist.
struct ResourceManager::Manifest {
    std::vector<Resource> resources;
    // Group names with indices into `resources`, in manifest order.
    std::vector<std::pair<std::string, std::vector<std::size_t>>> groups;
};

namespace {

int LineOfOffset(const std::string& text, std::ptrdiff_t offset)
{
    if (offset < 0)
        return 0;
    const auto end = text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

// Joined with "/" and written with "/" only, so that error texts show one style of path.
std::string JoinResourcePath(const std::string& folder, const std::string& path)
{
    std::string joined = path;
    if (!folder.empty() && path.front() != '/' && path.front() != '\\') {
        const char last = folder.back();
        joined = (last == '/' || last == '\\') ? folder + path : folder + "/" + path;
    }
    std::replace(joined.begin(), joined.end(), '\\', '/');
    return joined;
}

// A whole number from 1 on, as the frame grid needs.
bool ParseCount(const char* text, int& value)
{
    const char* const end = text + std::char_traits<char>::length(text);
    int parsed = 0;
    const auto result = std::from_chars(text, end, parsed);
    // The whole text must be used up, so "12" passes while "3x", "0", an empty string and a number
    // too large for int fail. `value` is untouched on failure.
    if (result.ec != std::errc() || result.ptr != end || text == end || parsed < 1)
        return false;
    value = parsed;
    return true;
}

// Collects the first error met while walking the manifest.
class ManifestChecker {
public:
    ManifestChecker(const std::string& path, const std::string& text) : path(path), text(text) {}

    // Returns false in every case, so a check can report and fail in one return statement. Later
    // errors do not replace the first one.
    bool Fail(const pugi::xml_node& node, const std::string& reason)
    {
        if (error.empty())
            error =
                FormatString("%s, line %d: %s", path.c_str(), LineOfOffset(text, node.offset_debug()), reason.c_str());
        return false;
    }

    // Only the listed attributes may appear.
    bool CheckAttributes(const pugi::xml_node& node, std::initializer_list<const char*> allowed)
    {
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            // The string_view makes this a comparison of characters, not of pointers.
            const bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* name) {
                return std::string_view(attribute.name()) == name;
            });
            if (!known)
                return Fail(node, FormatString("unknown attribute \"%s\" of <%s>", attribute.name(), node.name()));
        }
        return true;
    }

    // Elements only: text other than white space is a mistake too.
    bool CheckNoText(const pugi::xml_node& node)
    {
        // pugixml by default drops text that is only white space, so the indentation between
        // elements does not end up here.
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                return Fail(child, FormatString("unexpected text inside <%s>", node.name()));
        }
        return true;
    }

    // A missing attribute reads as an empty string, so it is refused just like one that is present
    // but empty.
    bool Require(const pugi::xml_node& node, const char* attribute, std::string& value)
    {
        value = node.attribute(attribute).as_string();
        if (value.empty())
            return Fail(node, FormatString("<%s> without %s", node.name(), attribute));
        return true;
    }

    const std::string& Error() const { return error; }

private:
    // Held by reference: both strings must outlive the checker.
    const std::string& path;
    const std::string& text;
    std::string error;
};

} // namespace

ResourceManager::ResourceManager(SoundManager* soundManager)
    : soundManager(soundManager), imageLoader(&ImageLib::LoadImage)
{
}

void ResourceManager::SetImageLoader(ImageLoader loader)
{
    // LoadResource copies the loader under the same lock, so a load already under way finishes
    // with the loader it started with.
    const std::lock_guard lock(mutex);
    imageLoader = std::move(loader);
}

// Reads `groups`, `resourcesById` and `lastSoundId` without locking, so the caller must hold the
// mutex. It changes no member, and so a manifest refused half-way leaves the manager as it was.
bool ResourceManager::ParseManifest(const std::string& path, const std::string& text, Manifest& manifest,
                                    std::string& error) const
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = FormatString("%s, line %d: %s", path.c_str(), LineOfOffset(text, parsed.offset), parsed.description());
        return false;
    }
    ManifestChecker check(path, text);
    // Each exit after the syntax check passes through here to hand the checker's message to the
    // caller; on success that message is empty.
    const auto finish = [&](bool ok) {
        error = check.Error();
        return ok;
    };

    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "ResourceManifest")
        return finish(check.Fail(root, FormatString("the root element is <%s>, not <ResourceManifest>", root.name())));
    if (!check.CheckAttributes(root, {}) || !check.CheckNoText(root))
        return finish(false);

    // These sets catch duplicates within this manifest, while the members `groups` and
    // `resourcesById` catch clashes with manifests added earlier.
    std::set<std::string> groupNames;
    std::set<std::string> ids;
    // Numbering continues on a local copy, so a failed parse uses up no ids. With lastSoundId at
    // 4, two new sounds get 5 and 6.
    int soundId = lastSoundId;
    for (const pugi::xml_node& group : root.children()) {
        if (group.type() != pugi::node_element)
            continue;
        if (std::string_view(group.name()) != "Resources")
            return finish(check.Fail(group, FormatString("unknown element <%s>", group.name())));
        std::string groupName;
        if (!check.CheckAttributes(group, {"id"}) || !check.Require(group, "id", groupName) ||
            !check.CheckNoText(group))
            return finish(false);
        if (groups.count(groupName) || !groupNames.insert(groupName).second)
            return finish(check.Fail(group, FormatString("duplicate group \"%s\"", groupName.c_str())));

        std::vector<std::size_t> members;
        // Defaults begin empty in each group and apply to the elements that follow a SetDefaults,
        // not to those before it.
        std::string defaultPath;
        std::string idPrefix;
        for (const pugi::xml_node& element : group.children()) {
            if (element.type() != pugi::node_element)
                continue;
            const std::string_view name = element.name();
            if (!element.first_child().empty())
                return finish(check.Fail(element, FormatString("unexpected content inside <%s>", element.name())));
            if (name == "SetDefaults") {
                if (!check.CheckAttributes(element, {"path", "idprefix"}))
                    return finish(false);
                // Both defaults are replaced together: an attribute left out here becomes empty
                // instead of keeping its earlier value. With path "images" and idprefix "IMAGE_",
                // an Image with id "LOGO" and path "logo" becomes "IMAGE_LOGO" at "images/logo".
                defaultPath = element.attribute("path").as_string();
                idPrefix = element.attribute("idprefix").as_string();
                continue;
            }
            Resource resource;
            if (name == "Image") {
                resource.kind = Kind::Image;
                if (!check.CheckAttributes(element, {"id", "path", "cols", "rows"}))
                    return finish(false);
                // The pointers lead into `resource`, so a parsed count lands there directly. An
                // absent attribute keeps the default of 1.
                for (const auto& [attribute, count] :
                     {std::pair{"cols", &resource.cols}, std::pair{"rows", &resource.rows}}) {
                    const pugi::xml_attribute value = element.attribute(attribute);
                    if (value && !ParseCount(value.value(), *count))
                        return finish(check.Fail(
                            element, FormatString("%s=\"%s\" is not a whole number from 1", attribute, value.value())));
                }
            } else if (name == "Sound") {
                resource.kind = Kind::Sound;
                if (!check.CheckAttributes(element, {"id", "path"}))
                    return finish(false);
            } else {
                return finish(check.Fail(element, FormatString("unknown element <%s>", element.name())));
            }
            std::string id;
            std::string resourcePath;
            if (!check.Require(element, "id", id) || !check.Require(element, "path", resourcePath))
                return finish(false);
            resource.id = idPrefix + id;
            resource.path = JoinResourcePath(defaultPath, resourcePath);
            // The id is compared with its prefix included, and images and sounds share one set of
            // ids, so a sound cannot reuse an image's id.
            if (resourcesById.count(resource.id) || !ids.insert(resource.id).second)
                return finish(check.Fail(element, FormatString("duplicate id \"%s\"", resource.id.c_str())));
            if (resource.kind == Kind::Sound)
                resource.soundId = ++soundId;
            // The index is taken before the push, when the size equals the position the resource
            // is about to get.
            members.push_back(manifest.resources.size());
            manifest.resources.push_back(std::move(resource));
        }
        manifest.groups.emplace_back(groupName, std::move(members));
    }
    return finish(true);
}

// The file is read before the mutex is taken, so slow disk access does not hold up lookups.
// Parsing and merging then share one lock, which keeps the duplicate checks valid until the new
// entries are in.
bool ResourceManager::ParseResourcesFile(const std::string& path)
{
    Buffer contents;
    if (!ReadFileToBuffer(path, contents)) {
        SetError(path + ": the file cannot be read");
        return false;
    }
    const std::string text(contents.GetBytes());

    const std::lock_guard lock(mutex);
    Manifest manifest;
    std::string error;
    if (!ParseManifest(path, text, manifest, error)) {
        // Assigned directly because SetError would lock the mutex this thread already holds.
        errorText = error;
        return false;
    }
    // Group indices are shifted by the number of resources already present: with 10 in the list,
    // the manifest's index 0 becomes 10.
    const std::size_t base = resources.size();
    for (Resource& resource : manifest.resources) {
        // The id must be read before the resource is moved from below, and the size before the
        // push is its index.
        resourcesById[resource.id] = resources.size();
        if (resource.kind == Kind::Sound)
            lastSoundId = resource.soundId;
        resources.push_back(std::move(resource));
    }
    for (auto& [name, members] : manifest.groups) {
        for (std::size_t& member : members)
            member += base;
        groups[name] = std::move(members);
    }
    return true;
}

void ResourceManager::SetError(std::string text)
{
    const std::lock_guard lock(mutex);
    errorText = std::move(text);
}

// Tries the path as written, then with ".ogg", then with ".wav". The first candidate that opens
// decides the outcome: if the sound manager refuses it, the remaining extensions are not tried.
bool ResourceManager::LoadSoundFile(int soundId, const std::string& path) const
{
    if (!soundManager)
        return false;
    for (const char* extension : {"", ".ogg", ".wav"}) {
        const std::string candidate = path + extension;
        if (CanOpenFile(candidate))
            return soundManager->LoadSound(soundId, ResolvePath(candidate));
    }
    return false;
}

// Works in three steps: copy what is needed under the lock, decode without it, then lock again to
// store the result. Callers must not hold the mutex.
bool ResourceManager::LoadResource(std::size_t index)
{
    std::unique_lock lock(mutex);
    const Resource& resource = resources[index];
    if (resource.IsLoaded())
        return true;
    // Copies, because once the lock is released another thread may add a manifest and make the
    // vector reallocate, which would leave `resource` dangling. After that the entry is reached by
    // index again.
    const Kind kind = resource.kind;
    const std::string path = resource.path;
    const int cols = resource.cols;
    const int rows = resource.rows;
    const int soundId = resource.soundId;
    const ImageLoader loader = imageLoader;
    lock.unlock();

    if (kind == Kind::Image) {
        // An empty loader function counts as a failed load, since calling it would throw.
        std::unique_ptr<MemoryImage> image = loader ? loader(path) : nullptr;
        if (!image) {
            SetError("Failed to load image: " + path);
            return false;
        }
        image->SetFrameGrid(cols, rows);
        lock.lock();
        // Another thread may have loaded the same image in the meantime. The one stored first
        // stays, so handles already given out and later ones share the same pixels, and this copy
        // is dropped.
        if (!resources[index].image)
            resources[index].image = std::move(image);
        return true;
    }
    if (!LoadSoundFile(soundId, path)) {
        SetError("Failed to load sound: " + path);
        return false;
    }
    lock.lock();
    resources[index].soundLoaded = true;
    return true;
}

// A failure does not undo the work before it: resources loaded so far stay loaded, and a second
// call skips them and goes on to the one that failed.
bool ResourceManager::LoadGroup(const std::string& name)
{
    std::vector<std::size_t> members;
    {
        const std::lock_guard lock(mutex);
        const auto group = groups.find(name);
        if (group == groups.end()) {
            errorText = "Unknown resource group: " + name;
            return false;
        }
        // The list is copied because LoadResource takes the mutex itself, so it cannot stay locked
        // during the loop.
        members = group->second;
    }
    for (const std::size_t index : members) {
        if (!LoadResource(index))
            return false;
    }
    return true;
}

void ResourceManager::UnloadGroup(const std::string& name)
{
    std::vector<int> releasedSounds;
    {
        const std::lock_guard lock(mutex);
        const auto group = groups.find(name);
        if (group == groups.end())
            return;
        for (const std::size_t index : group->second) {
            Resource& resource = resources[index];
            // Drops only the manager's own reference.
            resource.image.reset();
            if (resource.soundLoaded)
                releasedSounds.push_back(resource.soundId);
            // Cleared under the lock before the sound is actually released, so lookups refuse the
            // id from here on, and a second unload does not release it again.
            resource.soundLoaded = false;
        }
    }
    // Outside our lock: the sound manager takes its own.
    if (soundManager) {
        for (const int id : releasedSounds)
            soundManager->ReleaseSound(id);
    }
}

void ResourceManager::ReleaseGroupImageData(const std::string&) {}

bool ResourceManager::StartGroupLoad(const std::string& name)
{
    const std::lock_guard lock(mutex);
    currentGroupPosition = 0;
    if (!groups.count(name)) {
        // An unknown name also ends the previous stepwise load: with no current group,
        // LoadNextInGroup returns false.
        currentGroup.clear();
        groupLoadError = true;
        errorText = "Unknown resource group: " + name;
        return false;
    }
    currentGroup = name;
    groupLoadError = false;
    return true;
}

// False means either done or failed, and HasLoadError tells them apart. Resources that were
// already loaded also take one step each, so a full run takes as many true results as
// CountGroupResources reports.
bool ResourceManager::LoadNextInGroup()
{
    std::size_t index = 0;
    {
        const std::lock_guard lock(mutex);
        // A failure stops the stepping until StartGroupLoad clears the flag. An empty name can
        // stand for "no group" because the parser refuses groups without an id.
        if (groupLoadError || currentGroup.empty())
            return false;
        // at() finds the entry because StartGroupLoad checked the name and groups are not removed
        // afterwards.
        const std::vector<std::size_t>& members = groups.at(currentGroup);
        if (currentGroupPosition >= members.size())
            return false;
        index = members[currentGroupPosition];
    }
    const bool loaded = LoadResource(index);
    const std::lock_guard lock(mutex);
    // The position moves on only after success, so it still points at the resource that failed.
    if (loaded)
        ++currentGroupPosition;
    else
        groupLoadError = true;
    return loaded;
}

bool ResourceManager::HasLoadError() const
{
    const std::lock_guard lock(mutex);
    return groupLoadError;
}

// Counts loaded and unloaded members alike.
int ResourceManager::CountGroupResources(const std::string& name) const
{
    const std::lock_guard lock(mutex);
    const auto group = groups.find(name);
    return group == groups.end() ? 0 : static_cast<int>(group->second.size());
}

// An unknown id, the id of a sound and an image not loaded at the moment all raise the same
// exception. The handle shares ownership, so it stays valid after the lock is released.
SharedImageHandle ResourceManager::GetImageOrThrow(const std::string& id) const
{
    const std::lock_guard lock(mutex);
    const auto found = resourcesById.find(id);
    if (found == resourcesById.end() || resources[found->second].kind != Kind::Image || !resources[found->second].image)
        throw ResourceManagerException(FormatString("Image resource not found: %s", id.c_str()));
    return SharedImageHandle(resources[found->second].image);
}

// Returns the number the parser assigned, which is the one the sound was loaded under in the sound
// manager. Numbering starts at 1, so 0 is not returned.
int ResourceManager::GetSoundOrThrow(const std::string& id) const
{
    const std::lock_guard lock(mutex);
    const auto found = resourcesById.find(id);
    if (found == resourcesById.end() || resources[found->second].kind != Kind::Sound ||
        !resources[found->second].soundLoaded)
        throw ResourceManagerException(FormatString("Sound resource not found: %s", id.c_str()));
    return resources[found->second].soundId;
}

// Returns a copy, since another thread may replace the text once the lock is gone. A later success
// does not clear it, so read it after a call that reported failure.
std::string ResourceManager::GetErrorText() const
{
    const std::lock_guard lock(mutex);
    return errorText;
}

} // namespace Sexy
