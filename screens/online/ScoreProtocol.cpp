/*
 * Builds the JSON bodies sent to the score service and checks the ones that come back. Both
 * requests start from the same four context fields. An answer first passes through Parse, which
 * limits its depth and insists on an object, and then through the flag reader or the list reader.
 * A failed check returns false and leaves its reason in `why`.
 */
#include "screens/online/ScoreProtocol.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>
#include <vector>

namespace Sexy {

namespace {

using nlohmann::json;

// Nothing the service sends nests deeper than an object of lists of entries.
constexpr int kMaxDepth = 4;

// The library's default handler would throw on such a name; -1 gives compact output without line
// breaks.
std::string Encode(const json& request)
{
    // A name that is no valid UTF-8 still goes out, with the bad bytes replaced.
    return request.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Each inner pair starts with a string, so the library builds an object from the braces and not an
// array.
json BaseRequest(const ScoreContext& context)
{
    return json{{"key", context.accessKey},
                {"product", context.productName},
                {"company", context.companyName},
                {"game", context.gameNumber}};
}

// Parses without exceptions and refuses deep nesting before building anything.
bool Parse(std::string_view body, json& value, std::string& why)
{
    int depth = 0;
    bool tooDeep = false;
    // The parser passes level 0 for the outermost object, so an object counts 1, a list in it 2
    // and an entry 3. A fifth nested opening sets tooDeep, which stays set, and the callback
    // rejects whatever follows.
    const json::parser_callback_t limitDepth = [&](int level, json::parse_event_t event, json&) {
        if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start)
            depth = level + 1;
        if (depth > kMaxDepth)
            tooDeep = true;
        return !tooDeep;
    };
    // With `false` a malformed body yields a discarded value instead of an exception.
    value = json::parse(body, limitDepth, false);
    // Tested first, or a body refused for its depth would be reported as not a JSON object.
    if (tooDeep) {
        why = "nested too deeply";
        return false;
    }
    if (value.is_discarded() || !value.is_object()) {
        why = "not a JSON object";
        return false;
    }
    return true;
}

bool ReadFlag(std::string_view body, const char* name, std::string& why)
{
    json value;
    if (!Parse(body, value, why))
        return false;
    const auto found = value.find(name);
    // Only a JSON true or false counts as a flag; 1 or "true" is refused.
    if (found == value.end() || !found->is_boolean()) {
        why = std::string("no \"") + name + "\" flag";
        return false;
    }
    if (!found->get<bool>()) {
        why = std::string("\"") + name + "\" is false";
        return false;
    }
    return true;
}

bool ReadEntry(const json& item, ScoreEntry& entry, std::string& why)
{
    if (!item.is_object()) {
        why = "an entry that is no object";
        return false;
    }
    const auto name = item.find("name");
    const auto score = item.find("score");
    // is_number_integer also accepts unsigned numbers, while 12.0 is held as a floating-point
    // number and refused.
    if (name == item.end() || !name->is_string() || score == item.end() || !score->is_number_integer()) {
        why = "an entry without a name or an integer score";
        return false;
    }
    const std::string& text = name->get_ref<const std::string&>();
    // The limit counts bytes, not characters: 64 pass, 65 fail.
    if (text.size() > kMaxServiceNameBytes) {
        why = "a name longer than " + std::to_string(kMaxServiceNameBytes) + " bytes";
        return false;
    }
    entry.name = text;
    // A number above the signed range keeps its bits: the game uses the low 32 of them.
    entry.score = score->is_number_unsigned() ? static_cast<int64_t>(score->get<uint64_t>()) : score->get<int64_t>();
    return true;
}

bool ReadList(const json& answer, const char* name, int count, std::vector<ScoreEntry>& list, std::string& why)
{
    const auto found = answer.find(name);
    if (found == answer.end() || !found->is_array()) {
        why = std::string("no list \"") + name + "\"";
        return false;
    }
    // An empty list and one of exactly `count` entries both pass.
    if (found->size() > static_cast<std::size_t>(count)) {
        why = std::string("list \"") + name + "\" longer than " + std::to_string(count);
        return false;
    }
    list.clear();
    list.reserve(found->size());
    for (const json& item : *found) {
        ScoreEntry entry;
        if (!ReadEntry(item, entry, why)) {
            // ReadEntry does not know which list it is in, so the list's name is added here.
            why += std::string(" in \"") + name + "\"";
            return false;
        }
        list.push_back(std::move(entry));
    }
    return true;
}

} // namespace

std::string MakeSubmitRequest(const ScoreContext& context, const std::string& player, int64_t score)
{
    json request = BaseRequest(context);
    request["player"] = player;
    request["score"] = score;
    return Encode(request);
}

std::string MakeListsRequest(const ScoreContext& context, int count)
{
    json request = BaseRequest(context);
    request["count"] = count;
    return Encode(request);
}

bool ReadStatusAnswer(std::string_view body, std::string& why) { return ReadFlag(body, "available", why); }

bool ReadSubmitAnswer(std::string_view body, std::string& why) { return ReadFlag(body, "accepted", why); }

// All four lists must be present, though each may be empty; other members of the answer are
// ignored.
bool ReadListsAnswer(std::string_view body, int count, ScoreLists& lists, std::string& why)
{
    json answer;
    if (!Parse(body, answer, why))
        return false;
    ScoreLists read;
    // The pointers lead into `read`, so a fault in the last list cannot leave the caller with the
    // first three.
    const std::array<std::pair<const char*, std::vector<ScoreEntry>*>, 4> order{
        {{"allTime", &read.allTime}, {"monthly", &read.monthly}, {"weekly", &read.weekly}, {"daily", &read.daily}}};
    for (const auto& [name, list] : order)
        if (!ReadList(answer, name, count, *list, why))
            return false;
    lists = std::move(read);
    return true;
}

} // namespace Sexy
