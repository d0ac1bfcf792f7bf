#pragma once

#include "framework/ScoreService.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Sexy {

// The score service's requests and answers (ScoreProtocol.md). The readers take any bytes:
// an answer that is not what the protocol says gives false and the reason, never more.

// Longest name a list entry may carry, in bytes of UTF-8.
inline constexpr std::size_t kMaxServiceNameBytes = 64;

// The paths below the service's address.
inline constexpr const char* kStatusPath = "/status";
inline constexpr const char* kSubmitPath = "/scores";
inline constexpr const char* kListsPath = "/lists";

std::string MakeSubmitRequest(const ScoreContext& context, const std::string& player, int64_t score);
std::string MakeListsRequest(const ScoreContext& context, int count);

bool ReadStatusAnswer(std::string_view body, std::string& why);
bool ReadSubmitAnswer(std::string_view body, std::string& why);
// Each list in the order the service delivers it, at most `count` entries a list. `lists` is
// filled only when the whole answer is sound.
bool ReadListsAnswer(std::string_view body, int count, ScoreLists& lists, std::string& why);

} // namespace Sexy
