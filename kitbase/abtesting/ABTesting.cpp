/*
 * Answers with the bound configuration's playerSample, or an empty string without one.
 */
#include "kitbase/abtesting/ABTesting.h"

#include "kitbase/core/KVConfig.h"

namespace Kelvora::Kitbase {

std::string ABTesting::GetPlayerSample() const { return _config ? _config->playerSample : std::string(); }

} // namespace Kelvora::Kitbase
