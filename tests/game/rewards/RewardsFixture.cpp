#include "RewardsFixture.h"

namespace kelvora_test {

ENGINE_DEFINE_COMPONENT(RewardAds, Kelvora::Kitbase::AdsManager, "TestRewardAds") {}

} // namespace kelvora_test
