#pragma once
#include <string>

namespace Kelvora::Kitbase {

/// One paid advert impression, as the analytics session keeps it: what the mediation SDK's
/// impression data and configuration said about it.
struct AdData {
    double revenue = 0;           ///< US dollars
    std::string country_code;     ///< from the SDK configuration
    std::string network_name;
    std::string network_placement;
    std::string placement;
    std::string ad_unit_id;
    std::string creative_id;
    std::string currency;         ///< left empty: the revenue is always in US dollars
};

} // namespace Kelvora::Kitbase
