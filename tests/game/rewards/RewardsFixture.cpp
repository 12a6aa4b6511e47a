/*
 * Defines the scripted adverts component in one source file, so the tests can share its
 * declaration.
 */
#include "RewardsFixture.h"

namespace kelvora_test {

ENGINE_DEFINE_COMPONENT(ScriptedAds, Kelvora::Kitbase::AdsManager, "TestScriptedAds") {}

} // namespace kelvora_test
