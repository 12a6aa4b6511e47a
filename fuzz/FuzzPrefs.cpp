// libFuzzer entry point: one file as the save the preference store opens at start.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/PrefsProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kelvora_fuzz::PrefsProbe probe;
    probe.probe(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
