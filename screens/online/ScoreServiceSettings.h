#pragma once

#include "framework/ScoreService.h"

#include <string>

namespace Sexy {

// Where the publisher's score service answers and the key that identifies the game to it.
struct ScoreServiceSettings {
    std::string address; // base address, empty when the build names no service
    std::string accessKey;
};

// The environment variable that replaces the build's address (an empty value turns the service
// off).
inline constexpr const char* kScoreServiceAddressVariable = "QUINDARAVETH_SCORE_SERVICE";

// The build's settings, with the address from the environment when the variable is set.
ScoreServiceSettings GetScoreServiceSettings();

// The names and numbers every call to the service carries.
ScoreContext MakeScoreContext(const ScoreServiceSettings& settings);

// True for https, and for plain http only to this machine (tests, an operator's relay); why
// says what is wrong otherwise.
bool IsPermittedServiceAddress(const std::string& address, std::string& why);

} // namespace Sexy
